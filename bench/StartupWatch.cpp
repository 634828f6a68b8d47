// bench-watch: tells when a program's main dialog is up. Prints "watching" once it looks, then,
// as soon as a visible window captioned TITLE has a band list of four rows that all show a
// check box, the steady-clock time in microseconds (the clock of the journals). With "close"
// it then closes that dialog as its close box would.
//   bench-watch TITLE [close]
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>

namespace {
const int kBandList = 1000;
const int kRows = 4;
const DWORD kGiveUpMs = 30000;

long long SteadyMicroseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

// The dialog's thread may be busy; a reply that does not come counts as "not yet".
bool Ask(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, DWORD_PTR* pResult)
{
    return ::SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_ABORTIFHUNG, 500, pResult) != 0;
}

bool RowsFilled(HWND hDialog)
{
    HWND hList = ::GetDlgItem(hDialog, kBandList);
    DWORD_PTR nCount = 0;
    if (hList == nullptr || !Ask(hList, LVM_GETITEMCOUNT, 0, 0, &nCount) || nCount != kRows)
        return false;
    for (int i = 0; i < kRows; ++i)
    {
        DWORD_PTR nState = 0;
        if (!Ask(hList, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK, &nState) || nState == 0)
            return false;
    }
    return true;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: bench-watch TITLE [close]\n");
        return 2;
    }
    const bool bClose = argc > 2 && ::lstrcmpW(argv[2], L"close") == 0;
    std::printf("watching\n");
    std::fflush(stdout);
    const DWORD dwStart = ::GetTickCount();
    while (::GetTickCount() - dwStart < kGiveUpMs)
    {
        HWND hDialog = ::FindWindowW(nullptr, argv[1]);
        if (hDialog != nullptr && ::IsWindowVisible(hDialog) && RowsFilled(hDialog))
        {
            std::printf("%lld\n", SteadyMicroseconds());
            std::fflush(stdout);
            if (bClose)
                ::PostMessageW(hDialog, WM_CLOSE, 0, 0);
            return 0;
        }
        ::Sleep(1);
    }
    std::fprintf(stderr, "bench-watch: no dialog within %lu ms\n", static_cast<unsigned long>(kGiveUpMs));
    return 1;
}
