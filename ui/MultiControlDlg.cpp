#include "ui/MultiControlDlg.h"

#include "app/AboutDlg.h"
#include "joypad/JoyPad.h"
#include "res/resource.h"
#include "transmitter/TransmitterSet.h"

CMultiControlDlg::CMultiControlDlg(CWnd* pParent) : CDialog(IDD_MAIN, pParent)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

void CMultiControlDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BAND_LIST, m_bandList);
    DDX_Control(pDX, IDC_JOY_NAME, m_joyNameEdit);
    DDX_Control(pDX, IDC_LOG_LIST, m_logList);
}

BEGIN_MESSAGE_MAP(CMultiControlDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDOK, &CMultiControlDlg::OnBnClickedOk)
    ON_BN_CLICKED(IDCANCEL, &CMultiControlDlg::OnBnClickedCancel)
    ON_BN_CLICKED(IDC_RESCAN, &CMultiControlDlg::OnRescan)
END_MESSAGE_MAP()

BOOL CMultiControlDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Each tick changes the log three times; drawn at once under Wine, that is most of the tick.
    m_logList.DeferDrawing();

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr)
    {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty())
        {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_listHelper.Attach(&m_bandList);
    m_listHelper.m_pList->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const int nCharWidth = m_listHelper.m_tm.tmAveCharWidth;
    m_listHelper.InsertColumn(0, "Freq", 12 * nCharWidth);
    m_listHelper.InsertColumn(1, "Status", 30 * nCharWidth);

    m_pTransmitterSet = nullptr;
    m_pJoyPad = nullptr;
    OnRescan();

    // Started after the first rescan, so no tick runs during its message box.
    m_nTimerId = SetTimer(TICK_TIMER_ID, TICK_PERIOD_MS, nullptr);
    return TRUE;
}

void CMultiControlDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    }
    else
    {
        CDialog::OnSysCommand(nID, lParam);
    }
}

POINT CMultiControlDlg::IconPosition(const RECT& rcClient, int cxIcon, int cyIcon)
{
    const int nWidth = rcClient.right - rcClient.left;
    const int nHeight = rcClient.bottom - rcClient.top;
    POINT pt;
    pt.x = (nWidth - cxIcon + 1) / 2;
    pt.y = (nHeight - cyIcon + 1) / 2;
    return pt;
}

void CMultiControlDlg::OnPaint()
{
    if (IsIconic())
    {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

        RECT rcClient;
        GetClientRect(&rcClient);
        const POINT pt = IconPosition(rcClient, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
        dc.DrawIcon(pt.x, pt.y, m_hIcon);
    }
    else
    {
        CDialog::OnPaint();
    }
}

HCURSOR CMultiControlDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CMultiControlDlg::ReleaseDevices()
{
    delete m_pTransmitterSet; // closes every transmitter handle
    m_pTransmitterSet = nullptr;
    delete m_pJoyPad;
    m_pJoyPad = nullptr;
}

void CMultiControlDlg::OnBnClickedOk()
{
    ReleaseDevices();
    OnOK();
}

void CMultiControlDlg::OnBnClickedCancel()
{
    ReleaseDevices();
    OnCancel();
}
