#pragma once

#include "vpad/DirectInputObject.h"

namespace vpad {

// IDirectInput8A over the system's: its controllers first, each call about them passed on as it
// came, then the keyboard stick as one more game pad.
class CLayerDirectInput final : public CDirectInputObject
{
public:
    explicit CLayerDirectInput(IDirectInput8A* pSystem); // takes over the reference

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                           LPUNKNOWN pUnkOuter) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                          DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;

private:
    ~CLayerDirectInput() override = default;
    static bool IsKeyboardStick(REFGUID rguid);
};

} // namespace vpad
