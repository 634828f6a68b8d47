#include "SideProgram.h"

#include "zantry/ModuleFolder.h"

#include <windows.h>

bool StartSideProgram(const char* program, const std::string& what, std::string& error)
{
    const std::wstring folder = ModuleFolder();
    if (folder.empty())
    {
        error = "ZantryLib: " + what + " cannot start: the library's own folder is not known";
        return false;
    }
    const std::wstring path = folder + PathOf(program);
    std::wstring commandLine = L"\"" + path + L"\" " + std::to_wstring(GetCurrentProcessId());
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK; // no busy cursor over the caller's window while it starts
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    {
        error = "ZantryLib: " + what + " cannot start: " + program +
                " is missing beside the library or cannot run (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
