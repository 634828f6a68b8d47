#include "tests/support/DialogWait.h"
#include "tests/support/ModalLoop.h"
#include "tests/unit/framework/TestDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CRecordingApp : public CWinApp
{
public:
    explicit CRecordingApp(LPCTSTR lpszAppName = nullptr, BOOL bInitResult = FALSE)
        : CWinApp(lpszAppName), m_bInitResult(bInitResult)
    {
    }

    BOOL InitInstance() override
    {
        m_calls.push_back(std::string("init ") + (m_pszAppName != nullptr ? m_pszAppName : "(null)"));
        if (m_onInit)
            m_onInit(*this);
        return m_bInitResult;
    }

    int ExitInstance() override
    {
        m_calls.push_back("exit");
        return 7;
    }

    std::function<void(CRecordingApp&)> m_onInit;
    std::vector<std::string> m_calls;
    BOOL m_bInitResult;
};

TEST(WinApp, EntryPointNamesTheAppThenRunsInitAndExit)
{
    struct
    {
        LPCTSTR name;
        BOOL bInitResult;
        const char* title;
    } const cases[] = {
        {nullptr, FALSE, "framework_test"},
        {nullptr, TRUE, "framework_test"},
        {"Given", FALSE, "Given"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        CRecordingApp app(c.name, c.bInitResult);
        EXPECT_EQ(&app, AfxGetApp());

        EXPECT_EQ(7, AfxWinMain(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(""), SW_SHOWNORMAL));

        const std::vector<std::string> expected = {std::string("init ") + c.title, "exit"};
        EXPECT_EQ(expected, app.m_calls);
        EXPECT_EQ(::GetModuleHandle(nullptr), app.m_hInstance);
    }
    EXPECT_EQ(nullptr, AfxGetApp());
}

// A copy of this executable under a Japanese name, mapped without being run.
class JapaneseNamedModule
{
public:
    explicit JapaneseNamedModule(const wchar_t* name)
    {
        wchar_t self[MAX_PATH], folder[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        ::GetTempPathW(MAX_PATH, folder);
        m_path = std::wstring(folder) + name;
        if (::CopyFileW(self, m_path.c_str(), FALSE))
            m_hModule = ::LoadLibraryExW(m_path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    }
    ~JapaneseNamedModule()
    {
        if (m_hModule != nullptr)
            ::FreeLibrary(m_hModule);
        ::DeleteFileW(m_path.c_str());
    }
    std::wstring m_path;
    HMODULE m_hModule = nullptr;
};

TEST(WinApp, TitleOfAJapaneseFileNameKeepsItsTrailBytes)
{
    // 表 and ソ end in 0x5C in code page 932, the byte of a path separator.
    JapaneseNamedModule module(L"\x8868\x793a\x30bd.exe");
    ASSERT_NE(nullptr, module.m_hModule);
    CRecordingApp app;

    AfxWinMain(module.m_hModule, nullptr, const_cast<LPTSTR>(""), SW_SHOWNORMAL);

    const std::vector<std::string> expected = {"init \x95\x5c\x8e\xa6\x83\x5c", "exit"};
    EXPECT_EQ(expected, app.m_calls);
}

// What a message box showed, read from inside its own modal loop.
struct BoxSeen
{
    bool bFound = false;
    std::string text;
    HICON hIcon = nullptr;
    HWND hOwner = nullptr;
};

BOOL CALLBACK ReadBoxChild(HWND hChild, LPARAM lParam)
{
    BoxSeen& seen = *reinterpret_cast<BoxSeen*>(lParam);
    char text[256] = "";
    ::GetWindowText(hChild, text, sizeof text);
    if ((::GetWindowLong(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        seen.hIcon = reinterpret_cast<HICON>(::SendMessage(hChild, STM_GETICON, 0, 0));
    else if (std::string(text).find("line") != std::string::npos)
        seen.text = text;
    return TRUE;
}

TEST(WinApp, MessageBoxHasTheAppTitleAnIconAndTheMainWindowAsOwner)
{
    struct
    {
        const char* name;
        UINT nType;
        LPCTSTR icon;
    } const cases[] = {
        {"no icon named", MB_OK, IDI_EXCLAMATION},
        {"icon named", MB_OK | MB_ICONINFORMATION, IDI_INFORMATION},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BoxSeen seen;
        CRecordingApp app;
        CTestDialog dlg;
        int nResult = 0;
        HWND hMain = nullptr;
        dlg.m_onInit = [&](CTestDialog& d) {
            hMain = d.m_hWnd;
            // Found by its caption, the application's title.
            RunWhenDialogShows(L"framework_test", [&](HWND hBox) {
                seen.bFound = true;
                seen.hOwner = ::GetWindow(hBox, GW_OWNER);
                ::EnumChildWindows(hBox, &ReadBoxChild, reinterpret_cast<LPARAM>(&seen));
                ::PostMessage(hBox, WM_COMMAND, IDOK, 0);
            });
            nResult = AfxMessageBox("first line\r\nsecond line", c.nType);
            d.PostMessage(WM_COMMAND, IDCANCEL);
        };
        app.m_onInit = [&](CRecordingApp& a) {
            a.m_pMainWnd = &dlg;
            dlg.DoModal();
        };

        AfxWinMain(::GetModuleHandle(nullptr), nullptr, const_cast<LPTSTR>(""), SW_SHOWNORMAL);

        CancelPendingRuns();
        ASSERT_TRUE(seen.bFound);
        EXPECT_EQ(IDOK, nResult);
        EXPECT_EQ("first line\r\nsecond line", seen.text);
        EXPECT_EQ(::LoadIcon(nullptr, c.icon), seen.hIcon);
        EXPECT_EQ(hMain, seen.hOwner);
    }
}

} // namespace
