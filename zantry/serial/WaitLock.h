#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <mutex>
#endif

// The lock a CWaitCondition waits under; std::lock_guard and std::unique_lock take it. On Windows
// the system's slim lock, as the system's condition variable needs.
class CWaitLock
{
public:
    CWaitLock() = default;
    CWaitLock(const CWaitLock&) = delete;
    CWaitLock& operator=(const CWaitLock&) = delete;

    void lock();
    void unlock();

private:
    friend class CWaitCondition;
#ifdef _WIN32
    SRWLOCK m_lock = SRWLOCK_INIT;
#else
    std::mutex m_lock;
#endif
};
