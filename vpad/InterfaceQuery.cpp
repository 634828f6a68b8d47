#include "vpad/InterfaceQuery.h"

namespace vpad {

HRESULT QueryOneInterface(REFIID riid, void** ppvObject, REFIID iidOwn, void* pInterface, ULONG& cRef)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iidOwn))
    {
        *ppvObject = pInterface;
        ++cRef;
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

} // namespace vpad
