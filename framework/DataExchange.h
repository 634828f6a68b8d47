#pragma once

#include <windows.h>

class CWnd;

// One run of a dialog's data exchange: into the controls, or (saving) out of them.
class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Makes rControl a view of the dialog's child nIDC. The control stays the dialog's: the view
// never destroys it.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
