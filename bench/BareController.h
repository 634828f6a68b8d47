#pragma once

#include "vpad/DirectInput.h"

// A device of its own on the virtual controller's first pad, read with the calls the tick makes,
// and with nothing around them.
class CBareController
{
public:
    CBareController();
    ~CBareController();
    CBareController(const CBareController&) = delete;
    CBareController& operator=(const CBareController&) = delete;

    // The tick's own cooperative level on the same window, so Acquire does the same checks.
    bool Open(HWND hWnd);
    // Acquire, Poll and GetDeviceState, as one tick calls them.
    void Read();

private:
    LPDIRECTINPUT8A m_pDI;
    LPDIRECTINPUTDEVICE8A m_pDevice;
};
