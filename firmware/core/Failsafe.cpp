#include "firmware/core/Failsafe.h"

CFailsafe::CFailsafe() : m_nLastMs(0), m_bLinked(false)
{
}

void CFailsafe::Arm(uint32_t nowMs)
{
    m_nLastMs = nowMs;
    m_bLinked = true;
}

bool CFailsafe::Trips(uint32_t nowMs)
{
    if (!m_bLinked || nowMs - m_nLastMs < FAILSAFE_TIMEOUT_MS)
        return false;
    m_bLinked = false;
    return true;
}

bool CFailsafe::IsLinked() const
{
    return m_bLinked;
}
