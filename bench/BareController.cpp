#include "bench/BareController.h"

#include "tests/support/AxisRange.h"
#include "vpad/VirtualPadControl.h"

CBareController::CBareController() : m_pDI(nullptr), m_pDevice(nullptr)
{
}

CBareController::~CBareController()
{
    if (m_pDevice != nullptr)
        m_pDevice->Release();
    if (m_pDI != nullptr)
        m_pDI->Release();
}

bool CBareController::Open(HWND hWnd)
{
    if (FAILED(DirectInput8Create(::GetModuleHandle(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&m_pDI), nullptr)))
        return false;
    if (FAILED(m_pDI->CreateDevice(vpad::InstanceGuid(0), &m_pDevice, nullptr)))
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
