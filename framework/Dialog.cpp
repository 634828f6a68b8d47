#include "Dialog.h"

#include "DataExchange.h"
#include "WinApp.h"

BEGIN_MESSAGE_MAP(CDialog, CCmdTarget)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    return ::DialogBoxParam(AfxGetResourceHandle(), m_lpszTemplateName, GetOwnerHwnd(m_pParentWnd),
                            &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode)
{
    if (CWnd::OnCmdMsg(nID, nCode))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode);
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

void CDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    // DefDlgProc would re-enter this dialog procedure; what it does with a system command
    // is the window default anyway.
    ::DefWindowProc(m_hWnd, WM_SYSCOMMAND, nID, lParam);
}

void CDialog::OnPaint()
{
    ::DefWindowProc(m_hWnd, WM_PAINT, 0, 0);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        ::SetWindowLongPtr(hWnd, DWLP_USER, lParam);
    CDialog* pDlg = reinterpret_cast<CDialog*>(::GetWindowLongPtr(hWnd, DWLP_USER));
    if (pDlg == nullptr)
        return FALSE; // messages that come before WM_INITDIALOG, such as WM_SETFONT

    // An exception must not unwind through the system's frames: it ends the dialog instead.
    try
    {
        switch (message)
        {
        case WM_INITDIALOG:
            pDlg->m_hWnd = hWnd;
            return pDlg->OnInitDialog();
        case WM_NCDESTROY:
            pDlg->m_hWnd = nullptr;
            return FALSE;
        default:
            break;
        }
        LRESULT lResult = 0;
        if (!pDlg->OnWndMsg(message, wParam, lParam, &lResult))
            return FALSE;
        if (message == WM_QUERYDRAGICON)
            return lResult; // one of the messages whose result is the procedure's own
        ::SetWindowLongPtr(hWnd, DWLP_MSGRESULT, lResult);
        return TRUE;
    }
    catch (...)
    {
        ::EndDialog(hWnd, -1);
        return TRUE;
    }
}
