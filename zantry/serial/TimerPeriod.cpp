#include "TimerPeriod.h"

#ifdef _WIN32
#include <windows.h>
#include <timeapi.h>
#endif

CTimerPeriod::~CTimerPeriod()
{
    Hold(false);
}

void CTimerPeriod::Hold(bool bHold)
{
    if (bHold == m_bHeld)
        return;
    m_bHeld = bHold;
#ifdef _WIN32
    if (bHold)
        timeBeginPeriod(1);
    else
        timeEndPeriod(1);
#endif
}
