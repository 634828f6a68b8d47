#pragma once

#include "vpad/DeviceOwner.h"
#include "vpad/DirectInput.h"

namespace vpad {

// IDirectInput8A over the system's: its controllers first, each call about them passed on as it
// came, then the keyboard stick as one more game pad.
class CLayerDirectInput final : public IDirectInput8A, public CDeviceOwner
{
public:
    explicit CLayerDirectInput(IDirectInput8A* pSystem); // takes over the reference
    CLayerDirectInput(const CLayerDirectInput&) = delete;
    CLayerDirectInput& operator=(const CLayerDirectInput&) = delete;

    void HoldForDevice() override { ++m_cRef; }
    void DropForDevice() override { Release(); }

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
    ~CLayerDirectInput();
    static bool IsKeyboardStick(REFGUID rguid);

    IDirectInput8A* m_pSystem; // one reference, released with this object
    ULONG m_cRef;
};

} // namespace vpad
