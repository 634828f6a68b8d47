#pragma once

#include <windows.h>
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <dinput.h>

// The axis range the program sets on its controller, for devices that tests and benchmarks open.
inline DIPROPRANGE ProgramAxisRange()
{
    const LONG kAxisRange = 1000;
    DIPROPRANGE range = {};
    range.diph.dwSize = sizeof(range);
    range.diph.dwHeaderSize = sizeof(range.diph);
    range.diph.dwHow = DIPH_DEVICE;
    range.lMin = -kAxisRange;
    range.lMax = kAxisRange;
    return range;
}
