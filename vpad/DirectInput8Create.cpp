#include "vpad/DirectInput.h"
#include "vpad/VirtualDirectInput.h"
#include "vpad/VirtualPad.h"

#include <cstdio>
#include <string>

using vpad::CVirtualPad;

// The entry that stands in for the system's: only the ANSI interface of version 8, not aggregated.
extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                             LPUNKNOWN punkOuter)
{
    (void)hinst;
    CVirtualPad& pad = CVirtualPad::Instance();
    HRESULT hr = pad.NextCall(vpad::FaultPoint::DirectInput8Create);
    if (ppvOut != nullptr)
        *ppvOut = nullptr;
    if (SUCCEEDED(hr) && ppvOut == nullptr)
        hr = DIERR_INVALIDPARAM;
    if (SUCCEEDED(hr) && dwVersion < DIRECTINPUT_VERSION)
        hr = DIERR_OLDDIRECTINPUTVERSION;
    if (SUCCEEDED(hr) && dwVersion > DIRECTINPUT_VERSION)
        hr = DIERR_BETADIRECTINPUTVERSION;
    if (SUCCEEDED(hr) && punkOuter != nullptr)
        hr = DIERR_NOAGGREGATION;
    if (SUCCEEDED(hr) && !IsEqualIID(riidltf, IID_IDirectInput8A))
        hr = DIERR_NOINTERFACE;
    if (SUCCEEDED(hr))
        *ppvOut = static_cast<IDirectInput8A*>(new vpad::CVirtualDirectInput());
    char version[16];
    std::snprintf(version, sizeof(version), "0x%04lX", static_cast<unsigned long>(dwVersion));
    pad.Record(std::string("DirectInput8Create version=") + version + " iid=" + vpad::FormatGuid(riidltf) +
               vpad::ResultSuffix(hr));
    return hr;
}
