#include "FeedPlan.h"

CFeedPlan::CFeedPlan(std::chrono::milliseconds hold, std::chrono::milliseconds period, std::chrono::milliseconds tail)
    : m_hold(hold), m_period(period), m_tail(tail)
{
}

void CFeedPlan::Start(Clock::time_point now)
{
    m_bFeeding = true;
    m_bTailing = false;
    m_bStopDue = false;
    m_bMoving = false;
    m_bCommandDue = false;
    m_nextFrame = now;
}

void CFeedPlan::Stop(Clock::time_point now)
{
    Drop();
    m_bStopDue = true;
    m_bTailing = m_tail.count() > 0;
    m_tailUntil = now + m_tail;
}

void CFeedPlan::Drop()
{
    m_bFeeding = false;
    m_bTailing = false;
    m_bStopDue = false;
    m_bBoostDue = false;
    m_bCommandDue = false;
    m_bMoving = false;
}

bool CFeedPlan::Command(std::uint8_t code, Clock::time_point now)
{
    // The same command again only lengthens the hold: the feed carries it at the next period.
    const bool bChange = !Moving(now) || code != m_nCommand;
    m_nCommand = code;
    m_holdUntil = now + m_hold;
    m_bMoving = true;
    m_bCommandDue = m_bCommandDue || bChange;
    return bChange;
}

bool CFeedPlan::Boost(bool on)
{
    m_bBoost = on;
    m_bBoostDue = on != m_bUnitBoost;
    return m_bBoostDue;
}

bool CFeedPlan::Due(Clock::time_point now, FrameKind& kind, std::uint8_t& value)
{
    if (m_bTailing && now >= m_tailUntil)
        m_bTailing = false;
    if (m_bStopDue || (m_bTailing && now >= m_nextFrame))
    {
        Schedule(now, !m_bStopDue);
        m_bStopDue = false;
        m_bUnitBoost = false;
        kind = FrameKind::NEUTRAL;
        value = 0;
        return true;
    }
    if (!m_bFeeding)
        return false;
    // Boost first, as the program sends it before the command it goes with.
    if (m_bBoostDue)
    {
        m_bBoostDue = false;
        m_bUnitBoost = m_bBoost;
        kind = FrameKind::BOOST;
        value = m_bBoost ? 1 : 0;
        return true;
    }
    const bool bHoldOver = m_bMoving && now >= m_holdUntil;
    if (!m_bCommandDue && !bHoldOver && now < m_nextFrame)
        return false;
    Schedule(now, !m_bCommandDue && !bHoldOver);
    m_bCommandDue = false;
    m_bMoving = Moving(now);
    kind = m_bMoving ? FrameKind::COMMAND : FrameKind::NEUTRAL;
    value = m_bMoving ? m_nCommand : 0;
    m_bUnitBoost = m_bUnitBoost && m_bMoving;
    return true;
}

// A frame of the feed's own keeps to the period, however late the thread woke for it, so the rate
// holds (under Wine each wake-up is a millisecond or two late); a frame that comes between, or one
// later than a whole period, starts the period afresh.
void CFeedPlan::Schedule(Clock::time_point now, bool bOnPeriod)
{
    m_nextFrame = bOnPeriod && now < m_nextFrame + m_period ? m_nextFrame + m_period : now + m_period;
}

CFeedPlan::Clock::time_point CFeedPlan::NextAt() const
{
    if (m_bStopDue || (m_bFeeding && (m_bBoostDue || m_bCommandDue)))
        return Clock::time_point::min();
    if (m_bTailing)
        return m_nextFrame < m_tailUntil ? m_nextFrame : m_tailUntil;
    if (!m_bFeeding)
        return Clock::time_point::max();
    return m_bMoving && m_holdUntil < m_nextFrame ? m_holdUntil : m_nextFrame;
}
