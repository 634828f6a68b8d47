#include "WinApp.h"

#include "AfxRes.h"
#include "Wnd.h"

#include <string>

namespace {

CWinApp* s_pApp = nullptr;

// The file name of the module without its folder and extension, in the system code page.
CString ModuleBaseName(HINSTANCE hInstance)
{
    // Wide, so that no DBCS trail byte of a Japanese name is taken for a separator.
    std::wstring path(32768, L'\0');
    const DWORD nLength = ::GetModuleFileNameW(hInstance, &path[0], static_cast<DWORD>(path.size()));
    path.resize(nLength);
    const size_t nSlash = path.find_last_of(L"\\/");
    std::wstring name = nSlash == std::wstring::npos ? path : path.substr(nSlash + 1);
    const size_t nDot = name.rfind(L'.');
    if (nDot != std::wstring::npos)
        name.resize(nDot);
    return CString(name.c_str(), static_cast<int>(name.size()));
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pMainWnd(nullptr),
      m_pszAppName(nullptr),
      m_pszRegistryKey(nullptr),
      m_hInstance(nullptr),
      m_strAppName(lpszAppName)
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    if (s_pApp == this)
        s_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

void CWinApp::OnHelp()
{
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = CString(lpszRegistryKey);
    m_pszRegistryKey = m_strRegistryKey;
}

void CWinApp::InitAppName()
{
    if (m_strAppName.IsEmpty() && !m_strAppName.LoadString(AFX_IDS_APP_TITLE))
        m_strAppName = ModuleBaseName(m_hInstance);
    m_pszAppName = m_strAppName;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR, int)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    pApp->m_hInstance = hInstance;
    pApp->InitAppName();
    pApp->InitInstance();
    return pApp->ExitInstance();
}

// Defined here, beside the application class that every program uses, so that the linker
// always takes the entry point from the library.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

CWinApp* AfxGetApp()
{
    return s_pApp;
}

HINSTANCE AfxGetInstanceHandle()
{
    return ::GetModuleHandle(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return ::GetModuleHandle(nullptr);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONEXCLAMATION;
    CWinApp* pApp = AfxGetApp();
    return ::MessageBox(CWnd::GetOwnerHwnd(nullptr), lpszText, pApp != nullptr ? pApp->m_pszAppName : nullptr, nType);
}

void AfxEnableControlContainer()
{
}
