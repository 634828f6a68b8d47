// bench-floor: the bare library and controller calls of one full control tick, made straight
// against ZantryLib.DLL and DirectInput with nothing around them, so the benchmark can set the
// program's tick against the least those calls cost.
//   bench-floor TICKS
// Every 100 ms: Acquire, Poll and GetDeviceState of the first game controller, then boost off
// and forward-left to each of the four transmitters, in band order. The stick is expected to be
// held forward-left; the calls are the same whatever it reads.
#include "tests/support/AxisRange.h"
#include "drive/DriveMapping.h"
#include "transmitter/ZantryLib.h"

#include <cstdio>
#include <cstdlib>

namespace {
const int kTransmitters = 4;
const DWORD kPeriodMs = 100;

BOOL CALLBACK TakeFirst(LPCDIDEVICEINSTANCEA pInstance, LPVOID pvGuid)
{
    *static_cast<GUID*>(pvGuid) = pInstance->guidInstance;
    return DIENUM_STOP;
}

LPDIRECTINPUTDEVICE8A OpenController(LPDIRECTINPUT8A pDI)
{
    GUID guid = GUID_NULL;
    LPDIRECTINPUTDEVICE8A pDevice = nullptr;
    if (FAILED(pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, &TakeFirst, &guid, DIEDFL_ATTACHEDONLY)) ||
        FAILED(pDI->CreateDevice(guid, &pDevice, nullptr)))
        return nullptr;
    DIPROPRANGE range = ProgramAxisRange();
    if (FAILED(pDevice->SetDataFormat(&c_dfDIJoystick2)) ||
        FAILED(pDevice->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)) ||
        FAILED(pDevice->SetProperty(DIPROP_RANGE, &range.diph)))
    {
        pDevice->Release();
        return nullptr;
    }
    return pDevice;
}
}

int main(int argc, char** argv)
{
    const int nTicks = argc > 1 ? std::atoi(argv[1]) : 100;
    LPDIRECTINPUT8A pDI = nullptr;
    if (FAILED(DirectInput8Create(::GetModuleHandle(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&pDI), nullptr)))
    {
        std::fprintf(stderr, "bench-floor: no DirectInput\n");
        return 1;
    }
    LPDIRECTINPUTDEVICE8A pDevice = OpenController(pDI);
    TxHandle handles[kTransmitters] = {};
    int nOpen = 0;
    while (nOpen < kTransmitters && TxOpen(&handles[nOpen], 0, 0) == 0)
        ++nOpen;
    if (pDevice == nullptr || nOpen < kTransmitters)
    {
        std::fprintf(stderr, "bench-floor: needs a game controller and %d transmitters\n", kTransmitters);
        return 1;
    }

    for (int nTick = 0; nTick < nTicks; ++nTick)
    {
        ::Sleep(kPeriodMs);
        DIJOYSTATE2 state;
        pDevice->Acquire();
        pDevice->Poll();
        pDevice->GetDeviceState(sizeof(state), &state);
        for (TxHandle hHandle : handles)
        {
            TxBoost(hHandle, 0);
            TxCommand(hHandle, DRIVE_FORWARD_LEFT, 0);
        }
    }

    for (TxHandle hHandle : handles)
        TxClose(hHandle, 0);
    pDevice->Unacquire();
    pDevice->Release();
    pDI->Release();
    return 0;
}
