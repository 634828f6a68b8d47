#pragma once

#include "vpad/DeviceOwner.h"
#include "vpad/DirectInput.h"

namespace vpad {

// What the virtual IDirectInput8A and the layer's answer alike: the object's identity, its count of
// references, a device's among them, and the calls neither serves itself, which go to the object
// below (the system's, under the layer) or, with none below, are not implemented.
class CDirectInputObject : public IDirectInput8A, public CDeviceOwner
{
public:
    CDirectInputObject(const CDirectInputObject&) = delete;
    CDirectInputObject& operator=(const CDirectInputObject&) = delete;

    void HoldForDevice() final { ++m_cRef; }
    void DropForDevice() final { DropReference(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) final;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND hwndOwner, DWORD dwFlags) final;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE hinst, DWORD dwVersion) final;
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID rguid, LPCSTR pszName, LPGUID pguidInstance) final;
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR ptszUserName, LPDIACTIONFORMATA lpdiActionFormat,
                                                     LPDIENUMDEVICESBYSEMANTICSCBA lpCallback, LPVOID pvRef,
                                                     DWORD dwFlags) final;
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK lpdiCallback,
                                               LPDICONFIGUREDEVICESPARAMSA lpdiCDParams, DWORD dwFlags,
                                               LPVOID pvRefData) final;

protected:
    explicit CDirectInputObject(IDirectInput8A* pBelow); // takes over the reference; null for none
    virtual ~CDirectInputObject();

    IDirectInput8A* Below() const { return m_pBelow; }
    ULONG References() const { return m_cRef; }

private:
    ULONG DropReference();

    IDirectInput8A* m_pBelow; // one reference, released with this object
    ULONG m_cRef;
};

} // namespace vpad
