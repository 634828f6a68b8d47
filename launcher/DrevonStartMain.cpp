#include <windows.h>

#include <cwchar>
#include <string>

// DrevonStart.exe starts Drevon.exe from its own folder and waits for it. When the loader ends
// Drevon.exe before it runs (the maker's ZantryLib.DLL missing, or not one it can bind), it says what
// Drevon needs in a box: Windows' own box says only which library failed, and Wine shows none at all.

namespace {

const wchar_t CAPTION[] = L"Drevon";
// Longer than any path Windows takes.
const DWORD PATH_ROOM = 32768;

// The statuses with which the loader ends a program whose libraries it cannot load or bind.
bool IsLoaderFailure(DWORD nStatus)
{
    switch (nStatus)
    {
    case 0xC0000135: // STATUS_DLL_NOT_FOUND
    case 0xC0000138: // STATUS_ORDINAL_NOT_FOUND
    case 0xC0000139: // STATUS_ENTRYPOINT_NOT_FOUND
    case 0xC000007B: // STATUS_INVALID_IMAGE_FORMAT
    case 0xC0000142: // STATUS_DLL_INIT_FAILED
        return true;
    default:
        return false;
    }
}

// This program's folder, or an empty string if Windows does not say.
std::wstring OwnFolder()
{
    std::wstring path(PATH_ROOM, L'\0');
    const DWORD nLength = GetModuleFileNameW(nullptr, &path[0], PATH_ROOM);
    if (nLength == 0 || nLength >= PATH_ROOM)
        return std::wstring();
    path.resize(nLength);
    return path.substr(0, path.find_last_of(L'\\'));
}

void Explain(const std::wstring& text)
{
    MessageBoxW(nullptr, text.c_str(), CAPTION, MB_OK | MB_ICONERROR);
}

std::wstring Hex(DWORD nStatus)
{
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"0x%08lX", static_cast<unsigned long>(nStatus));
    return text;
}

} // namespace

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevious*/, LPSTR /*pArguments*/, int nShow)
{
    const std::wstring folder = OwnFolder();
    const std::wstring program = folder + L"\\Drevon.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(nShow);
    PROCESS_INFORMATION process = {};
    // Drevon keeps the error mode it would have when started by itself.
    if (folder.empty() || !CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                                          CREATE_DEFAULT_ERROR_MODE, nullptr, folder.c_str(), &startup, &process))
    {
        Explain(L"Drevon cannot start: " + program + L" cannot be run (error " + std::to_wstring(GetLastError()) +
                L"). Install Drevon again.");
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD nStatus = 0;
    GetExitCodeProcess(process.hProcess, &nStatus);
    CloseHandle(process.hProcess);
    if (IsLoaderFailure(nStatus))
        Explain(L"Drevon cannot start without the transmitter maker's ZantryLib.DLL, which is not in " + folder +
                L" or cannot be loaded (status " + Hex(nStatus) +
                L").\n\nCopy the maker's ZantryLib.DLL into that folder, beside Drevon.exe, and start Drevon "
                L"again. Until then, start \"Drevon (simulated units)\" to try Drevon with simulated units.");
    return static_cast<int>(nStatus);
}
