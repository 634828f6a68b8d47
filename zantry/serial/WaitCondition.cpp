#include "WaitCondition.h"

#ifdef _WIN32

void CWaitCondition::Wait(std::unique_lock<CWaitLock>& guard)
{
    SleepConditionVariableSRW(&m_condition, &guard.mutex()->m_lock, INFINITE, 0);
}

void CWaitCondition::WaitUntil(std::unique_lock<CWaitLock>& guard, Clock::time_point deadline)
{
    const Clock::time_point now = Clock::now();
    if (deadline <= now)
        return;
    // Whole milliseconds, rounded up, so a wait never ends before its time by itself.
    const long long ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    SleepConditionVariableSRW(&m_condition, &guard.mutex()->m_lock,
                              ms < INFINITE ? static_cast<DWORD>(ms) : INFINITE - 1, 0);
}

void CWaitCondition::NotifyOne()
{
    WakeConditionVariable(&m_condition);
}

void CWaitCondition::NotifyAll()
{
    WakeAllConditionVariable(&m_condition);
}

#else

// The std::mutex inside the lock, held by the caller, is lent to the wait and handed back.
void CWaitCondition::Wait(std::unique_lock<CWaitLock>& guard)
{
    std::unique_lock<std::mutex> inner(guard.mutex()->m_lock, std::adopt_lock);
    m_condition.wait(inner);
    inner.release();
}

void CWaitCondition::WaitUntil(std::unique_lock<CWaitLock>& guard, Clock::time_point deadline)
{
    std::unique_lock<std::mutex> inner(guard.mutex()->m_lock, std::adopt_lock);
    m_condition.wait_until(inner, deadline);
    inner.release();
}

void CWaitCondition::NotifyOne()
{
    m_condition.notify_one();
}

void CWaitCondition::NotifyAll()
{
    m_condition.notify_all();
}

#endif
