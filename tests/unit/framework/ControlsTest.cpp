#include "framework/Afx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A top-level window of a system class, destroyed at the end of the test.
class Window
{
public:
    Window(LPCTSTR className, DWORD style)
    {
        ::InitCommonControls();
        m_hWnd = ::CreateWindowEx(0, className, "", style, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    }
    ~Window() { ::DestroyWindow(m_hWnd); }
    HWND m_hWnd;
};

UINT RawState(HWND hList, int nItem, UINT mask)
{
    return static_cast<UINT>(::SendMessage(hList, LVM_GETITEMSTATE, nItem, mask));
}

void InsertItems(HWND hList, int nCount)
{
    for (int i = 0; i < nCount; ++i)
    {
        LVITEM item = {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<LPSTR>("row");
        ASSERT_EQ(i, ::SendMessage(hList, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    }
}

TEST(ListCtrl, CheckIsTheStateImageLessOne)
{
    Window window(WC_LISTVIEW, WS_POPUP | LVS_REPORT);
    CListCtrl list;
    list.m_hWnd = window.m_hWnd;
    EXPECT_EQ(0u, list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES)) << "previous style";
    EXPECT_EQ(static_cast<LRESULT>(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES),
              list.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    InsertItems(list.m_hWnd, 3);
    // The selection shows that SetCheck changes the state image only.
    ListView_SetItemState(list.m_hWnd, 1, LVIS_SELECTED, LVIS_SELECTED);

    struct
    {
        const char* name;
        int nItem;
        BOOL bCheck;
        UINT state;
    } const cases[] = {
        {"tick", 1, TRUE, 0x2000},
        {"untick", 1, FALSE, 0x1000},
        {"any non-zero ticks", 2, 5, 0x2000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(list.SetCheck(c.nItem, c.bCheck));
        EXPECT_EQ(c.state, RawState(list.m_hWnd, c.nItem, LVIS_STATEIMAGEMASK));
        EXPECT_EQ(c.state == 0x2000 ? 1 : 0, list.GetCheck(c.nItem));
    }
    EXPECT_EQ(static_cast<UINT>(LVIS_SELECTED), RawState(list.m_hWnd, 1, LVIS_SELECTED));
    EXPECT_TRUE(list.SetCheck(0));
    EXPECT_EQ(1, list.GetCheck(0)) << "SetCheck ticks by default";
}

TEST(ListCtrl, AnItemWithoutStateImageReadsMinusOne)
{
    Window window(WC_LISTVIEW, WS_POPUP | LVS_REPORT);
    CListCtrl list;
    list.m_hWnd = window.m_hWnd;
    InsertItems(list.m_hWnd, 1);
    EXPECT_EQ(-1, list.GetCheck(0)) << "no check boxes";
    EXPECT_EQ(-1, list.GetCheck(5)) << "no such item";
}

std::string LineText(HWND hList, int nIndex)
{
    char text[64] = "";
    ::SendMessage(hList, LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(text));
    return text;
}

TEST(ListBox, LinesAreAddedAtTheEndAndDeletedByIndex)
{
    Window window("LISTBOX", WS_POPUP);
    CListBox log;
    log.m_hWnd = window.m_hWnd;

    EXPECT_EQ(0, log.AddString("a"));
    EXPECT_EQ(1, log.AddString("c"));
    EXPECT_EQ(2, log.AddString("b")) << "unsorted";
    EXPECT_EQ(3, log.GetCount());
    EXPECT_EQ(2, log.DeleteString(0)) << "lines left";
    EXPECT_EQ("c", LineText(log.m_hWnd, 0));
    EXPECT_EQ(1, log.SetCurSel(1));
    EXPECT_EQ(1, log.SendMessage(LB_GETCURSEL));
    log.ResetContent();
    EXPECT_EQ(0, log.GetCount());
}

// Dispatches what is queued, but leaves the paint due, so what a batch asks to be drawn can be read.
void DispatchAllButPaint()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) ||
           ::PeekMessage(&msg, nullptr, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE))
        ::DispatchMessage(&msg);
}

void DispatchAll()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
}

TEST(ListBox, DeferredDrawingShowsOneMessagesChangesInOneWholeRepaint)
{
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
    for (int nWindow = 0; nWindow < 2; ++nWindow) // a view bound again to a new window holds that one
    {
        SCOPED_TRACE(nWindow);
        Window window("LISTBOX", style);
        CListBox log;
        log.m_hWnd = window.m_hWnd;
        ASSERT_TRUE(log.DeferDrawing());
        for (int i = 0; i < 40; ++i)
            log.AddString(("old" + std::to_string(i)).c_str());
        DispatchAll();
        ASSERT_FALSE(::GetUpdateRect(log.m_hWnd, nullptr, FALSE)) << "all drawn";

        // A tick past the list's first screen: the line that goes lies above the visible rows.
        EXPECT_EQ(39, log.DeleteString(0));
        EXPECT_EQ(39, log.AddString("new"));
        EXPECT_EQ(39, log.SetCurSel(39));
        EXPECT_EQ(40, log.GetCount());
        EXPECT_EQ("old1", LineText(log.m_hWnd, 0));
        EXPECT_EQ(39, log.SendMessage(LB_GETCURSEL));

        DispatchAllButPaint();
        EXPECT_TRUE(::IsWindowVisible(log.m_hWnd));
        RECT client;
        RECT due = {};
        ::GetClientRect(log.m_hWnd, &client);
        EXPECT_TRUE(::GetUpdateRect(log.m_hWnd, &due, FALSE));
        EXPECT_TRUE(::EqualRect(&client, &due))
            << "due " << due.left << "," << due.top << " " << due.right << "," << due.bottom;
        DispatchAll();
        EXPECT_FALSE(::GetUpdateRect(log.m_hWnd, nullptr, FALSE));
    }
}

TEST(ListBox, AViewThatGoesFirstGivesItsWindowBackShown)
{
    Window window("LISTBOX", WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    const LONG_PTR ownProc = ::GetWindowLongPtr(window.m_hWnd, GWLP_WNDPROC);
    {
        CListBox log;
        log.m_hWnd = window.m_hWnd;
        ASSERT_TRUE(log.DeferDrawing());
        log.AddString("held"); // and the view goes before its batch is drawn
    }
    EXPECT_EQ(ownProc, ::GetWindowLongPtr(window.m_hWnd, GWLP_WNDPROC));
    EXPECT_TRUE(::IsWindowVisible(window.m_hWnd));
    EXPECT_EQ("held", LineText(window.m_hWnd, 0));
    DispatchAll(); // the posted message finds the list box's own procedure
}

TEST(Wnd, SystemMenuGetsAppendedItems)
{
    Window window("STATIC", WS_POPUP | WS_CAPTION | WS_SYSMENU);
    CWnd wnd;
    wnd.m_hWnd = window.m_hWnd;
    CMenu* pMenu = wnd.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, pMenu);
    const int nBefore = ::GetMenuItemCount(pMenu->m_hMenu);

    EXPECT_TRUE(pMenu->AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(pMenu->AppendMenu(MF_STRING, 0x0010, "About"));

    HMENU hMenu = ::GetSystemMenu(wnd.m_hWnd, FALSE);
    ASSERT_EQ(nBefore + 2, ::GetMenuItemCount(hMenu));
    char text[32] = "";
    ::GetMenuString(hMenu, nBefore + 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("About", text);
    EXPECT_EQ(0x0010u, ::GetMenuItemID(hMenu, nBefore + 1));
    EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), ::GetMenuState(hMenu, nBefore, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST(Wnd, DeviceContextGivesTextMetricsAndIsReleased)
{
    Window window("STATIC", WS_POPUP);
    CWnd wnd;
    wnd.m_hWnd = window.m_hWnd;
    CDC* pDC = wnd.GetDC();
    ASSERT_NE(nullptr, pDC);
    EXPECT_EQ(pDC->m_hDC, pDC->GetSafeHdc());
    TEXTMETRIC tm;
    tm.tmAveCharWidth = static_cast<LONG>(0xdeadbeef);
    EXPECT_TRUE(pDC->GetTextMetrics(&tm));
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_LT(tm.tmAveCharWidth, 100);
    EXPECT_EQ(1, wnd.ReleaseDC(pDC));
}

} // namespace
