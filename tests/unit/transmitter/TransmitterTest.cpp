#include "transmitter/Transmitter.h"

#include "tests/doubles/zantry/FakeZantry.h"
#include "tests/support/AllZero.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CallList = std::vector<std::string>;
using namespace FakeZantry;

const std::string OPEN = "TxOpen(ctx=0,flags=0)";

bool IsAllZero(const TransmitterInfo& info)
{
    return ::IsAllZero(&info, sizeof(info));
}

class TransmitterTest : public testing::Test
{
protected:
    void SetUp() override { Reset(); }
};

TEST_F(TransmitterTest, OpenReadsTheRecordOfTheHandleItGot)
{
    AddOpen(Transmitter(101, 45));
    CTransmitter transmitter;

    EXPECT_EQ(0, transmitter.Open(0, 0));

    EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)"}), Calls());
    EXPECT_EQ(TRANSMITTER_INFO_SIZE, transmitter.GetInfo().cbSize);
    EXPECT_EQ(45, transmitter.GetInfo().byBand);
}

TEST_F(TransmitterTest, CloseCallsTheLibraryOnlyWhileAHandleIsHeld)
{
    CTransmitter unopened;
    unopened.Close();
    EXPECT_EQ(CallList{}, Calls());

    AddOpen(Transmitter(101, 27));
    SetCloseResult(0x33); // a failed close still gives the handle up
    CTransmitter transmitter;
    transmitter.Open(0, 0);
    transmitter.Close();
    transmitter.Close();

    EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)", "TxClose(h=101,0)"}), Calls());
}

TEST_F(TransmitterTest, DestructionClosesTheHandle)
{
    AddOpen(Transmitter(101, 27));
    {
        CTransmitter transmitter;
        transmitter.Open(0, 0);
    }
    {
        CTransmitter unopened;
    }

    EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)", "TxClose(h=101,0)"}), Calls());
}

TEST_F(TransmitterTest, OpenOnAnOpenChannelClosesTheOldHandleFirst)
{
    AddOpens({Transmitter(101, 27), Transmitter(102, 57)});
    CTransmitter transmitter;
    transmitter.Open(0, 0);

    EXPECT_EQ(0, transmitter.Open(0, 0));
    transmitter.SendCommand(DRIVE_BACK);

    EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)", "TxClose(h=101,0)", OPEN, "TxGetInfo(h=102,196)",
                        "TxCommand(h=102,1,0)"}),
              Calls());
    EXPECT_EQ(57, transmitter.GetInfo().byBand);
}

TEST_F(TransmitterTest, FailedOpenReturnsTheLibrarysStatusAndReadsNoRecord)
{
    AddOpen(FailedOpen(0x1234));
    CTransmitter transmitter;

    EXPECT_EQ(0x1234, transmitter.Open(0, 0));
    transmitter.Close(); // holds no handle: nothing to close

    EXPECT_EQ(CallList{OPEN}, Calls());
    EXPECT_TRUE(IsAllZero(transmitter.GetInfo()));
}

TEST_F(TransmitterTest, FailedReopenKeepsTheOldRecord)
{
    AddOpens({Transmitter(101, 35), FailedOpen(3)});
    CTransmitter transmitter;
    transmitter.Open(0, 0);

    EXPECT_EQ(3, transmitter.Open(0, 0));

    EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)", "TxClose(h=101,0)", OPEN}), Calls());
    EXPECT_EQ(35, transmitter.GetInfo().byBand);
}

TEST_F(TransmitterTest, SuccessWithoutAHandleIsNotOpenAndClearsTheRecord)
{
    AddOpens({Transmitter(101, 35), OpenWithoutHandle()});
    CTransmitter transmitter;
    transmitter.Open(0, 0);

    EXPECT_EQ(STATUS_NOT_OPEN, transmitter.Open(0, 0));
    transmitter.Close();

    EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)", "TxClose(h=101,0)", OPEN}), Calls());
    EXPECT_TRUE(IsAllZero(transmitter.GetInfo()));
}

TEST_F(TransmitterTest, FailedInfoLeavesTheChannelOpenWithWhatTheLibraryWrote)
{
    struct Case
    {
        const char* name;
        Open open;
        int nBand;
    } const cases[] = {
        {"writes nothing", FailedInfo(101, 9), 0},
        {"writes the band", FailedInfoWithBand(101, 45, 9), 45},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        AddOpen(c.open);
        {
            CTransmitter transmitter;
            EXPECT_EQ(9, transmitter.Open(0, 0));
            EXPECT_EQ(c.nBand, transmitter.GetInfo().byBand);
        }
        EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)", "TxClose(h=101,0)"}), Calls());
    }
}

TEST_F(TransmitterTest, OpenPassesThePreviousContextAndKeepsItsOwn)
{
    AddOpens({FailedOpen(1), Transmitter(101, 27), Transmitter(102, 27)});
    CTransmitter transmitter;

    transmitter.Open(5, 0); // kept even though the open fails
    transmitter.Open(0, 7);
    transmitter.Open(0, 0);

    EXPECT_EQ((CallList{"TxOpen(ctx=0,flags=0)", "TxOpen(ctx=5,flags=7)", "TxGetInfo(h=101,196)", "TxClose(h=101,0)",
                        "TxOpen(ctx=0,flags=0)", "TxGetInfo(h=102,196)"}),
              Calls());
}

TEST_F(TransmitterTest, SendsGoOutWithoutAHandleCheckAndReturnTheLibrarysStatus)
{
    SetCommandResult(0x21);
    SetBoostResult(0x22);
    CTransmitter transmitter;

    EXPECT_EQ(0x21, transmitter.SendCommand(DRIVE_STOP));
    EXPECT_EQ(0x22, transmitter.SetBoost(false));
    EXPECT_EQ(0x22, transmitter.SetBoost(true));

    EXPECT_EQ((CallList{"TxCommand(h=0,9,0)", "TxBoost(h=0,0)", "TxBoost(h=0,1)"}), Calls());
}

TEST_F(TransmitterTest, SendsUseTheOpenHandle)
{
    AddOpen(Transmitter(101, 27));
    CTransmitter transmitter;
    transmitter.Open(0, 0);

    EXPECT_EQ(0, transmitter.SetBoost(false));
    EXPECT_EQ(0, transmitter.SendCommand(DRIVE_FORWARD_LEFT));

    EXPECT_EQ((CallList{OPEN, "TxGetInfo(h=101,196)", "TxBoost(h=101,0)", "TxCommand(h=101,4,0)"}), Calls());
}

} // namespace
