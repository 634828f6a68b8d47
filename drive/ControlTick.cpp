#include "ui/MultiControlDlg.h"

#include "drive/DriveMapping.h"
#include "joypad/JoyPad.h"
#include "transmitter/TransmitterSet.h"

#include <string>

int g_tickBusy = 0;

namespace {
void CarryOut(CTransmitter& transmitter, const BandPlan& plan)
{
    for (int i = 0; i < plan.nSteps; ++i)
    {
        const BandSend& step = plan.steps[i];
        if (step.kind == BandSend::SET_BOOST)
            transmitter.SetBoost(step.nValue != 0);
        else
            transmitter.SendCommand(static_cast<DriveCommand>(step.nValue));
    }
}

// One tick past the busy test; returning from it ends the tick.
void RunTick(CJoyPad& joyPad, CTransmitterSet& transmitters, CListCtrl& bandList, CListBox& logList)
{
    joyPad.Acquire(); // recorded only: a device that is not acquired fails the reads below
    if (!joyPad.HasDevice())
        return;
    if (FAILED(joyPad.Poll()))
        return;
    if (FAILED(joyPad.ReadState()))
        return;

    const DIJOYSTATE2& state = joyPad.GetState();
    const DriveInput input = MakeDriveInput(state.lX, state.lY, state.rgbButtons[0], state.rgbButtons[1]);
    if (IsIdle(input))
        return;

    const BandPlan plan = PlanBandSends(input);
    for (int i = BAND_27MHZ; i <= BAND_57MHZ; ++i)
    {
        if (!bandList.GetCheck(i))
            continue;
        CTransmitter* pTransmitter = transmitters.GetTransmitter(static_cast<Band>(i));
        if (pTransmitter != nullptr)
            CarryOut(*pTransmitter, plan);
    }

    const std::string line = FormatLogLine(input);
    // The log draws its changes as one whole repaint after the tick (CListBox::DeferDrawing), which
    // also redraws the rows that Wine's list box leaves when a line above them goes.
    if (logList.GetCount() >= LOG_MAX_LINES)
        logList.DeleteString(0);
    logList.SetCurSel(logList.AddString(line.c_str()));
}
}

void CMultiControlDlg::OnTimer(UINT_PTR /*nIDEvent*/)
{
    if (m_pJoyPad == nullptr || g_tickBusy != 0)
        return;
    g_tickBusy = 1;
    RunTick(*m_pJoyPad, *m_pTransmitterSet, m_bandList, m_logList);
    g_tickBusy = 0;
}
