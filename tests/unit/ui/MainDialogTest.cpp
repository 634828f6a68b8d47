#include "MainDialogTest.h"

#include "res/resource.h"
#include "tests/support/CallLog.h"
#include "tests/support/ModalLoop.h"
#include "vpad/VirtualPadControl.h"

#include <commctrl.h>

std::vector<FakeZantry::Open> FourBands()
{
    return {FakeZantry::Transmitter(101, 27), FakeZantry::Transmitter(102, 35), FakeZantry::Transmitter(103, 45),
            FakeZantry::Transmitter(104, 57)};
}

void MainDialogTest::ResetDoubles()
{
    FakeZantry::Reset();
    vpad::Reset();
    g_tickBusy = 0;
}

void MainDialogTest::SetUp()
{
    ResetDoubles();
}

void MainDialogTest::TearDown()
{
    CancelPendingRuns();
    g_tickBusy = 0;
}

INT_PTR MainDialogTest::RunDialog(const std::function<void(HWND)>& body, bool bClose)
{
    CMultiControlDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;
    RunInModalLoop([&] {
        HWND hDlg = dlg.m_hWnd;
        body(hDlg);
        if (bClose && ::IsWindow(hDlg) && ::IsWindowVisible(hDlg))
            ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    const INT_PTR nResult = dlg.DoModal();
    AfxGetApp()->m_pMainWnd = nullptr;
    CancelPendingRuns();
    return nResult;
}

std::vector<std::string> CallsFrom(size_t nFirst)
{
    return CallsSince(FakeZantry::Calls(), nFirst);
}

size_t CallCount()
{
    return FakeZantry::Calls().size();
}

std::vector<std::string> LogLines(HWND hDlg)
{
    HWND hLog = ::GetDlgItem(hDlg, IDC_LOG_LIST);
    std::vector<std::string> lines;
    const int nCount = static_cast<int>(::SendMessageA(hLog, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
    {
        char text[256] = "";
        ::SendMessageA(hLog, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

int LogSelection(HWND hDlg)
{
    return static_cast<int>(::SendDlgItemMessageA(hDlg, IDC_LOG_LIST, LB_GETCURSEL, 0, 0));
}

void AddLogLines(HWND hDlg, int nCount)
{
    for (int i = 0; i < nCount; ++i)
    {
        const std::string line = "old" + std::to_string(i);
        ::SendDlgItemMessageA(hDlg, IDC_LOG_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

std::vector<bool> RowTicks(HWND hDlg)
{
    HWND hList = ::GetDlgItem(hDlg, IDC_BAND_LIST);
    std::vector<bool> ticks;
    for (int i = 0; i < RowCount(hDlg); ++i)
        ticks.push_back(ListView_GetCheckState(hList, i) != 0);
    return ticks;
}

void SetRowTicks(HWND hDlg, const std::vector<bool>& ticks)
{
    HWND hList = ::GetDlgItem(hDlg, IDC_BAND_LIST);
    for (size_t i = 0; i < ticks.size(); ++i)
        ListView_SetCheckState(hList, static_cast<int>(i), ticks[i] ? TRUE : FALSE);
}

std::string RowText(HWND hDlg, int nRow, int nColumn)
{
    char text[256] = "";
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ::SendDlgItemMessageA(hDlg, IDC_BAND_LIST, LVM_GETITEMTEXTA, nRow, reinterpret_cast<LPARAM>(&item));
    return text;
}

int RowCount(HWND hDlg)
{
    return static_cast<int>(::SendDlgItemMessageA(hDlg, IDC_BAND_LIST, LVM_GETITEMCOUNT, 0, 0));
}

std::string JoyName(HWND hDlg)
{
    char text[512] = "";
    ::GetDlgItemTextA(hDlg, IDC_JOY_NAME, text, sizeof(text));
    return text;
}

void ClickRescan(HWND hDlg)
{
    ::SendMessage(::GetDlgItem(hDlg, IDC_RESCAN), BM_CLICK, 0, 0);
}
