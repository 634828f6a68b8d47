#pragma once

#include <windows.h>

#include "MessageMap.h"
#include "Wnd.h"

class CDataExchange;

// A modal dialog run by the system's dialog manager, so Enter, Esc, Alt+F4 and the close box
// arrive as IDOK and IDCANCEL exactly as in any Windows dialog. The dialog manager owns the
// window from WM_INITDIALOG until the dialog ends; m_hWnd is null outside that time.
class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // The dialog's result, or -1 when the dialog cannot be created or a handler failed.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();

    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int nResult);

    // Unmapped commands of a dialog go on to the application's map.
    BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    // Default processing, for derived handlers to fall back on.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    LPCTSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;
};
