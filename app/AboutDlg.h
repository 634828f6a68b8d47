#pragma once

#include "framework/Afx.h"

// The About box: icon, version line and OK; it reads nothing back.
class CAboutDlg : public CDialog
{
public:
    CAboutDlg();

protected:
    DECLARE_MESSAGE_MAP()
};
