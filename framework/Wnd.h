#pragma once

#include <windows.h>

#include "CmdTarget.h"

class CDC;
class CMenu;

// A view of a window: m_hWnd and members that each send or call one thing. A CWnd never
// destroys its window; the dialog manager destroys dialogs and their children.
class CWnd : public CCmdTarget
{
public:
    CWnd();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetWindowText(LPCTSTR lpszString);

    // The CDC lives until ReleaseDC, which releases the context and frees the object.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // A temporary view of the system menu (null if there is none), valid until the next
    // call; the caller neither keeps nor frees it.
    CMenu* GetSystemMenu(BOOL bRevert);

    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL IsIconic() const;
    void GetClientRect(LPRECT lpRect) const;

    // The window that a modal box opened for pParent is owned by: pParent's, else the
    // application's main window, else the thread's active window.
    static HWND GetOwnerHwnd(CWnd* pParent);

    HWND m_hWnd;

protected:
    // Runs the mapped handler for one message; FALSE when the map has none.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};
