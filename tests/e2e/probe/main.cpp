// e2e-probe: reads a running dialog from outside its process.
//   e2e-probe state TITLE
// prints, as one JSON line, every top-level window of the process that owns the window
// captioned TITLE (its message boxes and dialogs included), or {"found":false}.
#include "JsonWriter.h"
#include "WindowReport.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace
{
struct ProcessWindows
{
    DWORD pid;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND hWnd, LPARAM lParam)
{
    auto* pCollect = reinterpret_cast<ProcessWindows*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    if (pid == pCollect->pid)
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
        ProcessWindows collect = {0, {}};
        DWORD tid = GetWindowThreadProcessId(hMain, &collect.pid);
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
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 3 && lstrcmpW(argv[1], L"state") == 0)
        return WriteState(argv[2]);
    std::fprintf(stderr, "usage: e2e-probe state TITLE\n");
    return 2;
}
