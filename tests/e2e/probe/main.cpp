// e2e-probe: reads a running dialog from outside its process, and drives it.
//   e2e-probe state TITLE
// prints, as one JSON line, every top-level window of the process that owns the window
// captioned TITLE (its message boxes and dialogs included) and of the processes it started (the
// stand-in library's field view), or {"found":false}.
//   e2e-probe figures TITLE
// prints that process's USER and GDI objects, handles and memory, or {"found":false}.
//   e2e-probe rescan TITLE COUNT PAUSE_MS
// clicks the window's button 1001 COUNT times, each click sent as its BN_CLICKED and waited
// for, with a pause after each; prints how many went through and how long they took.
//   e2e-probe repaint TITLE
// makes the window and all its children repaint themselves whole, now, as after a restore;
// prints whether the window was found.
#include "JsonWriter.h"
#include "ProcessFigures.h"
#include "WindowReport.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {
const int RESCAN_BUTTON_ID = 1001;
const UINT RESCAN_TIMEOUT_MS = 10000;
const UINT REPAINT_TIMEOUT_MS = 10000;
const UINT REPAINT_WHOLE = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

struct ProcessWindows
{
    std::vector<DWORD> pids; // the process and its children
    std::vector<HWND> windows;
};

std::vector<DWORD> ProcessAndChildren(DWORD pid)
{
    std::vector<DWORD> pids = {pid};
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return pids;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Process32FirstW(hSnapshot, &entry); bMore; bMore = Process32NextW(hSnapshot, &entry))
    {
        if (entry.th32ParentProcessID == pid)
            pids.push_back(entry.th32ProcessID);
    }
    CloseHandle(hSnapshot);
    return pids;
}

BOOL CALLBACK CollectTopLevel(HWND hWnd, LPARAM lParam)
{
    auto* pCollect = reinterpret_cast<ProcessWindows*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    if (std::find(pCollect->pids.begin(), pCollect->pids.end(), pid) != pCollect->pids.end())
        pCollect->windows.push_back(hWnd);
    return TRUE;
}

int WriteState(const wchar_t* title)
{
    CJsonWriter json;
    json.BeginObject();
    HWND hMain = FindWindowW(nullptr, title);
    json.Bool("found", hMain != nullptr);
    if (hMain)
    {
        DWORD pid = 0;
        DWORD tid = GetWindowThreadProcessId(hMain, &pid);
        ProcessWindows collect = {ProcessAndChildren(pid), {}};
        GUITHREADINFO gui = {};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(tid, &gui);
        json.Handle("main", hMain);
        json.Handle("foreground", GetForegroundWindow());
        json.Handle("active", gui.hwndActive);
        json.Handle("focus", gui.hwndFocus);
        EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&collect));
        CWindowReport report(json, gui.hwndFocus);
        json.BeginArray("windows");
        for (HWND hWnd : collect.windows)
            report.Write(hWnd);
        json.EndArray();
    }
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}

int WriteFigures(const wchar_t* title)
{
    CJsonWriter json;
    json.BeginObject();
    HWND hMain = FindWindowW(nullptr, title);
    DWORD pid = 0;
    if (hMain)
        GetWindowThreadProcessId(hMain, &pid);
    CProcessFigures figures(json);
    json.Bool("found", hMain != nullptr && figures.Write(pid));
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A sent WM_COMMAND returns once the handler has run, so each click is over before the next.
int Rescan(const wchar_t* title, long count, long pauseMs)
{
    CJsonWriter json;
    json.BeginObject();
    HWND hMain = FindWindowW(nullptr, title);
    HWND hButton = hMain ? GetDlgItem(hMain, RESCAN_BUTTON_ID) : nullptr;
    json.Bool("found", hButton != nullptr);
    long sent = 0;
    double longestMs = 0;
    LARGE_INTEGER frequency, begin, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    for (; hButton && sent < count; ++sent)
    {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(hMain, WM_COMMAND, MAKEWPARAM(RESCAN_BUTTON_ID, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(hButton), SMTO_ABORTIFHUNG, RESCAN_TIMEOUT_MS, &result))
            break;
        QueryPerformanceCounter(&after);
        if (Milliseconds(before, after, frequency) > longestMs)
            longestMs = Milliseconds(before, after, frequency);
        Sleep(static_cast<DWORD>(pauseMs));
    }
    QueryPerformanceCounter(&end);
    json.Number("sent", sent);
    json.Number("total_us", static_cast<long long>(1000.0 * Milliseconds(begin, end, frequency)));
    json.Number("longest_us", static_cast<long long>(1000.0 * longestMs));
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
    return sent == count ? 0 : 1;
}

// RDW_UPDATENOW sends the paint messages; the WM_NULL after them returns once the window's
// thread has handled everything before it, so the pixels are drawn when this returns.
int Repaint(const wchar_t* title)
{
    CJsonWriter json;
    json.BeginObject();
    HWND hMain = FindWindowW(nullptr, title);
    DWORD_PTR result = 0;
    const bool bRedrawn = hMain != nullptr && RedrawWindow(hMain, nullptr, nullptr, REPAINT_WHOLE) &&
                          SendMessageTimeoutW(hMain, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, REPAINT_TIMEOUT_MS, &result);
    json.Bool("found", hMain != nullptr);
    json.Bool("redrawn", bRedrawn);
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
    return bRedrawn ? 0 : 1;
}

// As the user's close: the window gets WM_CLOSE and the program ends its own way.
int Close(const wchar_t* title)
{
    HWND hMain = FindWindowW(nullptr, title);
    return hMain != nullptr && PostMessageW(hMain, WM_CLOSE, 0, 0) ? 0 : 1;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 3 && lstrcmpW(argv[1], L"state") == 0)
        return WriteState(argv[2]);
    if (argc == 3 && lstrcmpW(argv[1], L"figures") == 0)
        return WriteFigures(argv[2]);
    if (argc == 5 && lstrcmpW(argv[1], L"rescan") == 0)
        return Rescan(argv[2], std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10));
    if (argc == 3 && lstrcmpW(argv[1], L"repaint") == 0)
        return Repaint(argv[2]);
    if (argc == 3 && lstrcmpW(argv[1], L"close") == 0)
        return Close(argv[2]);
    std::fprintf(stderr, "usage: e2e-probe state TITLE | figures TITLE | rescan TITLE COUNT PAUSE_MS"
                         " | repaint TITLE | close TITLE\n");
    return 2;
}
