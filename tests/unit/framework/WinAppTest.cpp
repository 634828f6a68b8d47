#include "tests/unit/framework/TestDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CRecordingApp : public CWinApp
{
public:
    explicit CRecordingApp(LPCTSTR lpszAppName = NULL, BOOL bInitResult = FALSE)
        : CWinApp(lpszAppName)
        , m_bInitResult(bInitResult)
    {
    }

    BOOL InitInstance() override
    {
        m_calls.push_back(std::string("init ") + (m_pszAppName != NULL ? m_pszAppName : "(null)"));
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
        {NULL, FALSE, "framework_test"},
        {NULL, TRUE, "framework_test"},
        {"Given", FALSE, "Given"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        CRecordingApp app(c.name, c.bInitResult);
        EXPECT_EQ(&app, AfxGetApp());

        EXPECT_EQ(7, AfxWinMain(::GetModuleHandle(NULL), NULL, const_cast<LPTSTR>(""), SW_SHOWNORMAL));

        const std::vector<std::string> expected = {std::string("init ") + c.title, "exit"};
        EXPECT_EQ(expected, app.m_calls);
        EXPECT_EQ(::GetModuleHandle(NULL), app.m_hInstance);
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
        ::GetModuleFileNameW(NULL, self, MAX_PATH);
        ::GetTempPathW(MAX_PATH, folder);
        m_path = std::wstring(folder) + name;
        if (::CopyFileW(self, m_path.c_str(), FALSE))
            m_hModule = ::LoadLibraryExW(m_path.c_str(), NULL, DONT_RESOLVE_DLL_REFERENCES);
    }
    ~JapaneseNamedModule()
    {
        if (m_hModule != NULL)
            ::FreeLibrary(m_hModule);
        ::DeleteFileW(m_path.c_str());
    }
    std::wstring m_path;
    HMODULE m_hModule = NULL;
};

TEST(WinApp, TitleOfAJapaneseFileNameKeepsItsTrailBytes)
{
    // 表 and ソ end in 0x5C in code page 932, the byte of a path separator.
    JapaneseNamedModule module(L"\x8868\x793a\x30bd.exe");
    ASSERT_NE(nullptr, module.m_hModule);
    CRecordingApp app;

    AfxWinMain(module.m_hModule, NULL, const_cast<LPTSTR>(""), SW_SHOWNORMAL);

    const std::vector<std::string> expected = {"init \x95\x5c\x8e\xa6\x83\x5c", "exit"};
    EXPECT_EQ(expected, app.m_calls);
}

// What a message box showed, read from inside its own modal loop.
struct BoxSeen
{
    bool bFound = false;
    std::string caption;
    std::string text;
    HICON hIcon = NULL;
    HWND hOwner = NULL;
};

BoxSeen g_seen;
HWND g_hNotTheBox = NULL;

BOOL CALLBACK ReadBoxChild(HWND hChild, LPARAM)
{
    char text[256] = "";
    ::GetWindowText(hChild, text, sizeof text);
    if ((::GetWindowLong(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        g_seen.hIcon = reinterpret_cast<HICON>(::SendMessage(hChild, STM_GETICON, 0, 0));
    else if (std::string(text).find("line") != std::string::npos)
        g_seen.text = text;
    return TRUE;
}

BOOL CALLBACK FindBox(HWND hWnd, LPARAM)
{
    char className[32] = "";
    ::GetClassName(hWnd, className, sizeof className);
    if (hWnd == g_hNotTheBox || std::string(className) != "#32770" || !::IsWindowVisible(hWnd))
        return TRUE;
    g_seen.bFound = true;
    char caption[256] = "";
    ::GetWindowText(hWnd, caption, sizeof caption);
    g_seen.caption = caption;
    g_seen.hOwner = ::GetWindow(hWnd, GW_OWNER);
    ::EnumChildWindows(hWnd, &ReadBoxChild, 0);
    ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK WatchForBox(HWND, UINT, UINT_PTR nIDEvent, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindBox, 0);
    if (g_seen.bFound)
        ::KillTimer(NULL, nIDEvent);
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
        g_seen = BoxSeen();
        CRecordingApp app;
        CTestDialog dlg;
        int nResult = 0;
        dlg.m_onInit = [&](CTestDialog& d) {
            g_hNotTheBox = d.m_hWnd;
            ::SetTimer(NULL, 0, 10, &WatchForBox);
            nResult = AfxMessageBox("first line\r\nsecond line", c.nType);
            d.PostMessage(WM_COMMAND, IDCANCEL);
        };
        app.m_onInit = [&](CRecordingApp& a) {
            a.m_pMainWnd = &dlg;
            dlg.DoModal();
        };

        AfxWinMain(::GetModuleHandle(NULL), NULL, const_cast<LPTSTR>(""), SW_SHOWNORMAL);

        ASSERT_TRUE(g_seen.bFound);
        EXPECT_EQ(IDOK, nResult);
        EXPECT_EQ("framework_test", g_seen.caption);
        EXPECT_EQ("first line\r\nsecond line", g_seen.text);
        EXPECT_EQ(::LoadIcon(NULL, c.icon), g_seen.hIcon);
        EXPECT_EQ(g_hNotTheBox, g_seen.hOwner);
    }
}

} // namespace
