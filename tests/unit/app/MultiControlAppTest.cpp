#include "app/MultiControlApp.h"

#include "tests/doubles/zantry/FakeZantry.h"
#include "tests/support/DialogWait.h"
#include "tests/support/ModalLoop.h"
#include "vpad/VirtualPadControl.h"

#include <gtest/gtest.h>

namespace {
std::string Cp932(const wchar_t* text)
{
    char bytes[256] = "";
    ::WideCharToMultiByte(932, 0, text, -1, bytes, sizeof(bytes), nullptr, nullptr);
    return bytes;
}
}

TEST(MultiControlAppTest, InitInstanceRunsTheMainDialogAsMainWindowAndEndsWithIt)
{
    FakeZantry::Reset();
    vpad::Reset();
    HWND hMain = nullptr;
    // Found by its caption; ended by the lookup if it never shows.
    RunWhenDialogShows(L"Drevon - RevorEvudedudu with JoyPad", [&](HWND hDialog) {
        hMain = hDialog;
        EXPECT_EQ(hDialog, theApp.m_pMainWnd != nullptr ? theApp.m_pMainWnd->m_hWnd : nullptr)
            << "the main dialog is the main window";
        EXPECT_NE(nullptr, ::GetDlgItem(hMain, 1000)) << "the band list exists, so its class was registered";
        ::SendMessage(hMain, WM_COMMAND, IDCANCEL, 0);
    });

    EXPECT_FALSE(theApp.InitInstance());
    theApp.m_pMainWnd = nullptr; // the dialog lived on InitInstance's stack
    EXPECT_NE(nullptr, hMain);
    EXPECT_FALSE(::IsWindow(hMain));
    ASSERT_NE(nullptr, theApp.m_pszRegistryKey);
    EXPECT_EQ(Cp932(L"アプリケーション ウィザードで生成されたローカル アプリケーション"), theApp.m_pszRegistryKey);
    CancelPendingRuns();
}

TEST(MultiControlAppTest, HelpCommandIsTheApplications)
{
    EXPECT_TRUE(theApp.OnCmdMsg(ID_HELP, 0));
    EXPECT_FALSE(theApp.OnCmdMsg(ID_HELP + 1, 0));
}
