#pragma once

#include "vpad/DirectInputObject.h"
#include "vpad/PadSettings.h"

namespace vpad {

// The virtual IDirectInput8A: enumerates the configured controllers and creates their devices.
class CVirtualDirectInput final : public CDirectInputObject
{
public:
    CVirtualDirectInput();

    static GUID InstanceGuid(int index);
    // Controller index as EnumDevices reports it.
    static DIDEVICEINSTANCEA DeviceRecord(int index, const Controller& controller);
    // The classes and flags of an enumeration that lists game pads without force feedback.
    static bool EnumeratesGamepads(DWORD dwDevType, DWORD dwFlags);

    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                           LPUNKNOWN pUnkOuter) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                          DWORD dwFlags) override;

private:
    ~CVirtualDirectInput() override;
};

} // namespace vpad
