#pragma once

// The system timer's finest period, held while a unit is fed: Windows wakes a waiting thread on its
// timer tick, 15.6 ms by default, too coarse for a frame every 20 ms. Elsewhere it does nothing.
class CTimerPeriod
{
public:
    CTimerPeriod() = default;
    ~CTimerPeriod();
    CTimerPeriod(const CTimerPeriod&) = delete;
    CTimerPeriod& operator=(const CTimerPeriod&) = delete;

    void Hold(bool bHold);

private:
    bool m_bHeld = false;
};
