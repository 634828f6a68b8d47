#include "tests/unit/framework/TestDialog.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const HCURSOR kDragIcon = reinterpret_cast<HCURSOR>(static_cast<INT_PTR>(0x1234));

class CBaseMapDlg : public CTestDialog
{
protected:
    afx_msg void OnButton() { m_calls.push_back("base button"); }
    afx_msg void OnBaseOnly() { m_calls.push_back("base only"); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { m_calls.push_back("timer " + std::to_string(nIDEvent)); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseMapDlg, CTestDialog)
    ON_BN_CLICKED(IDC_TEST_BUTTON, &CBaseMapDlg::OnButton)
    ON_COMMAND(IDC_TEST_BASE, &CBaseMapDlg::OnBaseOnly)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDerivedMapDlg : public CBaseMapDlg
{
protected:
    afx_msg void OnButton() { m_calls.push_back("derived button"); }
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam)
    {
        char text[64];
        std::snprintf(text, sizeof text, "syscommand %#x %#lx", nID, static_cast<long>(lParam));
        m_calls.push_back(text);
    }
    afx_msg HCURSOR OnQueryDragIcon() { return kDragIcon; }
    void OnCancel() override
    {
        m_calls.push_back("cancel");
        CBaseMapDlg::OnCancel();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedMapDlg, CBaseMapDlg)
    ON_BN_CLICKED(IDC_TEST_BUTTON, &CDerivedMapDlg::OnButton)
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

class CHelpApp : public CWinApp
{
public:
    std::vector<std::string>* m_pCalls = nullptr;

protected:
    afx_msg void OnTestHelp() { m_pCalls->push_back("app help"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
    ON_COMMAND(ID_HELP, &CHelpApp::OnTestHelp)
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesComeFirstThenTheBaseMapsThenTheApplication)
{
    CDerivedMapDlg dlg;
    CHelpApp app;
    app.m_pCalls = &dlg.m_calls;
    LRESULT dragIcon = 0;
    dlg.m_onInit = [&](CTestDialog& d) {
        const LPARAM button = reinterpret_cast<LPARAM>(d.Child(IDC_TEST_BUTTON));
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), button);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_SETFOCUS), button); // no entry for this code
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_BASE, 0), 0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_NOWHERE, 0), 0); // in no map
        d.SendMessage(WM_TIMER, 7, 0);
        d.SendMessage(WM_SYSCOMMAND, 0x13, 0x55);
        dragIcon = d.SendMessage(WM_QUERYDRAGICON);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); // CDialog's own entry
    };

    EXPECT_EQ(IDCANCEL, dlg.DoModal());

    const std::vector<std::string> expected = {"derived button",       "base only", "timer 7",
                                               "syscommand 0x13 0x55", "app help",  "cancel"};
    EXPECT_EQ(expected, dlg.m_calls);
    // The dialog procedure gives this message's result directly, not through DWLP_MSGRESULT.
    EXPECT_EQ(reinterpret_cast<LRESULT>(kDragIcon), dragIcon);
}

} // namespace
