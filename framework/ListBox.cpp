#include "ListBox.h"

namespace {
// Posted to the list box by the first change of a batch; it draws the batch.
const UINT WM_DRAWHELD = WM_APP + 1;
}

CListBox::CListBox() : m_pfnListProc(nullptr), m_bHeld(false), m_bFrameDue(false), m_heldScroll()
{
}

CListBox::~CListBox()
{
    if (m_pfnListProc == nullptr || !::IsWindow(m_hWnd))
        return;
    DrawHeld();
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnListProc));
}

int CListBox::GetCount() const
{
    return static_cast<int>(SendMessage(LB_GETCOUNT, 0, 0));
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::DeleteString(UINT nIndex)
{
    return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex, 0));
}

int CListBox::SetCurSel(int nSelect)
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT, 0, 0);
}

BOOL CListBox::DeferDrawing()
{
    if (m_pfnListProc != nullptr)
        return TRUE;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnListProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CListBox::DeferringProc)));
    return m_pfnListProc != nullptr;
}

LRESULT CALLBACK CListBox::DeferringProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CListBox* pList = reinterpret_cast<CListBox*>(::GetWindowLongPtr(hWnd, GWLP_USERDATA));
    const WNDPROC pfnListProc = pList->m_pfnListProc;
    switch (message)
    {
    case LB_ADDSTRING:
    case LB_DELETESTRING:
    case LB_SETCURSEL:
    case LB_RESETCONTENT:
        pList->HoldDrawing();
        break;
    case WM_DRAWHELD:
        pList->DrawHeld();
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnListProc));
        pList->m_pfnListProc = nullptr;
        pList->m_bHeld = false;
        break;
    default:
        break;
    }
    return ::CallWindowProc(pfnListProc, hWnd, message, wParam, lParam);
}

void CListBox::HoldDrawing()
{
    if (m_bHeld || (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & WS_VISIBLE) == 0)
        return;
    // A paint already due is drawn whole with the batch, frame and all.
    const bool bPaintDue = ::GetUpdateRect(m_hWnd, nullptr, FALSE) != FALSE;
    if (!PostMessage(WM_DRAWHELD))
        return; // nothing would show the window again
    m_heldScroll = CurrentScrollState();
    m_bFrameDue = bPaintDue;
    // The default WM_SETREDRAW takes WS_VISIBLE off without hiding the window, so neither the
    // list box's own drawing nor the scroll bar's reaches the screen until DrawHeld.
    ::DefWindowProc(m_hWnd, WM_SETREDRAW, FALSE, 0);
    m_bHeld = true;
}

void CListBox::DrawHeld()
{
    if (!m_bHeld)
        return;
    m_bHeld = false;
    ::DefWindowProc(m_hWnd, WM_SETREDRAW, TRUE, 0);
    if (!m_bFrameDue && CurrentScrollState() == m_heldScroll)
    {
        // Wine marks the whole window, frame and all, once WS_VISIBLE is back; the frame has not
        // changed, and drawing its scroll bar is most of the cost.
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE);
    }
    else
    {
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE);
    }
}

CListBox::ScrollState CListBox::CurrentScrollState() const
{
    ScrollState state = {};
    state.bShown = (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & WS_VSCROLL) != 0;
    state.info.cbSize = sizeof(state.info);
    state.info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!::GetScrollInfo(m_hWnd, SB_VERT, &state.info))
        state.info.fMask = 0;
    return state;
}

bool CListBox::ScrollState::operator==(const ScrollState& other) const
{
    return bShown == other.bShown && info.fMask == other.info.fMask && info.nMin == other.info.nMin &&
           info.nMax == other.info.nMax && info.nPage == other.info.nPage && info.nPos == other.info.nPos;
}
