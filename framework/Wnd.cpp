#include "Wnd.h"

#include "DC.h"
#include "Menu.h"
#include "MessageMap.h"
#include "WinApp.h"

#include <new>

CWnd::CWnd() : m_hWnd(nullptr)
{
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

CDC* CWnd::GetDC()
{
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == nullptr)
        return nullptr;
    // The nothrow form turns an allocation failure into null, so the context obtained above can
    // still be released before returning.
    CDC* pDC = new (std::nothrow) CDC;
    if (pDC == nullptr)
    {
        ::ReleaseDC(m_hWnd, hDC);
        return nullptr;
    }
    pDC->Attach(hDC);
    return pDC;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (pDC == nullptr)
        return 0;
    // The context goes first because its handle is read from the object that is deleted next.
    const int nReleased = ::ReleaseDC(m_hWnd, pDC->m_hDC);
    delete pDC;
    return nReleased;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert)
{
    // One UI thread, and a CMenu is only a handle: one shared view serves every caller.
    static CMenu s_systemMenu;
    s_systemMenu.m_hMenu = ::GetSystemMenu(m_hWnd, bRevert);
    return s_systemMenu.m_hMenu != nullptr ? &s_systemMenu : nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

HWND CWnd::GetOwnerHwnd(CWnd* pParent)
{
    if (pParent != nullptr)
        return pParent->m_hWnd;
    CWinApp* pApp = AfxGetApp();
    // A main window object counts only once it has a handle; before that the active window is
    // used.
    if (pApp != nullptr && pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd != nullptr)
        return pApp->m_pMainWnd->m_hWnd;
    return ::GetActiveWindow();
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // For a command the low word is the identifier and the high word the notification code;
    // *pResult is not written on this path.
    if (message == WM_COMMAND)
        return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message, 0, 0);
    if (pEntry == nullptr)
        return FALSE;
    *pResult = DispatchEntry(*pEntry, wParam, lParam);
    return TRUE;
}
