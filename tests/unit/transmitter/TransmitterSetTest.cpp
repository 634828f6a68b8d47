#include "transmitter/TransmitterSet.h"

#include "tests/doubles/zantry/FakeZantry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CallList = std::vector<std::string>;
using namespace FakeZantry;

const std::string OPEN = "TxOpen(ctx=0,flags=0)";

std::string Info(int nHandle)
{
    return "TxGetInfo(h=" + std::to_string(nHandle) + ",196)";
}

std::string Stop(int nHandle)
{
    return "TxCommand(h=" + std::to_string(nHandle) + ",9,0)";
}

std::string Close(int nHandle)
{
    return "TxClose(h=" + std::to_string(nHandle) + ",0)";
}

struct SetCase
{
    const char* name;
    std::vector<Open> opens;
    bool slotFilled[BAND_COUNT];
    CallList expected; // OpenAll, one stop through each filled slot from band 0 up, then destruction
};

const SetCase kSetCases[] = {
    {"no transmitter", {}, {false, false, false, false}, {OPEN, OPEN, OPEN, OPEN}},
    {"one on 45 MHz",
     {Transmitter(101, 45)},
     {false, false, true, false},
     {OPEN, Info(101), OPEN, OPEN, OPEN, Stop(101), Close(101)}},
    {"two on 27 MHz: the later takes the slot, both are closed",
     {Transmitter(101, 27), Transmitter(102, 27)},
     {true, false, false, false},
     {OPEN, Info(101), OPEN, Info(102), OPEN, OPEN, Stop(102), Close(102), Close(101)}},
    {"40 MHz is held in no slot",
     {Transmitter(101, 40)},
     {false, false, false, false},
     {OPEN, Info(101), OPEN, OPEN, OPEN, Close(101)}},
    {"two found: closed highest channel first",
     {Transmitter(101, 57), FailedOpen(2), Transmitter(103, 35)},
     {false, true, false, true},
     {OPEN, Info(101), OPEN, OPEN, Info(103), OPEN, Stop(103), Stop(101), Close(103), Close(101)}},
    {"all four bands, in any order",
     {Transmitter(101, 57), Transmitter(102, 27), Transmitter(103, 45), Transmitter(104, 35)},
     {true, true, true, true},
     {OPEN, Info(101), OPEN, Info(102), OPEN, Info(103), OPEN, Info(104), Stop(102), Stop(104), Stop(103), Stop(101),
      Close(104), Close(103), Close(102), Close(101)}},
    {"failed info: a slot only if the band was written",
     {FailedInfo(101, 9), FailedInfoWithBand(102, 35, 9)},
     {false, true, false, false},
     {OPEN, Info(101), OPEN, Info(102), OPEN, OPEN, Stop(102), Close(102), Close(101)}},
    {"success without a handle fills no slot",
     {OpenWithoutHandle(), Transmitter(102, 27)},
     {true, false, false, false},
     {OPEN, OPEN, Info(102), OPEN, OPEN, Stop(102), Close(102)}},
};

TEST(TransmitterSetTest, OpenAllSortsTransmittersIntoSlotsByTheirBand)
{
    for (const SetCase& c : kSetCases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        AddOpens(c.opens);
        {
            CTransmitterSet set;
            set.OpenAll();
            for (int band = 0; band < BAND_COUNT; ++band)
            {
                CTransmitter* pTransmitter = set.GetTransmitter(static_cast<Band>(band));
                EXPECT_EQ(c.slotFilled[band], pTransmitter != nullptr) << "band " << band;
                if (pTransmitter != nullptr)
                    pTransmitter->SendCommand(DRIVE_STOP);
            }
        }
        EXPECT_EQ(c.expected, Calls());
    }
}

TEST(TransmitterSetTest, ANewSetHoldsNothingAndClosesNothing)
{
    Reset();
    {
        CTransmitterSet set;
        for (int band = 0; band < BAND_COUNT; ++band)
            EXPECT_EQ(nullptr, set.GetTransmitter(static_cast<Band>(band)));
    }
    EXPECT_EQ(CallList{}, Calls());
}

} // namespace
