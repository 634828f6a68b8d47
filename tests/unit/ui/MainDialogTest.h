#pragma once

#include "tests/doubles/zantry/FakeZantry.h"
#include "ui/MultiControlDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Four transmitters, one per band, opened in band order with handles 101..104.
std::vector<FakeZantry::Open> FourBands();

// The library calls made from call number nFirst on, and how many were made so far.
std::vector<std::string> CallsFrom(size_t nFirst);
size_t CallCount();

// What the dialog's controls show, and what a user does to them.

std::vector<std::string> LogLines(HWND hDlg);
int LogSelection(HWND hDlg);
void AddLogLines(HWND hDlg, int nCount);
std::vector<bool> RowTicks(HWND hDlg);
void SetRowTicks(HWND hDlg, const std::vector<bool>& ticks);
std::string RowText(HWND hDlg, int nRow, int nColumn);
int RowCount(HWND hDlg);
std::string JoyName(HWND hDlg);
void ClickRescan(HWND hDlg);

// Runs the real main dialog over the recording library fake and the virtual controller
// (one controller, stick centred, unless a test says otherwise).
class MainDialogTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The body runs inside the dialog's modal loop. Unless bClose is false or the body ended
    // the dialog, it is then closed with IDCANCEL. Gives what DoModal gave.
    INT_PTR RunDialog(const std::function<void(HWND hDlg)>& body, bool bClose = true);
    // No transmitter scripted, one centred controller, no tick running.
    static void ResetDoubles();
};
