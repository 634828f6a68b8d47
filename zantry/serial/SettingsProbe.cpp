#include "SettingsProbe.h"

void CSettingsProbe::Restart(Clock::time_point now)
{
    m_answer = CAwaitedAnswer();
    m_next = now + PROBE_MS;
    m_bAsked = false;
}

void CSettingsProbe::Take(const std::uint8_t* data, std::size_t size)
{
    m_answer.Take(data, size);
}

bool CSettingsProbe::Due(Clock::time_point now) const
{
    return now >= m_next;
}

void CSettingsProbe::Sent(std::uint8_t seq, Clock::time_point now)
{
    m_answer.Await(FRAME_CONFIG_ANSWER, seq);
    m_bAsked = true;
    m_next = now + PROBE_MS;
}

bool CSettingsProbe::Missed() const
{
    return m_bAsked && !m_answer.HasCome();
}
