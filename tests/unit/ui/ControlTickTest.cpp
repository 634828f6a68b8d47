#include "MainDialogTest.h"

#include "res/resource.h"
#include "tests/support/CallLog.h"
#include "vpad/DirectInput.h"
#include "vpad/VirtualPadControl.h"

namespace {
vpad::PadState Stick(LONG lX, LONG lY, bool bButton0 = false, bool bButton1 = false)
{
    vpad::PadState state;
    state.lX = lX;
    state.lY = lY;
    state.buttons[0] = bButton0;
    state.buttons[1] = bButton1;
    return state;
}

void Tick(HWND hDlg, UINT_PTR nIDEvent = TICK_TIMER_ID)
{
    ::SendMessage(hDlg, WM_TIMER, nIDEvent, 0);
}

}

// The ticks in these tests are sent by hand; the dialog's own timer is stopped first.
class ControlTickTest : public MainDialogTest
{
protected:
    void RunTicks(const std::function<void(HWND)>& body)
    {
        RunDialog([&](HWND hDlg) {
            ASSERT_TRUE(::KillTimer(hDlg, TICK_TIMER_ID)) << "the dialog starts its tick timer";
            body(hDlg);
        });
    }
};

struct SendCase
{
    const char* name;
    std::vector<FakeZantry::Open> opens;
    std::vector<bool> ticks;
    vpad::PadState state;
    std::vector<std::string> sends;
    const char* line;
};

TEST_F(ControlTickTest, ServesTickedInstalledRowsInBandOrderAndLogsTheInput)
{
    const std::vector<FakeZantry::Open> noBand45 = {FakeZantry::Transmitter(101, 27), FakeZantry::Transmitter(102, 35),
                                                    FakeZantry::Transmitter(104, 57)};
    const SendCase cases[] = {
        {"rows 0 and 2, forward-left with boost",
         FourBands(),
         {true, false, true, false},
         Stick(-600, -600, true),
         {"TxBoost(h=101,1)", "TxCommand(h=101,4,0)", "TxBoost(h=103,1)", "TxCommand(h=103,4,0)"},
         "LF[Boost]"},
        {"all rows, stop held with the stick deflected",
         FourBands(),
         {true, true, true, true},
         Stick(700, 900, false, true),
         {"TxCommand(h=101,9,0)", "TxCommand(h=102,9,0)", "TxCommand(h=103,9,0)", "TxCommand(h=104,9,0)"},
         "RB[Stop]"},
        {"row 3, steering without boost",
         FourBands(),
         {false, false, false, true},
         Stick(0, 1000),
         {"TxBoost(h=104,0)", "TxCommand(h=104,1,0)"},
         "B"},
        {"no row ticked", FourBands(), {false, false, false, false}, Stick(-1000, 0), {}, "L"},
        {"a ticked Not Installed row is skipped",
         noBand45,
         {true, false, true, true},
         Stick(0, 0, true),
         {"TxBoost(h=101,1)", "TxBoost(h=104,1)"},
         "[Boost]"},
    };
    for (const SendCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetDoubles();
        FakeZantry::AddOpens(c.opens);
        RunTicks([&](HWND hDlg) {
            SetRowTicks(hDlg, c.ticks);
            vpad::SetState(c.state);
            const size_t nFirst = CallCount();
            Tick(hDlg);
            EXPECT_EQ(c.sends, CallsFrom(nFirst));
            EXPECT_EQ(std::vector<std::string>{c.line}, LogLines(hDlg));
            EXPECT_EQ(0, LogSelection(hDlg));
            EXPECT_EQ(0, g_tickBusy);
        });
    }
}

TEST_F(ControlTickTest, IdleStickSendsNothingWritesNothingAndKeepsTheSelection)
{
    FakeZantry::AddOpens(FourBands());
    RunTicks([&](HWND hDlg) {
        AddLogLines(hDlg, 3);
        ::SendDlgItemMessage(hDlg, IDC_LOG_LIST, LB_SETCURSEL, 1, 0);
        vpad::SetState(Stick(500, -500)); // on the threshold is still centre
        const size_t nFirst = CallCount();
        Tick(hDlg);
        EXPECT_EQ(std::vector<std::string>{}, CallsFrom(nFirst));
        EXPECT_EQ(3u, LogLines(hDlg).size());
        EXPECT_EQ(1, LogSelection(hDlg));
    });
}

TEST_F(ControlTickTest, EveryTimerIdRunsATick)
{
    FakeZantry::AddOpens(FourBands());
    RunTicks([&](HWND hDlg) {
        vpad::SetState(Stick(0, -800));
        for (UINT_PTR nIDEvent : {UINT_PTR(0), UINT_PTR(2), UINT_PTR(0xBEEF)})
        {
            SCOPED_TRACE(nIDEvent);
            const size_t nFirst = CallCount();
            Tick(hDlg, nIDEvent);
            EXPECT_EQ(8u, CallsFrom(nFirst).size());
        }
        EXPECT_EQ(3u, LogLines(hDlg).size());
    });
}

TEST_F(ControlTickTest, LogKeepsAtMostThirtyLinesDroppingTheOldest)
{
    struct Case
    {
        int nBefore;
        int nAfter;
        const char* first;
    };
    const Case cases[] = {{0, 1, "F"}, {29, 30, "old0"}, {30, 30, "old1"}, {31, 31, "old1"}};
    FakeZantry::AddOpens(FourBands());
    RunTicks([&](HWND hDlg) {
        vpad::SetState(Stick(0, -800));
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.nBefore);
            ::SendDlgItemMessage(hDlg, IDC_LOG_LIST, LB_RESETCONTENT, 0, 0);
            AddLogLines(hDlg, c.nBefore);
            Tick(hDlg);
            const std::vector<std::string> lines = LogLines(hDlg);
            ASSERT_EQ(static_cast<size_t>(c.nAfter), lines.size());
            EXPECT_EQ(c.first, lines.front());
            EXPECT_EQ("F", lines.back());
            EXPECT_EQ(c.nAfter - 1, LogSelection(hDlg));
        }
    });
}

TEST_F(ControlTickTest, FailedReadSendsAndLogsNothingAndTheNextGoodTickResumes)
{
    struct Case
    {
        const char* name;
        std::function<void()> fail;
        std::string failedCall; // how the controller's journal shows the failure
    };
    HWND hOther = nullptr;
    const Case cases[] = {
        {"Poll fails", [] { vpad::InjectFault(vpad::FaultPoint::Poll, DIERR_INPUTLOST); }, "pad0.Poll -> 0x8"},
        {"GetDeviceState fails", [] { vpad::InjectFault(vpad::FaultPoint::GetDeviceState, DIERR_INPUTLOST); },
         "pad0.GetDeviceState size=272 -> 0x8"},
        {"Acquire fails: another window is in the foreground", [&] { ::SetForegroundWindow(hOther); },
         "pad0.Acquire -> 0x8"},
    };
    FakeZantry::AddOpens(FourBands());
    RunTicks([&](HWND hDlg) {
        hOther = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ::SetForegroundWindow(hDlg);
            vpad::Reset();
            vpad::SetState(Stick(-900, 0, true));
            c.fail();
            const size_t nFirst = CallCount();
            Tick(hDlg);
            EXPECT_EQ(1u, CountCallsStartingWith(vpad::RecordedCalls(), c.failedCall));
            EXPECT_EQ(std::vector<std::string>{}, CallsFrom(nFirst));
            EXPECT_EQ(std::vector<std::string>{}, LogLines(hDlg));
            EXPECT_EQ(0, g_tickBusy);

            vpad::Reset();
            vpad::SetState(Stick(-900, 0, true));
            ::SetForegroundWindow(hDlg);
            Tick(hDlg);
            EXPECT_EQ(8u, CallsFrom(nFirst).size()) << "the next tick drives the models again";
            ::SendDlgItemMessage(hDlg, IDC_LOG_LIST, LB_RESETCONTENT, 0, 0);
        }
        ::DestroyWindow(hOther);
    });
}

TEST_F(ControlTickTest, TickEnteredWhileOneRunsReturnsAndLeavesTheFlagToIt)
{
    FakeZantry::AddOpens(FourBands());
    RunTicks([&](HWND hDlg) {
        vpad::SetState(Stick(0, -800));
        g_tickBusy = 1; // as if a call of the running tick had dispatched this WM_TIMER
        const size_t nFirst = CallCount();
        const size_t nFirstPad = vpad::RecordedCalls().size();
        Tick(hDlg);
        EXPECT_EQ(1, g_tickBusy);
        EXPECT_EQ(nFirstPad, vpad::RecordedCalls().size()) << "the controller is not touched";
        EXPECT_EQ(std::vector<std::string>{}, CallsFrom(nFirst));
        EXPECT_EQ(std::vector<std::string>{}, LogLines(hDlg));

        g_tickBusy = 0;
        Tick(hDlg);
        EXPECT_EQ(0, g_tickBusy);
        EXPECT_EQ(1u, LogLines(hDlg).size());
    });
}
