#include "CallerProcess.h"

#include <cstdlib>

DWORD CallerProcessId(const char* pArguments)
{
    const std::string text = pArguments;
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long nId = std::strtoull(text.c_str(), nullptr, 10);
    return nId <= 0xFFFFFFFFull ? static_cast<DWORD>(nId) : 0;
}

const void* OpenCallerShare(DWORD nProcessId, const std::string& name, std::size_t cbShare, HANDLE& hCaller)
{
    hCaller = OpenProcess(SYNCHRONIZE, FALSE, nProcessId);
    HANDLE hMapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    if (hCaller == nullptr || hMapping == nullptr)
        return nullptr;
    // The view keeps the memory for as long as it is mapped.
    const void* pShare = MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, cbShare);
    CloseHandle(hMapping);
    return pShare;
}

void RunUntilCallerEnds(HANDLE hCaller, HWND hDialog)
{
    for (;;)
    {
        if (MsgWaitForMultipleObjects(1, &hCaller, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0 + 1)
            return; // the caller's process has ended
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (message.message == WM_QUIT)
                return;
            if (hDialog == nullptr || !IsDialogMessageW(hDialog, &message))
                DispatchMessageW(&message);
        }
    }
}
