#include "tests/support/ModalLoop.h"

#include <map>
#include <vector>

namespace {
std::map<UINT_PTR, std::function<void()>>& Pending()
{
    static std::map<UINT_PTR, std::function<void()>> pending;
    return pending;
}

void CALLBACK OnThreadTimer(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(nullptr, idEvent);
    auto it = Pending().find(idEvent);
    if (it == Pending().end())
        return;
    std::function<void()> fn = std::move(it->second);
    Pending().erase(it);
    fn();
}

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}
}

void RunInModalLoop(std::function<void()> fn, UINT nDelayMs)
{
    const UINT_PTR id = ::SetTimer(nullptr, 0, nDelayMs, &OnThreadTimer);
    Pending()[id] = std::move(fn);
}

void EndThreadDialogs()
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND hWnd : windows)
    {
        wchar_t className[32] = L"";
        ::GetClassNameW(hWnd, className, 32);
        if (std::wstring(className) == L"#32770")
            ::EndDialog(hWnd, -1);
    }
}

void CancelPendingRuns()
{
    for (const auto& entry : Pending())
        ::KillTimer(nullptr, entry.first);
    Pending().clear();
}

std::wstring WindowTextW(HWND hWnd)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(hWnd, text, 512);
    return text;
}

HWND FindThreadDialog(const std::wstring& caption)
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND hWnd : windows)
    {
        wchar_t className[32] = L"";
        ::GetClassNameW(hWnd, className, 32);
        if (std::wstring(className) == L"#32770" && ::IsWindowVisible(hWnd) && WindowTextW(hWnd) == caption)
            return hWnd;
    }
    return nullptr;
}
