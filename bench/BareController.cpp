#include "bench/BareController.h"

#include "tests/support/AxisRange.h"
#include "vpad/VirtualPadControl.h"

CBareController::CBareController() : m_pDI(NULL), m_pDevice(NULL)
{
}

CBareController::~CBareController()
{
    if (m_pDevice != NULL)
        m_pDevice->Release();
    if (m_pDI != NULL)
        m_pDI->Release();
}

bool CBareController::Open(HWND hWnd)
{
    if (FAILED(DirectInput8Create(::GetModuleHandle(NULL), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&m_pDI), NULL)))
        return false;
    if (FAILED(m_pDI->CreateDevice(vpad::InstanceGuid(0), &m_pDevice, NULL)))
        return false;
    DIPROPRANGE range = ProgramAxisRange();
    return SUCCEEDED(m_pDevice->SetDataFormat(&c_dfDIJoystick2)) &&
           SUCCEEDED(m_pDevice->SetCooperativeLevel(hWnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND)) &&
           SUCCEEDED(m_pDevice->SetProperty(DIPROP_RANGE, &range.diph)) && SUCCEEDED(m_pDevice->Acquire());
}

void CBareController::Read()
{
    DIJOYSTATE2 state;
    m_pDevice->Acquire();
    m_pDevice->Poll();
    m_pDevice->GetDeviceState(sizeof(state), &state);
}
