#pragma once

#include "framework/Afx.h"

// The application: runs the main dialog as its main window and ends when it closes.
class CMultiControlApp : public CWinApp
{
public:
    CMultiControlApp();

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CMultiControlApp theApp;
