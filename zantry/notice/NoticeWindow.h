#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A plain window that lists the library's problems with its settings, one line each, under a line
// that says where the settings are, with an OK button. It stays on top, so that it is seen while
// the program's window is in front again.
class CNoticeWindow
{
public:
    static const wchar_t TITLE[];

    // problems: the library's lines, '\n' after each, in the system's code page.
    explicit CNoticeWindow(const std::string& problems);
    CNoticeWindow(const CNoticeWindow&) = delete;
    CNoticeWindow& operator=(const CNoticeWindow&) = delete;
    ~CNoticeWindow();

    // Shows the window and runs it until the user closes it or the caller's process ends; false if
    // the window cannot open.
    bool Run(HANDLE hCaller);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    bool Create();

    std::vector<std::wstring> m_lines;
    HFONT m_hFont = nullptr;
    HWND m_hWnd = nullptr;
    HWND m_hOk = nullptr;
};
