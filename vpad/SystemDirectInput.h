#pragma once

#include "vpad/DirectInput.h"

namespace vpad {

// The system's own dinput8.dll under the layer, loaded by its full path in the system folder, never
// through the search path, which would find the layer itself or a copy planted beside the program.
class CSystemDirectInput
{
public:
    // The system's DirectInput8Create with the program's arguments; the module stays loaded for the
    // process, since the objects it makes live in it.
    static HRESULT Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut, LPUNKNOWN punkOuter);
};

} // namespace vpad
