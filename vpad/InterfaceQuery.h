#pragma once

#include "vpad/DirectInput.h"

namespace vpad {

// QueryInterface of an object that has one interface besides IUnknown: either IID gives pInterface
// and one more reference in cRef.
HRESULT QueryOneInterface(REFIID riid, void** ppvObject, REFIID iidOwn, void* pInterface, ULONG& cRef);

} // namespace vpad
