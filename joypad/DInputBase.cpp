/*
 * Creates the DirectInput 8 interface and forwards calls to the device in m_pDevice, which starts
 * null and is not created here. Without a device, SetCoopLevel and Acquire record and return
 * DIERR_NOTINITIALIZED.
 */
#include "joypad/DInputBase.h"

CDInputBase::CDInputBase() : m_hr(S_OK), m_pDevice(nullptr)
{
}

// The device goes before the interface, which m_pDI releases after this body.
CDInputBase::~CDInputBase()
{
    if (m_pDevice != nullptr)
        m_hr = m_pDevice->Unacquire();
    else
        m_hr = DIERR_NOTINITIALIZED;
    if (m_pDevice != nullptr)
        m_pDevice->Release();
    m_pDevice = nullptr;
}

HRESULT CDInputBase::Create(HINSTANCE hInstance)
{
    // The ANSI identifier must match the holder's IDirectInput8A, since OutPointer passes an
    // untyped pointer.
    m_hr = DirectInput8Create(hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A, m_pDI.OutPointer(), nullptr);
    return m_hr;
}

HRESULT CDInputBase::SetCoopLevel(HWND hWnd, DWORD dwFlags)
{
    if (m_pDevice == nullptr)
        return m_hr = DIERR_NOTINITIALIZED;
    return m_hr = m_pDevice->SetCooperativeLevel(hWnd, dwFlags);
}

HRESULT CDInputBase::Acquire()
{
    if (m_pDevice == nullptr)
        return m_hr = DIERR_NOTINITIALIZED;
    return m_hr = m_pDevice->Acquire();
}

bool CDInputBase::HasDevice() const
{
    return m_pDevice != nullptr;
}

HRESULT CDInputBase::Poll()
{
    return m_pDevice->Poll();
}
