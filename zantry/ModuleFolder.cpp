#include "ModuleFolder.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

PathText FolderOf(const PathText& path)
{
    const std::size_t nSlash = path.find_last_of(PathOf("\\/"));
    return nSlash == PathText::npos ? PathText() : path.substr(0, nSlash + 1);
}

} // namespace

PathText ModuleFolder()
{
    // The address of this function names the module's own file.
#ifdef _WIN32
    HMODULE hModule = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ModuleFolder), &hModule))
        return PathText();
    wchar_t path[MAX_PATH];
    const DWORD nLength = GetModuleFileNameW(hModule, path, MAX_PATH);
    return nLength == 0 || nLength == MAX_PATH ? PathText() : FolderOf(PathText(path, nLength));
#else
    Dl_info info;
    return dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) != 0 && info.dli_fname != nullptr
               ? FolderOf(info.dli_fname)
               : PathText();
#endif
}

PathText PathOf(const char* name)
{
    return PathText(name, name + std::strlen(name));
}
