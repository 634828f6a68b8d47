#include "ui/MultiControlDlg.h"

#include "joypad/JoyPad.h"
#include "transmitter/TransmitterSet.h"

namespace {
const LPCTSTR kBandLabels[] = {"27 MHz", "35 MHz", "45 MHz", "57 MHz"};
}

void CMultiControlDlg::OnRescan()
{
    ReleaseDevices();
    // Stored before anything can show a box, so a tick run by the box's loop meets live objects.
    m_pTransmitterSet = new CTransmitterSet;
    m_pJoyPad = new CJoyPad;

    m_bandList.SendMessage(LVM_DELETEALLITEMS, 0, 0);
    m_logList.ResetContent();

    m_pTransmitterSet->OpenAll();
    for (int i = BAND_27MHZ; i <= BAND_57MHZ; ++i)
    {
        const bool bInstalled = m_pTransmitterSet->GetTransmitter(static_cast<Band>(i)) != nullptr;
        LPCTSTR texts[2] = {kBandLabels[i], bInstalled ? "Installed" : "Not Installed"};
        const int nRow = m_listHelper.InsertRow(i, 2, texts);
        m_bandList.SetCheck(nRow, bInstalled);
    }

    m_pJoyPad->Create(AfxGetInstanceHandle());
    m_pJoyPad->EnumJoysticks();
    if (m_pJoyPad->GetDeviceCount() < 1)
    {
        delete m_pJoyPad;
        m_pJoyPad = nullptr;
    }
    else if (!m_pJoyPad->CreateJoyDevice(0, m_hWnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND))
    {
        // Released before the box, whose loop runs ticks: a device whose set-up stopped part way can
        // still acquire in the background and report an axis range never set, which reads as a
        // deflected stick and would drive the models while the error is on screen.
        delete m_pJoyPad;
        m_pJoyPad = nullptr;
        AfxMessageBox("Joy Initialyze Error\r\nmaybe Joy device is not active currentry", MB_OK);
    }

    m_joyNameEdit.SetWindowText(m_pJoyPad != nullptr ? m_pJoyPad->GetProductName(0) : "[ no Joy device enabled ]");
}
