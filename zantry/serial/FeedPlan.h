#pragma once

#include "zantry/serial/FrameKind.h"

#include <chrono>
#include <cstdint>

// What a fed unit is sent, and when: while feeding, a frame every period, the last drive command for
// the hold time after it and neutral after that, so the unit knows it is fed whatever the stick does
// and stops on its own time when the commands stop. Only a drive command re-arms the hold. A change
// goes out at once, and neutral at the end of the hold itself, not at the next period. Times are
// given by the caller, so the rules run on any clock.
class CFeedPlan
{
public:
    using Clock = std::chrono::steady_clock;

    // tail: how long the feed goes on with neutral after a Stop; none, and a Stop sends one frame.
    CFeedPlan(std::chrono::milliseconds hold, std::chrono::milliseconds period,
              std::chrono::milliseconds tail = std::chrono::milliseconds(0));

    // Feeding starts with neutral at once.
    void Start(Clock::time_point now);
    // One neutral frame, at once, neutral at the period for the tail, then nothing until Start.
    void Stop(Clock::time_point now);
    // Nothing more, not even neutral (the unit is gone).
    void Drop();
    // Each true when the frame should go out before the next period. A boost the unit has already
    // sends nothing: the program gives it each tick.
    bool Command(std::uint8_t code, Clock::time_point now);
    bool Boost(bool on);

    // The frame due at now, if one is; it then counts as sent.
    bool Due(Clock::time_point now, FrameKind& kind, std::uint8_t& value);
    // When the next frame falls due; Clock::time_point::max() when none will by itself.
    Clock::time_point NextAt() const;
    // Feeding or in the tail after a Stop: frames go out at the period.
    bool Feeding() const { return m_bFeeding || m_bTailing; }
    // A Stop's neutral frames, its tail's too, have gone out.
    bool Stopped() const { return !m_bStopDue && !m_bFeeding && !m_bTailing; }

private:
    bool Moving(Clock::time_point now) const { return m_bMoving && now < m_holdUntil; }
    // When the frame after one that goes out now falls due; bOnPeriod: this one is the feed's own.
    void Schedule(Clock::time_point now, bool bOnPeriod);

    std::chrono::milliseconds m_hold;
    std::chrono::milliseconds m_period;
    std::chrono::milliseconds m_tail;
    bool m_bFeeding = false;
    bool m_bTailing = false; // neutral at the period until m_tailUntil
    bool m_bStopDue = false;
    bool m_bBoostDue = false;
    bool m_bCommandDue = false;
    bool m_bBoost = false;
    bool m_bUnitBoost = false; // as the unit has it: a neutral frame turns it off
    bool m_bMoving = false;    // the last frame sent was a command, and its hold is not over
    std::uint8_t m_nCommand = 0;
    Clock::time_point m_holdUntil;
    Clock::time_point m_tailUntil;
    Clock::time_point m_nextFrame;
};
