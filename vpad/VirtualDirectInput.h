#pragma once

#include "vpad/DeviceOwner.h"
#include "vpad/DirectInput.h"
#include "vpad/PadSettings.h"

namespace vpad {

// The virtual IDirectInput8A: enumerates the configured controllers and creates their devices.
class CVirtualDirectInput final : public IDirectInput8A, public CDeviceOwner
{
public:
    CVirtualDirectInput();
    CVirtualDirectInput(const CVirtualDirectInput&) = delete;
    CVirtualDirectInput& operator=(const CVirtualDirectInput&) = delete;

    static GUID InstanceGuid(int index);
    // Controller index as EnumDevices reports it.
    static DIDEVICEINSTANCEA DeviceRecord(int index, const Controller& controller);

    void HoldForDevice() override { ++m_cRef; }
    void DropForDevice() override;
    // The classes and flags of an enumeration that lists game pads without force feedback.
    static bool EnumeratesGamepads(DWORD dwDevType, DWORD dwFlags);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                           LPUNKNOWN pUnkOuter) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                          DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND hwndOwner, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE hinst, DWORD dwVersion) override;
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID rguid, LPCSTR pszName, LPGUID pguidInstance) override;
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR ptszUserName, LPDIACTIONFORMATA lpdiActionFormat,
                                                     LPDIENUMDEVICESBYSEMANTICSCBA lpCallback, LPVOID pvRef,
                                                     DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK lpdiCallback,
                                               LPDICONFIGUREDEVICESPARAMSA lpdiCDParams, DWORD dwFlags,
                                               LPVOID pvRefData) override;

private:
    ~CVirtualDirectInput();
    ULONG ReleaseReference();

    ULONG m_cRef;
};

} // namespace vpad
