#include "vpad/SystemDirectInput.h"

#include <string>

namespace vpad {
namespace {

using DirectInput8CreateEntry = HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);

DirectInput8CreateEntry LoadSystemEntry()
{
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring path = std::wstring(folder, length) + L"\\dinput8.dll";
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, 0);
    // A loader that hands back this very module (the layer copied into the system folder) would recurse.
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&LoadSystemEntry), &self);
    if (module == nullptr || module == self)
        return nullptr;
    return reinterpret_cast<DirectInput8CreateEntry>(
        reinterpret_cast<void*>(GetProcAddress(module, "DirectInput8Create")));
}

} // namespace

HRESULT CSystemDirectInput::Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                                   LPUNKNOWN punkOuter)
{
    static const DirectInput8CreateEntry entry = LoadSystemEntry();
    if (entry == nullptr)
    {
        if (ppvOut != nullptr)
            *ppvOut = nullptr;
        return DIERR_NOTFOUND;
    }
    return entry(hinst, dwVersion, riidltf, ppvOut, punkOuter);
}

} // namespace vpad
