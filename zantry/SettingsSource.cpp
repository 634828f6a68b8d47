#include "SettingsSource.h"

#include <cstring>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
extern char** environ;
#endif

namespace {

const char ENV_PREFIX[] = "ZANTRY_";
const char INI_NAME[] = "ZantryLib.ini";

// Lives in the library, so its address names the library's own file.
const char g_moduleMarker = 0;

std::string ModulePath()
{
#ifdef _WIN32
    HMODULE hModule = nullptr;
    char path[MAX_PATH] = "";
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            &g_moduleMarker, &hModule))
        return std::string();
    const DWORD nLength = GetModuleFileNameA(hModule, path, MAX_PATH);
    return nLength == 0 || nLength == MAX_PATH ? std::string() : std::string(path, nLength);
#else
    Dl_info info;
    return dladdr(&g_moduleMarker, &info) != 0 && info.dli_fname != nullptr ? std::string(info.dli_fname)
                                                                            : std::string();
#endif
}

std::string IniPath()
{
    const std::string module = ModulePath();
    const std::size_t slash = module.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : module.substr(0, slash + 1) + INI_NAME;
}

std::vector<std::string> EnvironmentStrings()
{
    std::vector<std::string> strings;
#ifdef _WIN32
    char* pBlock = GetEnvironmentStringsA();
    if (pBlock == nullptr)
        return strings;
    for (const char* p = pBlock; *p != '\0'; p += std::strlen(p) + 1)
        strings.push_back(p);
    FreeEnvironmentStringsA(pBlock);
#else
    for (char** p = environ; *p != nullptr; ++p)
        strings.push_back(*p);
#endif
    return strings;
}

bool HasPrefix(const std::string& name)
{
    return Upper(name).rfind(ENV_PREFIX, 0) == 0;
}

} // namespace

std::vector<SettingEntry> ReadSettingEntries(std::vector<std::string>& errors)
{
    std::vector<SettingEntry> entries;
    const std::string iniPath = IniPath();
    std::ifstream ini(iniPath, std::ios::binary);
    if (!iniPath.empty() && ini)
    {
        std::ostringstream text;
        text << ini.rdbuf();
        entries = ParseIniText(text.str(), INI_NAME, errors);
    }
    for (const std::string& variable : EnvironmentStrings())
    {
        const std::size_t equals = variable.find('=');
        // Windows keeps per-drive directories as "=C:=..."; those have no name before '='.
        if (equals == std::string::npos || equals == 0 || !HasPrefix(variable.substr(0, equals)))
            continue;
        const std::string name = variable.substr(0, equals);
        const std::string key = Upper(name.substr(sizeof(ENV_PREFIX) - 1));
        entries.push_back(SettingEntry{key, variable.substr(equals + 1), name});
    }
    return entries;
}
