#include "app/MultiControlApp.h"

#include "ui/MultiControlDlg.h"

BEGIN_MESSAGE_MAP(CMultiControlApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// No name: the framework takes the executable's name as the application title.
CMultiControlApp::CMultiControlApp() : CWinApp(nullptr)
{
}

CMultiControlApp theApp;

BOOL CMultiControlApp::InitInstance()
{
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // "アプリケーション ウィザードで生成されたローカル アプリケーション" in code page 932.
    SetRegistryKey("\x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93 "
                   "\x83\x45\x83\x42\x83\x55\x81\x5b\x83\x68\x82\xc5\x90\xb6\x90\xac\x82\xb3\x82\xea\x82\xbd"
                   "\x83\x8d\x81\x5b\x83\x4a\x83\x8b "
                   "\x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93");

    CMultiControlDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal(); // whatever ended the dialog, the application ends with it
    return FALSE;
}
