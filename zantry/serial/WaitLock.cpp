#include "WaitLock.h"

#ifdef _WIN32

void CWaitLock::lock()
{
    AcquireSRWLockExclusive(&m_lock);
}

void CWaitLock::unlock()
{
    ReleaseSRWLockExclusive(&m_lock);
}

#else

void CWaitLock::lock()
{
    m_lock.lock();
}

void CWaitLock::unlock()
{
    m_lock.unlock();
}

#endif
