#include "ui/ReportListHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One list-view message as the control received it.
struct Sent
{
    UINT message;
    int nItem;
    int nSubItem;
    UINT mask;
    int cx;
    std::string text;
};

std::vector<Sent> g_sent;
WNDPROC g_pfnListProc = nullptr;

LRESULT CALLBACK RecordingListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LVM_INSERTCOLUMNA)
    {
        const LVCOLUMNA* pColumn = reinterpret_cast<const LVCOLUMNA*>(lParam);
        g_sent.push_back({message, static_cast<int>(wParam), pColumn->iSubItem, pColumn->mask, pColumn->cx,
                          pColumn->pszText ? pColumn->pszText : ""});
    }
    else if (message == LVM_INSERTITEMA || message == LVM_SETITEMA)
    {
        const LVITEMA* pItem = reinterpret_cast<const LVITEMA*>(lParam);
        g_sent.push_back(
            {message, pItem->iItem, pItem->iSubItem, pItem->mask, 0, pItem->pszText ? pItem->pszText : ""});
    }
    return ::CallWindowProcA(g_pfnListProc, hWnd, message, wParam, lParam);
}
}

// A real report-view list in a hidden window, every insert it receives recorded.
class ReportListHelperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::InitCommonControls();
        m_hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        m_hList = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200, m_hParent,
                                    nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_hList);
        g_pfnListProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingListProc)));
        g_sent.clear();
        m_list.m_hWnd = m_hList;
    }

    void TearDown() override
    {
        m_list.m_hWnd = nullptr;
        ::DestroyWindow(m_hParent);
    }

    void AddColumns(int nCount)
    {
        for (int i = 0; i < nCount; ++i)
        {
            LVCOLUMNA column = {};
            column.mask = LVCF_WIDTH;
            column.cx = 50;
            ::SendMessageA(m_hList, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
        }
        g_sent.clear();
    }

    void AddRows(int nCount)
    {
        for (int i = 0; i < nCount; ++i)
        {
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<char*>("row");
            ::SendMessageA(m_hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        g_sent.clear();
    }

    std::string Text(int nItem, int nSubItem)
    {
        char text[64] = "";
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessageA(m_hList, LVM_GETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item));
        return text;
    }

    HWND m_hParent = nullptr;
    HWND m_hList = nullptr;
    CListCtrl m_list;
};

TEST_F(ReportListHelperTest, StartsDetachedAndInsertsNoColumnThen)
{
    CReportListHelper helper;
    EXPECT_EQ(nullptr, helper.m_pList);
    EXPECT_EQ(0, helper.m_tm.tmHeight);
    EXPECT_EQ(0, helper.m_tm.tmAveCharWidth);
    EXPECT_EQ(-1, helper.InsertColumn(0, "Freq", 40));
}

TEST_F(ReportListHelperTest, AttachReadsTheMetricsOfTheControlsOwnDC)
{
    TEXTMETRICA expected = {};
    HDC hDC = ::GetDC(m_hList);
    ::GetTextMetricsA(hDC, &expected);
    ::ReleaseDC(m_hList, hDC);

    CReportListHelper helper;
    helper.Attach(&m_list);
    EXPECT_EQ(&m_list, helper.m_pList);
    EXPECT_NE(0, helper.m_tm.tmAveCharWidth);
    EXPECT_EQ(expected.tmAveCharWidth, helper.m_tm.tmAveCharWidth);
    EXPECT_EQ(expected.tmHeight, helper.m_tm.tmHeight);
}

TEST_F(ReportListHelperTest, InsertColumnComputesOnlyWidthMinusOneFromTheText)
{
    struct Case
    {
        const char* text;
        int nWidth;
        LONG nAveCharWidth;
        int nSent;
    };
    const Case cases[] = {
        {"Freq", -1, 7, 35},
        {"Status", -1, 0, 0},
        {"Freq", -2, 7, -2},
        {"Freq", 84, 7, 84},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.nWidth));
        g_sent.clear();
        CReportListHelper helper;
        helper.Attach(&m_list);
        helper.m_tm.tmAveCharWidth = c.nAveCharWidth;
        EXPECT_EQ(0, helper.InsertColumn(0, c.text, c.nWidth));
        ASSERT_EQ(1u, g_sent.size());
        EXPECT_EQ(0, g_sent[0].nItem);
        EXPECT_EQ(static_cast<UINT>(LVCF_WIDTH | LVCF_TEXT), g_sent[0].mask);
        EXPECT_EQ(0, g_sent[0].nSubItem);
        EXPECT_EQ(c.nSent, g_sent[0].cx);
        EXPECT_EQ(c.text, g_sent[0].text);
        ::SendMessageA(m_hList, LVM_DELETECOLUMN, 0, 0);
    }
}

TEST_F(ReportListHelperTest, InsertRowPutsTheSubitemsWhereTheControlPutTheItem)
{
    struct Case
    {
        int nRowsBefore;
        int nItem;
        int nExpected;
    };
    const Case cases[] = {{3, 3, 3}, {2, 5, 2}, {2, 0, 0}};
    AddColumns(2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nItem);
        ::SendMessageA(m_hList, LVM_DELETEALLITEMS, 0, 0);
        AddRows(c.nRowsBefore);
        CReportListHelper helper;
        helper.Attach(&m_list);
        LPCTSTR texts[2] = {"57 MHz", "Installed"};

        EXPECT_EQ(c.nExpected, helper.InsertRow(c.nItem, 2, texts));
        EXPECT_EQ("57 MHz", Text(c.nExpected, 0));
        EXPECT_EQ("Installed", Text(c.nExpected, 1));
        ASSERT_EQ(2u, g_sent.size());
        EXPECT_EQ(static_cast<UINT>(LVM_SETITEMA), g_sent[1].message);
        EXPECT_EQ(c.nExpected, g_sent[1].nItem);
    }
}

TEST_F(ReportListHelperTest, InsertRowSkipsANullSubitemText)
{
    AddColumns(3);
    CReportListHelper helper;
    helper.Attach(&m_list);
    LPCTSTR texts[3] = {"27 MHz", nullptr, "third"};

    EXPECT_EQ(0, helper.InsertRow(0, 3, texts));
    EXPECT_EQ("", Text(0, 1));
    EXPECT_EQ("third", Text(0, 2));
    ASSERT_EQ(2u, g_sent.size());
    EXPECT_EQ(static_cast<UINT>(LVM_INSERTITEMA), g_sent[0].message);
    EXPECT_EQ(2, g_sent[1].nSubItem);
}
