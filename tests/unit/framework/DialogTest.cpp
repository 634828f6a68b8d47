#include "tests/unit/framework/TestDialog.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Dialog, RunsWithThisInDwlpUserAndBindsTheControlsAtInit)
{
    CTestDialog dlg;
    dlg.m_onInit = [](CTestDialog& d) {
        EXPECT_EQ(reinterpret_cast<LONG_PTR>(&d), ::GetWindowLongPtr(d.m_hWnd, DWLP_USER));
        EXPECT_EQ(std::vector<BOOL>{FALSE}, d.m_exchanges);
        EXPECT_EQ(d.Child(IDC_TEST_LIST), d.m_list.m_hWnd);
        EXPECT_EQ(d.Child(IDC_TEST_LOG), d.m_log.m_hWnd);
        EXPECT_NE(nullptr, d.m_list.m_hWnd);
        {
            CListBox view;
            CDataExchange dx(&d, FALSE);
            DDX_Control(&dx, IDC_TEST_LOG, view);
        }
        EXPECT_TRUE(::IsWindow(d.Child(IDC_TEST_LOG))) << "a view must not destroy the dialog's child";
        d.PostMessage(WM_COMMAND, IDOK);
    };

    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), dlg.m_exchanges) << "OnOK saves the exchange";
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(Dialog, ASecondRunOfTheSameObjectBindsTheNewChildren)
{
    CTestDialog dlg;
    HWND firstList = nullptr;
    dlg.m_onInit = [&](CTestDialog& d) {
        if (firstList == nullptr)
            firstList = d.m_list.m_hWnd;
        EXPECT_EQ(d.Child(IDC_TEST_LIST), d.m_list.m_hWnd);
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(::IsWindow(firstList));
}

// Each way of closing goes through the system's dialog manager to the base's OnOK or OnCancel.
struct CloseCase
{
    const char* name;
    bool bToLogList; // post to the list box (where the dialog manager reads keys) or to the dialog
    UINT message;
    WPARAM wParam;
    INT_PTR result;
    std::vector<BOOL> exchanges;
};

TEST(Dialog, EveryWayOfClosingEndsWithOkOrCancel)
{
    const CloseCase cases[] = {
        {"IDOK command", false, WM_COMMAND, IDOK, IDOK, {FALSE, TRUE}},
        {"IDCANCEL command", false, WM_COMMAND, IDCANCEL, IDCANCEL, {FALSE}},
        {"Enter", true, WM_KEYDOWN, VK_RETURN, IDOK, {FALSE, TRUE}},
        {"Esc", true, WM_KEYDOWN, VK_ESCAPE, IDCANCEL, {FALSE}},
        {"close box", false, WM_SYSCOMMAND, SC_CLOSE, IDCANCEL, {FALSE}},
        {"WM_CLOSE", false, WM_CLOSE, 0, IDCANCEL, {FALSE}},
    };
    for (const CloseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestDialog dlg;
        dlg.m_onInit = [&c](CTestDialog& d) {
            ::PostMessage(c.bToLogList ? d.Child(IDC_TEST_LOG) : d.m_hWnd, c.message, c.wParam, 0);
        };
        EXPECT_EQ(c.result, dlg.DoModal());
        EXPECT_EQ(c.exchanges, dlg.m_exchanges);
    }
}

// A dialog whose mapped handlers fall back on CDialog's defaults, driven from its timer.
class CDefaultsDlg : public CTestDialog
{
public:
    int m_nPaints = 0;
    BOOL m_bDirtyAfterPaint = TRUE;

protected:
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) { CTestDialog::OnSysCommand(nID, lParam); }
    afx_msg void OnPaint()
    {
        // A window left invalid would be painted for ever and starve every timer.
        if (++m_nPaints > 100)
            EndDialog(static_cast<int>(kTimedOut));
        CTestDialog::OnPaint();
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        // The dialog shows only when its loop first goes idle, which may come after this timer.
        if (!::IsWindowVisible(m_hWnd))
            return;
        ::KillTimer(m_hWnd, nIDEvent);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
        m_bDirtyAfterPaint = ::GetUpdateRect(m_hWnd, nullptr, FALSE);
        SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDefaultsDlg, CTestDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(Dialog, DefaultSysCommandAndPaintBehaveAsUnmapped)
{
    CDefaultsDlg dlg;
    dlg.m_onInit = [](CTestDialog& d) { d.SetTimer(1, 10, nullptr); };

    EXPECT_EQ(IDCANCEL, dlg.DoModal()) << "SC_CLOSE through CDialog::OnSysCommand";
    EXPECT_GE(dlg.m_nPaints, 1);
    EXPECT_FALSE(dlg.m_bDirtyAfterPaint) << "CDialog::OnPaint validates the window";
}

TEST(Dialog, AHandlerThatThrowsEndsTheDialogWithMinusOne)
{
    CTestDialog inInit;
    inInit.m_onInit = [](CTestDialog&) { throw std::runtime_error("init"); };
    EXPECT_EQ(-1, inInit.DoModal());

    struct CThrowingOk : CTestDialog
    {
        void OnOK() override { throw std::runtime_error("ok"); }
    } inCommand;
    inCommand.m_onInit = [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); };
    EXPECT_EQ(-1, inCommand.DoModal());
}

TEST(Dialog, AMissingTemplateGivesMinusOneWithoutInit)
{
    CTestDialog dlg(IDD_MISSING);
    bool bInit = false;
    dlg.m_onInit = [&](CTestDialog&) { bInit = true; };
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(bInit);
}

} // namespace
