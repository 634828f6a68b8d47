#include "SettingsSource.h"

#include "zantry/ModuleFolder.h"

#include <cstring>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
extern char** environ;
#endif

namespace {

const char ENV_PREFIX[] = "ZANTRY_";
const char INI_NAME[] = "ZantryLib.ini";

PathText IniPath()
{
    const PathText folder = ModuleFolder();
    return folder.empty() ? folder : folder + PathOf(INI_NAME);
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
    const PathText iniPath = IniPath();
    std::ifstream ini(iniPath.c_str(), std::ios::binary);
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
