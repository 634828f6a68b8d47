#include "MainDialogTest.h"

#include "res/resource.h"
#include "tests/support/CallLog.h"
#include "tests/support/DialogWait.h"
#include "tests/support/ModalLoop.h"
#include "vpad/DirectInput.h"
#include "vpad/VirtualPadControl.h"

#include <algorithm>

namespace {
const std::vector<std::string> kBandLabels = {"27 MHz", "35 MHz", "45 MHz", "57 MHz"};

std::vector<std::string> Column(HWND hDlg, int nColumn)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i)
        texts.push_back(RowText(hDlg, i, nColumn));
    return texts;
}

// The executable's file name without folder and extension: the application's title.
std::wstring ExecutableTitle()
{
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}
}

using DeviceRescanTest = MainDialogTest;

TEST_F(DeviceRescanTest, FirstRescanOpensWithoutClosingAndFillsTheViews)
{
    FakeZantry::AddOpens(
        {FakeZantry::Transmitter(101, 57), FakeZantry::Transmitter(102, 27), FakeZantry::Transmitter(103, 35)});
    RunDialog([&](HWND hDlg) {
        EXPECT_EQ((std::vector<std::string>{"TxOpen(ctx=0,flags=0)", "TxGetInfo(h=101,196)", "TxOpen(ctx=0,flags=0)",
                                            "TxGetInfo(h=102,196)", "TxOpen(ctx=0,flags=0)", "TxGetInfo(h=103,196)",
                                            "TxOpen(ctx=0,flags=0)"}),
                  CallsFrom(0))
            << "nothing to close on the first run; the fourth open finds no transmitter";
        EXPECT_EQ(kBandLabels, Column(hDlg, 0));
        EXPECT_EQ((std::vector<std::string>{"Installed", "Installed", "Not Installed", "Installed"}), Column(hDlg, 1));
        EXPECT_EQ((std::vector<bool>{true, true, false, true}), RowTicks(hDlg));
        EXPECT_EQ(std::vector<std::string>{}, LogLines(hDlg));
        EXPECT_EQ("Virtual Pad 1", JoyName(hDlg));
    });
}

TEST_F(DeviceRescanTest, SecondRescanClosesEverythingLastFirstThenRebuildsTheViews)
{
    // Channel 3 gets a unit reporting an unknown band: it holds a handle but fills no slot.
    FakeZantry::AddOpens({FakeZantry::Transmitter(101, 57), FakeZantry::Transmitter(102, 27),
                          FakeZantry::Transmitter(103, 35), FakeZantry::Transmitter(104, 99)});
    RunDialog([&](HWND hDlg) {
        ASSERT_EQ((std::vector<bool>{true, true, false, true}), RowTicks(hDlg));
        SetRowTicks(hDlg, {false, true, true, true}); // untick an installed band, tick a missing one
        AddLogLines(hDlg, 2);
        const int nLiveObjects = vpad::LiveObjects();
        FakeZantry::AddOpens(
            {FakeZantry::Transmitter(201, 27), FakeZantry::Transmitter(202, 35), FakeZantry::Transmitter(203, 57)});
        const size_t nFirst = CallCount();

        ClickRescan(hDlg);

        const std::vector<std::string> calls = CallsFrom(nFirst);
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(
            (std::vector<std::string>{"TxClose(h=104,0)", "TxClose(h=103,0)", "TxClose(h=102,0)", "TxClose(h=101,0)"}),
            std::vector<std::string>(calls.begin(), calls.begin() + 4));
        EXPECT_EQ("TxOpen(ctx=0,flags=0)", calls[4]);
        EXPECT_EQ(4, std::count(calls.begin(), calls.end(), "TxOpen(ctx=0,flags=0)"));
        EXPECT_EQ(4, RowCount(hDlg));
        EXPECT_EQ(kBandLabels, Column(hDlg, 0));
        EXPECT_EQ((std::vector<std::string>{"Installed", "Installed", "Not Installed", "Installed"}), Column(hDlg, 1));
        EXPECT_EQ((std::vector<bool>{true, true, false, true}), RowTicks(hDlg)) << "exactly the bands found";
        EXPECT_EQ(std::vector<std::string>{}, LogLines(hDlg));
        EXPECT_EQ("Virtual Pad 1", JoyName(hDlg));
        EXPECT_EQ(nLiveObjects, vpad::LiveObjects()) << "the old reader was released";
    });
}

TEST_F(DeviceRescanTest, ShowsTheFirstControllerOrNone)
{
    struct Case
    {
        const char* name;
        std::vector<vpad::Controller> controllers;
        std::string shown;
    };
    std::vector<vpad::Controller> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back({"Pad " + std::to_string(i), vpad::DefaultController(i).guidProduct});
    const Case cases[] = {
        {"two controllers",
         {{"First Pad", vpad::DefaultController(0).guidProduct},
          {"Second Pad", vpad::DefaultController(1).guidProduct}},
         "First Pad"},
        {"sixteen controllers, more than the list holds", sixteen, "Pad 0"},
        {"a name longer than its field",
         {{std::string(300, 'n'), vpad::DefaultController(0).guidProduct}},
         std::string(259, 'n')},
        {"no controller", {}, "[ no Joy device enabled ]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetDoubles();
        FakeZantry::AddOpens(FourBands());
        vpad::SetControllers(c.controllers);
        RunDialog([&](HWND hDlg) {
            EXPECT_EQ(c.shown, JoyName(hDlg));
            EXPECT_EQ(std::vector<bool>(4, true), RowTicks(hDlg)) << "the controller changes nothing in the bands";
            EXPECT_EQ(nullptr, FindThreadDialog(ExecutableTitle())) << "no message box";
        });
    }
}

TEST_F(DeviceRescanTest, ControllerThatFailsToOpenShowsTheMessageAndDrivesNothingMeanwhile)
{
    // The stick is held while the box is open, whose loop runs the dialog's ticks. Without a
    // cooperative level the device acquires in the background; without a range it reports raw
    // values: either way the failed controller must not reach the models.
    const vpad::FaultPoint faults[] = {vpad::FaultPoint::CreateDevice, vpad::FaultPoint::SetDataFormat,
                                       vpad::FaultPoint::SetCooperativeLevel, vpad::FaultPoint::SetProperty};
    for (vpad::FaultPoint fault : faults)
    {
        SCOPED_TRACE(vpad::FaultPointName(fault));
        ResetDoubles();
        FakeZantry::AddOpens(FourBands());
        RunDialog([&](HWND hDlg) {
            ASSERT_EQ("Virtual Pad 1", JoyName(hDlg));
            FakeZantry::AddOpens(FourBands());
            vpad::InjectFault(fault, DIERR_UNSUPPORTED);
            vpad::PadState held;
            held.lX = 800;
            vpad::SetState(held);
            bool bBoxSeen = false;
            size_t nCallsAtBox = 0;
            const size_t nReadsBefore = CountCallsStartingWith(vpad::RecordedCalls(), "pad0.GetDeviceState");
            RunWhenDialogShows(
                ExecutableTitle(),
                [&](HWND hBox) {
                    bBoxSeen = true;
                    EXPECT_EQ(L"Joy Initialyze Error\r\nmaybe Joy device is not active currentry",
                              WindowTextW(::GetDlgItem(hBox, 0xFFFF)));
                    EXPECT_NE(nullptr, ::GetDlgItem(hBox, IDOK));
                    EXPECT_EQ(nullptr, ::GetDlgItem(hBox, IDCANCEL));
                    EXPECT_FALSE(::IsWindowEnabled(hDlg));
                    nCallsAtBox = CallCount();
                    EXPECT_EQ(nReadsBefore, CountCallsStartingWith(vpad::RecordedCalls(), "pad0.GetDeviceState"))
                        << "the failed controller is not read";
                    EXPECT_EQ(std::vector<std::string>{}, LogLines(hDlg));
                    ::SendMessage(hBox, WM_COMMAND, IDOK, 0);
                },
                450);
            const size_t nFirst = CallCount();

            ClickRescan(hDlg);

            EXPECT_TRUE(bBoxSeen);
            EXPECT_EQ(nFirst + 12, nCallsAtBox) << "four closes, four opens with their infos, no send";
            EXPECT_EQ("[ no Joy device enabled ]", JoyName(hDlg));
            EXPECT_EQ(std::vector<bool>(4, true), RowTicks(hDlg));
            ::SendMessage(hDlg, WM_TIMER, TICK_TIMER_ID, 0);
            EXPECT_EQ(nFirst + 12, CallCount()) << "without a reader the ticks send nothing";
            EXPECT_EQ(std::vector<std::string>{}, LogLines(hDlg));
        });
    }
}

TEST_F(DeviceRescanTest, MessageOfTheFirstRescanComesBeforeAnyTick)
{
    FakeZantry::AddOpens(FourBands());
    vpad::InjectFault(vpad::FaultPoint::CreateDevice, DIERR_DEVICENOTREG);
    bool bBoxSeen = false;
    RunWhenDialogShows(ExecutableTitle(), [&](HWND hBox) {
        bBoxSeen = true;
        EXPECT_FALSE(::KillTimer(::GetWindow(hBox, GW_OWNER), TICK_TIMER_ID)) << "the tick timer is not started yet";
        ::SendMessage(hBox, WM_COMMAND, IDOK, 0);
    });
    RunDialog([&](HWND hDlg) {
        EXPECT_TRUE(bBoxSeen);
        EXPECT_EQ("[ no Joy device enabled ]", JoyName(hDlg));
    });
}
