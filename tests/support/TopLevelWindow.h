#pragma once

#include <windows.h>

// A plain window that tests bind a controller to and move in front of others.
class CTopLevelWindow
{
public:
    explicit CTopLevelWindow(HWND hParent = nullptr, DWORD dwStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
        : m_hWnd(CreateWindowExA(0, "STATIC", "test window", dwStyle, 0, 0, 200, 100, hParent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr))
    {
    }
    ~CTopLevelWindow() { DestroyWindow(m_hWnd); }
    CTopLevelWindow(const CTopLevelWindow&) = delete;
    CTopLevelWindow& operator=(const CTopLevelWindow&) = delete;
    HWND Get() const { return m_hWnd; }
    void BringToFront() const { SetForegroundWindow(m_hWnd); }

private:
    HWND m_hWnd;
};
