#include "zantry/radio/SbusFrame.h"

#include "zantry/radio/ChannelPacking.h"
#include "zantry/radio/CrsfFrame.h"

#include "tests/component/radio/GoldenFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<std::uint8_t> BytesOf(const CSbusFrame& frame)
{
    return std::vector<std::uint8_t>(frame.Bytes(), frame.Bytes() + CSbusFrame::SIZE);
}

// The width EdgeTX's trainer input takes from a value: trunc((v - 992) * 5 / 8) from the centre.
int EdgeTxWidth(std::uint16_t value)
{
    return 1500 + (static_cast<int>(value) - 992) * 5 / 8;
}

TEST(SbusFrameTest, IsTheGoldenFrame)
{
    for (const GoldenFrame& golden : GoldenFrames("sbus"))
    {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(golden.bytes, BytesOf(CSbusFrame(WidthsOf(golden))));
    }
    EXPECT_EQ(GoldenFrames("sbus").at(0).bytes, BytesOf(CSbusFrame(NeutralWidths())));
}

TEST(SbusFrameTest, ValuesAtTheEndsAndCentre)
{
    const struct
    {
        std::uint16_t widthUs;
        std::uint16_t value;
    } cases[] = {
        {1500, 992},  {1501, 994}, {1499, 990}, {1502, 996}, {1000, 192},  {2000, 1792}, {988, 172},
        {2012, 1812}, {880, 0},    {879, 0},    {0, 0},      {2159, 2047}, {2160, 2047}, {65535, 2047},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.widthUs);
        EXPECT_EQ(c.value, CSbusFrame::Value(c.widthUs));
    }
}

TEST(SbusFrameTest, EdgeTxReadsEveryWidthBackExactly)
{
    // Every frame keeps its flags clear and ends 0x00.
    for (const ChannelWidths& widths : WidthSweep())
    {
        const CSbusFrame frame(widths);
        EXPECT_EQ(CSbusFrame::START, frame.Bytes()[0]);
        EXPECT_EQ(0, frame.Bytes()[23]);
        EXPECT_EQ(CSbusFrame::END, frame.Bytes()[24]);
        const ChannelValues values = UnpackChannels(frame.Bytes() + 1);
        for (std::size_t i = 0; i < RADIO_CHANNELS; ++i)
        {
            SCOPED_TRACE(widths[i]);
            EXPECT_EQ(widths[i], EdgeTxWidth(values[i]));
        }
    }
}

} // namespace

namespace {

// The width a receiver reads back from the value each protocol sends for widthUs.
TEST(ChannelPackingTest, TheCarriedWidthsAreReadBackAndOneFurtherIsNot)
{
    const auto crsfBack = [](std::uint16_t widthUs) {
        return 1500 + (static_cast<int>(CCrsfFrame::Ticks(widthUs)) - 992) * 5.0 / 8;
    };
    for (const std::uint16_t widthUs : {CARRIED_SHORTEST_US, CARRIED_LONGEST_US})
    {
        EXPECT_EQ(widthUs, EdgeTxWidth(CSbusFrame::Value(widthUs)));
        EXPECT_NEAR(widthUs, crsfBack(widthUs), 0.5);
    }
    EXPECT_NE(CARRIED_SHORTEST_US - 1, EdgeTxWidth(CSbusFrame::Value(CARRIED_SHORTEST_US - 1)));
    EXPECT_NE(CARRIED_LONGEST_US + 1, EdgeTxWidth(CSbusFrame::Value(CARRIED_LONGEST_US + 1)));
    EXPECT_GT(std::abs(CARRIED_SHORTEST_US - 1 - crsfBack(CARRIED_SHORTEST_US - 1)), 0.5);
    EXPECT_GT(std::abs(CARRIED_LONGEST_US + 1 - crsfBack(CARRIED_LONGEST_US + 1)), 0.5);
}

} // namespace
