#include "app/AboutDlg.h"
#include "tests/support/DialogWait.h"
#include "tests/support/ModalLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
const wchar_t kCaption[] = L"バージョン情報 Drevon";

void PressKey(HWND hWnd, UINT vk)
{
    ::PostMessage(hWnd, WM_KEYDOWN, vk, 0);
    ::PostMessage(hWnd, WM_KEYUP, vk, 0);
}
}

TEST(AboutDlgTest, ShowsIconVersionAndOkAndEveryWayClosesIt)
{
    struct Case
    {
        const char* name;
        std::function<void(HWND hAbout)> close;
        INT_PTR nResult;
    };
    const Case cases[] = {
        {"OK button", [](HWND h) { ::SendMessage(::GetDlgItem(h, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"Enter", [](HWND h) { PressKey(::GetFocus() ? ::GetFocus() : h, VK_RETURN); }, IDOK},
        {"Esc", [](HWND h) { PressKey(::GetFocus() ? ::GetFocus() : h, VK_ESCAPE); }, IDCANCEL},
        {"close box", [](HWND h) { ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool bSeen = false;
        RunWhenDialogShows(kCaption, [&](HWND hAbout) {
            bSeen = true;
            HWND hIcon = ::FindWindowExW(hAbout, nullptr, L"Static", nullptr);
            ASSERT_NE(nullptr, hIcon);
            EXPECT_NE(0, ::SendMessage(hIcon, STM_GETICON, 0, 0)) << "the application icon";
            EXPECT_NE(nullptr, ::FindWindowExW(hAbout, nullptr, L"Static", L"Drevon Version 1.0"));
            EXPECT_EQ(L"OK", WindowTextW(::GetDlgItem(hAbout, IDOK)));
            c.close(hAbout);
        });
        CAboutDlg dlg;
        EXPECT_EQ(c.nResult, dlg.DoModal());
        EXPECT_TRUE(bSeen);
        CancelPendingRuns();
    }
}
