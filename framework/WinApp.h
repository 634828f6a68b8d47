#pragma once

#include <windows.h>

#include "CmdTarget.h"
#include "MessageMap.h"
#include "String.h"

class CWnd;

// The application: exactly one object of a class derived from this one exists, and the
// framework's entry point drives it.
class CWinApp : public CCmdTarget
{
public:
    // A null name makes the title that of the AFX_IDS_APP_TITLE string, or else the
    // executable's file name without its extension.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The application's windows run modally inside InitInstance; whatever it returns, the
    // entry point then calls ExitInstance and ends with its result.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HICON LoadIcon(UINT nIDResource) const;

    // There is no help file to open.
    afx_msg void OnHelp();

    CWnd* m_pMainWnd;         // not owned
    LPCTSTR m_pszAppName;     // the title, set by the entry point
    LPCTSTR m_pszRegistryKey; // null until SetRegistryKey
    HINSTANCE m_hInstance;

protected:
    // Names the key under the user's software key where a profile would be kept; the
    // framework reads and writes nothing there.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

    DECLARE_MESSAGE_MAP()

private:
    friend int AfxWinMain(HINSTANCE, HINSTANCE, LPTSTR, int);
    void InitAppName();

    CString m_strAppName;
    CString m_strRegistryKey;
};

// The entry point's work: start-up of the one application object, InitInstance, ExitInstance.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// A message box owned by the main window with the application's title as its caption. A type
// that names no icon gets the exclamation icon.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// The dialogs host only window controls, so there is no control container to install.
void AfxEnableControlContainer();
