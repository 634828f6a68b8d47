// bench-listbox: the floor of the log's drawing, a naive program with what the tick does to the
// log and nothing else. A visible window holds one list box of the log's styles, size and font,
// filled with 30 lines; each tick adds a line, deletes the first, selects the last and then
// dispatches the thread's messages until none is left (the paint included), and is timed whole.
//   bench-listbox TICKS [hidden]
// prints one JSON line; with "hidden" the window is never shown, so nothing is drawn.
#include "bench/PendingMessages.h"
#include "bench/TickTimes.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const int kLines = 30;
// The log's window as the main dialog lays it out under Wine: 314 × 260 pixels, rows of 13.
const int kWidth = 314;
const int kHeight = 260;
const DWORD kLogStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

void Tick(HWND hList)
{
    ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("LF"));
    ::SendMessage(hList, LB_DELETESTRING, 0, 0);
    ::SendMessage(hList, LB_SETCURSEL, kLines - 1, 0);
    DispatchPendingMessages();
}
}

int main(int argc, char** argv)
{
    const int nTicks = argc > 1 ? std::atoi(argv[1]) : 1000;
    const bool bShown = !(argc > 2 && std::strcmp(argv[2], "hidden") == 0);

    HWND hFrame = ::CreateWindowEx(0, "STATIC", "bench-listbox", WS_OVERLAPPEDWINDOW, 0, 0, kWidth + 40, kHeight + 60,
                                   nullptr, nullptr, ::GetModuleHandle(nullptr), nullptr);
    HWND hList = ::CreateWindowEx(0, "LISTBOX", "", kLogStyle, 10, 10, kWidth, kHeight, hFrame, nullptr,
                                  ::GetModuleHandle(nullptr), nullptr);
    HFONT hFont = ::CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS UI Gothic");
    if (hFrame == nullptr || hList == nullptr || hFont == nullptr)
    {
        std::fprintf(stderr, "bench-listbox: no window\n");
        return 1;
    }
    ::SendMessage(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    if (bShown)
    {
        ::ShowWindow(hFrame, SW_SHOWNORMAL);
        ::SetForegroundWindow(hFrame);
    }
    for (int i = 0; i < kLines; ++i)
        ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("LF"));
    ::SendMessage(hList, LB_SETCURSEL, kLines - 1, 0);
    DispatchPendingMessages();
    for (int i = 0; i < kLines; ++i) // warm-up
        Tick(hList);

    CTickTimes times;
    for (int i = 0; i < nTicks; ++i)
    {
        const double dStart = CTickTimes::Now();
        Tick(hList);
        times.Add(CTickTimes::Now() - dStart);
    }
    std::printf("{\"ticks\":%d,\"item_height\":%d,%s}\n", nTicks,
                static_cast<int>(::SendMessage(hList, LB_GETITEMHEIGHT, 0, 0)), times.JsonMembers().c_str());
    ::DestroyWindow(hFrame);
    ::DeleteObject(hFont);
    return 0;
}
