#include "MainDialogTest.h"

#include "res/resource.h"
#include "tests/support/CallLog.h"
#include "tests/support/DialogWait.h"
#include "tests/support/ModalLoop.h"
#include "vpad/VirtualPadControl.h"

namespace {
const wchar_t kAboutCaption[] = L"バージョン情報 Drevon";
}

using MultiControlDlgTest = MainDialogTest;

TEST_F(MultiControlDlgTest, SystemMenuEndsWithSeparatorAndAboutItem)
{
    RunDialog([&](HWND hDlg) {
        HMENU hMenu = ::GetSystemMenu(hDlg, FALSE);
        const int nCount = ::GetMenuItemCount(hMenu);
        ASSERT_GE(nCount, 2);

        MENUITEMINFOW separator = {};
        separator.cbSize = sizeof(separator);
        separator.fMask = MIIM_FTYPE;
        ASSERT_TRUE(::GetMenuItemInfoW(hMenu, nCount - 2, TRUE, &separator));
        EXPECT_TRUE(separator.fType & MFT_SEPARATOR);

        wchar_t text[128] = L"";
        EXPECT_EQ(static_cast<UINT>(IDM_ABOUTBOX), ::GetMenuItemID(hMenu, nCount - 1));
        ::GetMenuStringW(hMenu, nCount - 1, text, 128, MF_BYPOSITION);
        EXPECT_STREQ(L"バージョン情報 Drevon(&A)...", text);
    });
}

TEST_F(MultiControlDlgTest, BandListHasChecksGridAndTwoColumnsSizedFromItsOwnFont)
{
    RunDialog([&](HWND hDlg) {
        HWND hList = ::GetDlgItem(hDlg, IDC_BAND_LIST);
        EXPECT_EQ(static_cast<LRESULT>(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT),
                  ::SendMessage(hList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));

        TEXTMETRICA tm = {};
        HDC hDC = ::GetDC(hList);
        ::GetTextMetricsA(hDC, &tm);
        ::ReleaseDC(hList, hDC);
        const struct
        {
            const char* text;
            int nChars;
        } columns[] = {{"Freq", 12}, {"Status", 30}};
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(columns[i].text);
            char text[32] = "";
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = text;
            column.cchTextMax = sizeof(text);
            ASSERT_TRUE(::SendMessageA(hList, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
            EXPECT_STREQ(columns[i].text, text);
            EXPECT_EQ(columns[i].nChars * tm.tmAveCharWidth, column.cx);
        }
    });
}

TEST_F(MultiControlDlgTest, AboutCommandsOpenTheAboutBoxOverTheDisabledDialog)
{
    RunDialog([&](HWND hDlg) {
        for (UINT nID : {0x0010u, 0x0013u, 0x001Fu})
        {
            SCOPED_TRACE(nID);
            bool bSeen = false;
            RunWhenDialogShows(kAboutCaption, [&](HWND hAbout) {
                bSeen = true;
                EXPECT_FALSE(::IsWindowEnabled(hDlg));
                ::SendMessage(hAbout, WM_COMMAND, IDOK, 0);
            });
            ::SendMessage(hDlg, WM_SYSCOMMAND, nID, 0);
            EXPECT_TRUE(bSeen);
            EXPECT_TRUE(::IsWindowEnabled(hDlg));
            EXPECT_TRUE(::IsWindowVisible(hDlg)) << "the dialog goes on";
        }
    });
}

TEST_F(MultiControlDlgTest, MinimisedIconIsCentredRoundingTowardZero)
{
    struct Case
    {
        RECT rcClient;
        POINT expected;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {34, 34}},
        {{0, 0, 0, 0}, {-15, -15}},
        {{0, 0, 33, 31}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rcClient.right);
        const POINT pt = CMultiControlDlg::IconPosition(c.rcClient, 32, 32);
        EXPECT_EQ(c.expected.x, pt.x);
        EXPECT_EQ(c.expected.y, pt.y);
    }
}

TEST_F(MultiControlDlgTest, ShowsTheApplicationIconAndDragsIt)
{
    RunDialog([&](HWND hDlg) {
        const LRESULT hBig = ::SendMessage(hDlg, WM_GETICON, ICON_BIG, 0);
        EXPECT_NE(0, hBig);
        EXPECT_EQ(hBig, ::SendMessage(hDlg, WM_GETICON, ICON_SMALL, 0));
        EXPECT_EQ(hBig, ::SendMessage(hDlg, WM_QUERYDRAGICON, 0, 0));
    });
}

TEST_F(MultiControlDlgTest, EveryWayOfClosingClosesTheTransmittersOnceAndEndsTheDialog)
{
    struct Case
    {
        const char* name;
        bool bTransmitters;
        UINT message;
        WPARAM wParam;
        INT_PTR nResult;
    };
    const Case cases[] = {
        {"IDOK", true, WM_COMMAND, IDOK, IDOK},
        {"IDCANCEL", true, WM_COMMAND, IDCANCEL, IDCANCEL},
        {"close box", true, WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
        {"IDCANCEL with no transmitter found", false, WM_COMMAND, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetDoubles();
        if (c.bTransmitters)
            FakeZantry::AddOpens(FourBands());
        const INT_PTR nResult = RunDialog([&](HWND hDlg) { ::SendMessage(hDlg, c.message, c.wParam, 0); });
        EXPECT_EQ(c.nResult, nResult);
        const std::vector<std::string> expected = c.bTransmitters
                                                      ? std::vector<std::string>{"TxClose(h=104,0)", "TxClose(h=103,0)",
                                                                                 "TxClose(h=102,0)", "TxClose(h=101,0)"}
                                                      : std::vector<std::string>{};
        const std::vector<std::string> calls = FakeZantry::Calls();
        std::vector<std::string> closes;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(closes),
                     [](const std::string& call) { return call.compare(0, 7, "TxClose") == 0; });
        EXPECT_EQ(expected, closes);
        EXPECT_EQ(0, vpad::LiveObjects()) << "the controller is released with the dialog";
    }
}

TEST_F(MultiControlDlgTest, EnterOnAListClosesAndOnTheRescanButtonRescans)
{
    struct Case
    {
        int nFocus;
        bool bCloses;
    };
    const Case cases[] = {{IDC_BAND_LIST, true}, {IDC_LOG_LIST, true}, {IDC_RESCAN, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFocus);
        ResetDoubles();
        FakeZantry::AddOpens(FourBands());
        FakeZantry::AddOpens(FourBands());
        bool bStillOpen = false;
        const INT_PTR nResult = RunDialog(
            [&](HWND hDlg) {
                // Moved as Tab moves it, so that a focused push button becomes the default one.
                HWND hFocus = ::GetDlgItem(hDlg, c.nFocus);
                ::SendMessage(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFocus), TRUE);
                ::PostMessage(hFocus, WM_KEYDOWN, VK_RETURN, 0);
                ::PostMessage(hFocus, WM_KEYUP, VK_RETURN, 0);
                RunInModalLoop(
                    [&, hDlg] {
                        bStillOpen = ::IsWindowVisible(hDlg) != FALSE;
                        if (bStillOpen)
                            ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
                    },
                    100);
            },
            false);
        EXPECT_EQ(!c.bCloses, bStillOpen);
        EXPECT_EQ(c.bCloses ? IDOK : IDCANCEL, nResult);
        EXPECT_EQ(c.bCloses ? 4u : 8u, CountCallsStartingWith(FakeZantry::Calls(), "TxOpen"))
            << "a rescan opens the transmitters again";
        EXPECT_EQ(c.bCloses ? 4u : 8u, CountCallsStartingWith(FakeZantry::Calls(), "TxClose"));
    }
}
