#include "joypad/JoyPad.h"

#include <cstring>

namespace {
// The names go to window text, which reads up to a terminator: one missing is put in the last byte.
void TerminateName(CHAR (&name)[MAX_PATH])
{
    if (std::memchr(name, '\0', sizeof(name)) == nullptr)
        name[MAX_PATH - 1] = '\0';
}
}

CJoyPad::CJoyPad() : m_nDevices(0), m_nMaxDevices(MAX_JOY_DEVICES)
{
    std::memset(m_devices, 0, sizeof(m_devices));
}

// The teardown belongs to the base.
CJoyPad::~CJoyPad() = default;

void CJoyPad::EnumJoysticks()
{
    if (m_pDI.IsNull())
        return;
    m_nDevices = 0;
    m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoysticksCallback, this, DIEDFL_ATTACHEDONLY);
}

BOOL CALLBACK CJoyPad::EnumJoysticksCallback(LPCDIDEVICEINSTANCEA lpddi, LPVOID pvRef)
{
    CJoyPad* pJoyPad = static_cast<CJoyPad*>(pvRef);
    // An enumerator that goes on after DIENUM_STOP finds the list full.
    if (pJoyPad->m_nDevices >= pJoyPad->m_nMaxDevices)
        return DIENUM_STOP;
    DIDEVICEINSTANCEA& entry = pJoyPad->m_devices[pJoyPad->m_nDevices];
    std::memcpy(&entry, lpddi, sizeof(DIDEVICEINSTANCEA));
    TerminateName(entry.tszInstanceName);
    TerminateName(entry.tszProductName);
    pJoyPad->m_nDevices++;
    return pJoyPad->m_nDevices != pJoyPad->m_nMaxDevices ? DIENUM_CONTINUE : DIENUM_STOP;
}

int CJoyPad::GetDeviceCount() const
{
    return m_nDevices;
}

const char* CJoyPad::GetProductName(int nIndex) const
{
    return m_devices[nIndex].tszProductName;
}

// A step that fails ends the opening; nothing done before it is undone.
BOOL CJoyPad::CreateJoyDevice(int nIndex, HWND hWnd, DWORD dwCoopFlags)
{
    if (m_pDI.IsNull())
    {
        m_hr = DIERR_NOTINITIALIZED;
        return FALSE;
    }
    m_hr = m_pDI->CreateDevice(m_devices[nIndex].guidProduct, &m_pDevice, nullptr);
    if (FAILED(m_hr))
        return FALSE;
    m_hr = m_pDevice->SetDataFormat(&c_dfDIJoystick2);
    if (FAILED(m_hr))
        return FALSE;
    if (FAILED(SetCoopLevel(hWnd, dwCoopFlags)))
        return FALSE;
    return SUCCEEDED(SetAxisRange()) ? TRUE : FALSE;
}

// One device-wide range record sets every axis.
HRESULT CJoyPad::SetAxisRange()
{
    if (m_pDevice == nullptr)
        return m_hr = DIERR_NOTINITIALIZED;
    std::memset(&m_range, 0, sizeof(m_range));
    m_range.diph.dwSize = sizeof(DIPROPRANGE);
    m_range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    m_range.diph.dwObj = 0;
    m_range.diph.dwHow = DIPH_DEVICE;
    m_range.lMin = -AXIS_RANGE;
    m_range.lMax = AXIS_RANGE;
    return m_hr = m_pDevice->SetProperty(DIPROP_RANGE, &m_range.diph);
}

HRESULT CJoyPad::ReadState()
{
    std::memset(&m_state, 0, sizeof(m_state));
    if (m_pDevice == nullptr)
        return m_hr = DIERR_NOTINITIALIZED;
    return m_hr = m_pDevice->GetDeviceState(sizeof(DIJOYSTATE2), &m_state);
}

const DIJOYSTATE2& CJoyPad::GetState() const
{
    return m_state;
}
