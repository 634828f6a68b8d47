#include "CallerProcess.h"

#include <cstdlib>
#include <string>

DWORD CallerProcessId(const char* pArguments)
{
    const std::string text = pArguments;
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long nId = std::strtoull(text.c_str(), nullptr, 10);
    return nId <= 0xFFFFFFFFull ? static_cast<DWORD>(nId) : 0;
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
