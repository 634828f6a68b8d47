#pragma once

#include "framework/Afx.h"
#include "ui/ReportListHelper.h"

class CTransmitterSet;
class CJoyPad;

const UINT_PTR TICK_TIMER_ID = 1;
const UINT TICK_PERIOD_MS = 100;
const int LOG_MAX_LINES = 30;

// 1 while a control tick runs, so that a tick is never entered twice.
extern int g_tickBusy;

// The main window: band list, controller name, input log and the rescan button.
class CMultiControlDlg : public CDialog
{
public:
    CMultiControlDlg(CWnd* pParent = nullptr);

    // Where the icon goes in a minimised window: centred, rounding toward zero.
    static POINT IconPosition(const RECT& rcClient, int cxIcon, int cyIcon);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnBnClickedOk();
    afx_msg void OnBnClickedCancel();
    afx_msg void OnRescan();
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseDevices();

    CTransmitterSet* m_pTransmitterSet; // owned
    CReportListHelper m_listHelper;
    UINT_PTR m_nTimerId;
    CJoyPad* m_pJoyPad; // owned
    HICON m_hIcon;      // shared icon, never destroyed
    CListCtrl m_bandList;
    CEdit m_joyNameEdit;
    CListBox m_logList;
};
