/*
 * Declares a controller reader used in this order: Create, EnumJoysticks to fill the list,
 * CreateJoyDevice with an index into it, Acquire, then ReadState and GetState.
 */
#pragma once

#include "joypad/DInputBase.h"

const int MAX_JOY_DEVICES = 10;
// Axes run from -1000 to 1000, which puts the centre at 0.
const LONG AXIS_RANGE = 1000;

// Finds the attached game controllers, opens one and reads its whole joystick state.
class CJoyPad : public CDInputBase
{
public:
    CJoyPad();
    ~CJoyPad() override;

    void EnumJoysticks();
    static BOOL CALLBACK EnumJoysticksCallback(LPCDIDEVICEINSTANCEA lpddi, LPVOID pvRef);
    int GetDeviceCount() const;
    const char* GetProductName(int nIndex) const;
    BOOL CreateJoyDevice(int nIndex, HWND hWnd, DWORD dwCoopFlags);
    HRESULT SetAxisRange();
    HRESULT ReadState();
    const DIJOYSTATE2& GetState() const;

protected:
    DIDEVICEINSTANCEA m_devices[MAX_JOY_DEVICES];
    int m_nDevices;
    int m_nMaxDevices;
    DIJOYSTATE2 m_state;
    DIPROPRANGE m_range;
};
