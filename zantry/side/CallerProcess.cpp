#include "CallerProcess.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The process id the command line gives, or 0 when it is not one process id.
DWORD CallerProcessId(const char* pArguments)
{
    const std::string text = pArguments;
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long nId = std::strtoull(text.c_str(), nullptr, 10);
    return nId <= 0xFFFFFFFFull ? static_cast<DWORD>(nId) : 0;
}

const void* MapCallerShare(DWORD nProcessId, const std::string& name, std::size_t cbShare, HANDLE& hCaller)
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

} // namespace

int OpenCallerShare(const char* pArguments, const wchar_t* title, const wchar_t* about,
                    std::string (*shareName)(unsigned long), std::size_t cbShare, const void*& pShare, HANDLE& hCaller)
{
    const DWORD nProcessId = CallerProcessId(pArguments);
    if (nProcessId == 0)
    {
        MessageBoxW(nullptr, about, title, MB_OK | MB_ICONINFORMATION);
        return 2;
    }
    pShare = MapCallerShare(nProcessId, shareName(nProcessId), cbShare, hCaller);
    if (pShare == nullptr)
        return 1;
    return *static_cast<const std::uint32_t*>(pShare) == cbShare ? 0 : 3;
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
