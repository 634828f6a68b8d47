#pragma once

#include "zantry/sim/FieldLayout.h"

#include <chrono>

// Where a simulated model is and how it moves: it heads the way of its last direction command, at
// its speed (faster when boosted), until the time the command keeps it moving runs out or it is
// stopped. It stops at the field's edge.
class CFieldModel
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double SPEED = 1.0;       // metres per second
    static constexpr double BOOST_SPEED = 2.0; // metres per second

    explicit CFieldModel(FieldPoint start);

    // A direction code heads the model the way it deflects throttle and steering, forward being up.
    void Drive(int nCode, Clock::time_point now, Clock::time_point until);
    void Stop(Clock::time_point now);
    void SetBoost(bool on, Clock::time_point now);

    FieldPoint PositionAt(Clock::time_point now) const;
    double Heading() const; // degrees clockwise from up
    bool IsBoosted() const;
    double SpeedAt(Clock::time_point now) const;
    bool IsMoving(Clock::time_point now) const;

private:
    void Settle(Clock::time_point now);

    FieldPoint m_position;
    double m_dHeading;
    bool m_bBoost;
    bool m_bDriven;
    Clock::time_point m_since; // m_position is where the model was then
    Clock::time_point m_until;
};
