#include "vpad/DirectInput.h"
#include "vpad/LayerDirectInput.h"
#include "vpad/SystemDirectInput.h"

// The layer's entry: the system's DirectInput, and for its ANSI interface the keyboard stick beside
// it. Any other interface or an aggregate is the system's object as it is.
extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                             LPUNKNOWN punkOuter)
{
    HRESULT hr = vpad::CSystemDirectInput::Create(hinst, dwVersion, riidltf, ppvOut, punkOuter);
    if (SUCCEEDED(hr) && ppvOut != nullptr && *ppvOut != nullptr && punkOuter == nullptr &&
        IsEqualIID(riidltf, IID_IDirectInput8A))
        *ppvOut = static_cast<IDirectInput8A*>(new vpad::CLayerDirectInput(static_cast<IDirectInput8A*>(*ppvOut)));
    return hr;
}
