#pragma once

#include "framework/Afx.h"
#include "tests/unit/framework/TestResource.h"

#include <functional>
#include <string>
#include <vector>

// A dialog on the test template whose opening steps the test gives. It records the direction
// of every data exchange and binds the list view and the list box.
class CTestDialog : public CDialog
{
public:
    CTestDialog(UINT nIDTemplate = IDD_TEST) : CDialog(nIDTemplate) { ::InitCommonControls(); }

    // The result of a dialog that nothing ended within the test's time.
    static const INT_PTR kTimedOut = -2;

    BOOL OnInitDialog() override
    {
        // A timer procedure, so that the watchdog does not pass through the message map.
        ::SetTimer(m_hWnd, kWatchdogTimer, 5000, &EndTimedOut);
        const BOOL bFocus = CDialog::OnInitDialog();
        if (m_onInit)
            m_onInit(*this);
        return bFocus;
    }

    HWND Child(int nID) const { return ::GetDlgItem(m_hWnd, nID); }

    std::function<void(CTestDialog&)> m_onInit;
    std::vector<BOOL> m_exchanges;
    std::vector<std::string> m_calls;
    CListCtrl m_list;
    CListBox m_log;

protected:
    static const UINT_PTR kWatchdogTimer = 0x7e57;

    static void CALLBACK EndTimedOut(HWND hWnd, UINT, UINT_PTR, DWORD) { ::EndDialog(hWnd, kTimedOut); }

    void DoDataExchange(CDataExchange* pDX) override
    {
        m_exchanges.push_back(pDX->m_bSaveAndValidate);
        DDX_Control(pDX, IDC_TEST_LIST, m_list);
        DDX_Control(pDX, IDC_TEST_LOG, m_log);
    }
};
