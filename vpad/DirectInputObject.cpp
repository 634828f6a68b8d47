#include "vpad/DirectInputObject.h"

#include "vpad/InterfaceQuery.h"

namespace vpad {

CDirectInputObject::CDirectInputObject(IDirectInput8A* pBelow) : m_pBelow(pBelow), m_cRef(1)
{
}

CDirectInputObject::~CDirectInputObject()
{
    if (m_pBelow != nullptr)
        m_pBelow->Release();
}

ULONG CDirectInputObject::DropReference()
{
    ULONG count = --m_cRef;
    if (count == 0)
        delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE CDirectInputObject::QueryInterface(REFIID riid, void** ppvObject)
{
    return QueryOneInterface(riid, ppvObject, IID_IDirectInput8A, static_cast<IDirectInput8A*>(this), m_cRef);
}

ULONG STDMETHODCALLTYPE CDirectInputObject::AddRef()
{
    return ++m_cRef;
}

ULONG STDMETHODCALLTYPE CDirectInputObject::Release()
{
    return DropReference();
}

HRESULT STDMETHODCALLTYPE CDirectInputObject::GetDeviceStatus(REFGUID rguidInstance)
{
    return m_pBelow != nullptr ? m_pBelow->GetDeviceStatus(rguidInstance) : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDirectInputObject::RunControlPanel(HWND hwndOwner, DWORD dwFlags)
{
    return m_pBelow != nullptr ? m_pBelow->RunControlPanel(hwndOwner, dwFlags) : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDirectInputObject::Initialize(HINSTANCE hinst, DWORD dwVersion)
{
    return m_pBelow != nullptr ? m_pBelow->Initialize(hinst, dwVersion) : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDirectInputObject::FindDevice(REFGUID rguid, LPCSTR pszName, LPGUID pguidInstance)
{
    return m_pBelow != nullptr ? m_pBelow->FindDevice(rguid, pszName, pguidInstance) : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDirectInputObject::EnumDevicesBySemantics(LPCSTR ptszUserName,
                                                                     LPDIACTIONFORMATA lpdiActionFormat,
                                                                     LPDIENUMDEVICESBYSEMANTICSCBA lpCallback,
                                                                     LPVOID pvRef, DWORD dwFlags)
{
    return m_pBelow != nullptr
               ? m_pBelow->EnumDevicesBySemantics(ptszUserName, lpdiActionFormat, lpCallback, pvRef, dwFlags)
               : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDirectInputObject::ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK lpdiCallback,
                                                               LPDICONFIGUREDEVICESPARAMSA lpdiCDParams, DWORD dwFlags,
                                                               LPVOID pvRefData)
{
    return m_pBelow != nullptr ? m_pBelow->ConfigureDevices(lpdiCallback, lpdiCDParams, dwFlags, pvRefData) : E_NOTIMPL;
}

} // namespace vpad
