/*
 * Declares the object through which a program finds controllers and opens them. One count covers
 * the references of the program and of the open devices, and the object deletes itself when the
 * last of them is gone.
 */
#pragma once

#include "vpad/DirectInput.h"

namespace vpad {

// The virtual IDirectInput8A: enumerates the configured controllers and creates their devices.
class CVirtualDirectInput final : public IDirectInput8A
{
public:
    // Starts with one reference, which belongs to the creator.
    CVirtualDirectInput();
    // A copy would take over a count of references that nobody holds on it.
    CVirtualDirectInput(const CVirtualDirectInput&) = delete;
    CVirtualDirectInput& operator=(const CVirtualDirectInput&) = delete;

    // Needs no object, and the same index gives the same GUID each time.
    static GUID InstanceGuid(int index);

    // References held by this object's devices, kept out of the journal.
    void HoldForDevice() { ++m_cRef; }
    // Must be paired with one HoldForDevice; it may delete this object.
    void DropForDevice();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Returns the count with the devices' references included.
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
    // Private, so that the object ends only through its count.
    ~CVirtualDirectInput();
    ULONG ReleaseReference();
    static bool EnumeratesGamepads(DWORD dwDevType, DWORD dwFlags);

    // Shared by AddRef, Release and the two calls for devices.
    ULONG m_cRef;
};

} // namespace vpad
