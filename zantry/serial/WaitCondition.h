#pragma once

#include "zantry/serial/WaitLock.h"

#include <chrono>
#include <mutex>

#ifndef _WIN32
#include <condition_variable>
#endif

// A condition variable under a CWaitLock. On Windows the system's own: under Wine it waits in the
// process (a futex), where std::condition_variable, built on the threads library's semaphores, costs
// two round trips to the wineserver for each timed wait and one for each wake. Every wait may end
// early or for nothing, as with any condition variable; the caller holds the lock through guard.
class CWaitCondition
{
public:
    using Clock = std::chrono::steady_clock;

    CWaitCondition() = default;
    CWaitCondition(const CWaitCondition&) = delete;
    CWaitCondition& operator=(const CWaitCondition&) = delete;

    void Wait(std::unique_lock<CWaitLock>& guard);
    void WaitUntil(std::unique_lock<CWaitLock>& guard, Clock::time_point deadline);
    // Until done() holds or the time is over; what done() gives at the end.
    template <class Done>
    bool WaitFor(std::unique_lock<CWaitLock>& guard, std::chrono::milliseconds time, Done done)
    {
        const Clock::time_point deadline = Clock::now() + time;
        while (!done())
        {
            if (Clock::now() >= deadline)
                return false;
            WaitUntil(guard, deadline);
        }
        return true;
    }
    void NotifyOne();
    void NotifyAll();

private:
#ifdef _WIN32
    CONDITION_VARIABLE m_condition = CONDITION_VARIABLE_INIT;
#else
    std::condition_variable m_condition;
#endif
};
