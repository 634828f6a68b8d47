#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include "joypad/InterfaceHolder.h"

// Owns the DirectInput interface and one device; records the result of its last call in m_hr.
class CDInputBase
{
public:
    CDInputBase();
    virtual ~CDInputBase();
    CDInputBase(const CDInputBase&) = delete;
    CDInputBase& operator=(const CDInputBase&) = delete;

    HRESULT Create(HINSTANCE hInstance);
    HRESULT SetCoopLevel(HWND hWnd, DWORD dwFlags);
    HRESULT Acquire();
    bool HasDevice() const;
    // Not recorded in m_hr; the caller makes sure a device exists.
    HRESULT Poll();

protected:
    CInterfaceHolder<IDirectInput8A> m_pDI;
    HRESULT m_hr;
    IDirectInputDevice8A* m_pDevice;
};
