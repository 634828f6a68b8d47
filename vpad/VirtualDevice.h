#pragma once

#include "vpad/DirectInput.h"

#include <string>

namespace vpad {

class CDeviceOwner;

// The virtual IDirectInputDevice8A of one controller: standard joystick format, one axis range,
// the cooperative rules for acquisition, and the state from the virtual pad's source.
class CVirtualDevice final : public IDirectInputDevice8A
{
public:
    CVirtualDevice(CDeviceOwner* pParent, int nPad);
    CVirtualDevice(const CVirtualDevice&) = delete;
    CVirtualDevice& operator=(const CVirtualDevice&) = delete;

    // Answers for IUnknown and IDirectInputDevice8A, both with the same pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS lpDIDevCaps) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                          DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID rguidProp, LPDIPROPHEADER pdiph) override;
    // Accepts DIPROP_RANGE for the whole device and refuses other properties.
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) override;
    // Needs an accepted data format and, for foreground access, the bound window in front.
    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;
    // cbData must be exactly the size of DIJOYSTATE2; the buffer is written only on success.
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD cbData, LPVOID lpvData) override;
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA rgdod, LPDWORD pdwInOut,
                                            DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT lpdf) override;
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE hEvent) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA pdidoi, DWORD dwObj, DWORD dwHow) override;
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEA pdidi) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND hwndOwner, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE hinst, DWORD dwVersion, REFGUID rguid) override;
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff, LPDIRECTINPUTEFFECT* ppdeff,
                                           LPUNKNOWN punkOuter) override;
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA lpCallback, LPVOID pvRef, DWORD dwEffType) override;
    HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOA pdei, REFGUID rguid) override;
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD pdwOut) override;
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK lpCallback, LPVOID pvRef,
                                                       DWORD fl) override;
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE pesc) override;
    HRESULT STDMETHODCALLTYPE Poll() override;
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD cbObjectData, LPCDIDEVICEOBJECTDATA rgdod, LPDWORD pdwInOut,
                                             DWORD fl) override;
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR lpszFileName, LPDIENUMEFFECTSINFILECALLBACK pec, LPVOID pvRef,
                                                DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR lpszFileName, DWORD dwEntries, LPDIFILEEFFECT rgDiFileEft,
                                                DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE BuildActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE SetActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA lpdiDevImageInfoHeader) override;

private:
    // Private, so that objects end through Release and cannot be put on the stack.
    ~CVirtualDevice();
    HRESULT Record(const std::string& call, HRESULT hr) const;
    bool InForeground() const;
    bool LoseIfBackground();
    HRESULT CheckReadable();
    HRESULT SetRange(LPCDIPROPHEADER pdiph);
    void FillState(DIJOYSTATE2& state) const;

    CDeviceOwner* m_pParent; // holds a reference
    // Also names the device in the journal, as pad0 for index 0.
    int m_nPad;
    ULONG m_cRef;
    // Not cleared once set, so it outlasts Unacquire.
    bool m_bFormatSet;
    // True from a successful Acquire until Unacquire, or until a call notices that the foreground
    // was lost.
    bool m_bAcquired;
    // Not owned; null while no window is bound, which only shared background access allows.
    HWND m_hWnd;
    DWORD m_dwCoopFlags;
    // Stays below m_lMax, which the centre and the clamping in FillState rely on.
    LONG m_lMin;
    LONG m_lMax;
};

} // namespace vpad
