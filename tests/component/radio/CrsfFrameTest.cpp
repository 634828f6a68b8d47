#include "zantry/radio/CrsfFrame.h"

#include "tests/component/radio/GoldenFrames.h"
#include "zantry/radio/Crc8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> BytesOf(const CCrsfFrame& frame)
{
    return std::vector<std::uint8_t>(frame.Bytes(), frame.Bytes() + frame.Size());
}

TEST(CrsfFrameTest, ChannelsAreTheGoldenFrames)
{
    for (const GoldenFrame& golden : GoldenFrames("crsf"))
    {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(golden.bytes, BytesOf(CCrsfFrame::Channels(WidthsOf(golden))));
    }
}

TEST(CrsfFrameTest, NeutralIsEveryChannelAtTheCentre)
{
    const std::vector<GoldenFrame> golden = GoldenFrames("crsf");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ("neutral", golden[0].name);
    EXPECT_EQ(golden[0].bytes, BytesOf(CCrsfFrame::Channels(NeutralWidths())));
}

TEST(CrsfFrameTest, PacksAsBetaflightsCapturedFrames)
{
    for (const GoldenFrame& golden : GoldenFrames("crsf-ticks"))
    {
        SCOPED_TRACE(golden.name);
        ASSERT_EQ(26u, golden.bytes.size());
        ChannelValues ticks{};
        for (std::size_t i = 0; i < RADIO_CHANNELS; ++i)
            ticks[i] = static_cast<std::uint16_t>(golden.values.at(i));
        std::uint8_t packed[PACKED_CHANNELS_SIZE];
        PackChannels(ticks, packed);
        EXPECT_EQ(std::vector<std::uint8_t>(golden.bytes.begin() + 3, golden.bytes.end() - 1),
                  std::vector<std::uint8_t>(packed, packed + sizeof packed));
        EXPECT_EQ(golden.bytes.back(), CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(golden.bytes.data() + 2, 23));
    }
}

TEST(CrsfFrameTest, ModelSelectIsTheGoldenFrame)
{
    for (const GoldenFrame& golden : GoldenFrames("crsf-model"))
    {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(golden.bytes, BytesOf(CCrsfFrame::ModelSelect(static_cast<std::uint8_t>(golden.values.at(0)))));
    }
}

TEST(CrsfFrameTest, TicksAtTheEndsAndCentre)
{
    const struct
    {
        std::uint16_t widthUs;
        std::uint16_t ticks;
    } cases[] = {
        {1500, 992}, {1501, 994}, {1499, 990}, {1000, 192},  {2000, 1792}, {988, 173},    {2012, 1811},
        {880, 0},    {879, 0},    {0, 0},      {2159, 2046}, {2160, 2047}, {65535, 2047},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.widthUs);
        EXPECT_EQ(c.ticks, CCrsfFrame::Ticks(c.widthUs));
    }
}

TEST(CrsfFrameTest, ReceiversReadEveryWidthBackWithinAMicrosecond)
{
    // Betaflight truncates (ticks - 992) * 5 / 8, ExpressLRS rounds; both must land within 1 µs.
    for (const ChannelWidths& widths : WidthSweep())
    {
        const CCrsfFrame frame = CCrsfFrame::Channels(widths);
        ASSERT_EQ(26u, frame.Size());
        EXPECT_EQ(CCrsfFrame::SYNC, frame.Bytes()[0]);
        EXPECT_EQ(24, frame.Bytes()[1]);
        EXPECT_EQ(CCrsfFrame::TYPE_CHANNELS, frame.Bytes()[2]);
        EXPECT_EQ(frame.Bytes()[25], CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(frame.Bytes() + 2, 23));
        const ChannelValues ticks = UnpackChannels(frame.Bytes() + 3);
        for (std::size_t i = 0; i < RADIO_CHANNELS; ++i)
        {
            SCOPED_TRACE(widths[i]);
            const int offset = static_cast<int>(ticks[i]) - 992;
            const double exact = 1500 + offset * 5.0 / 8;
            EXPECT_LE(std::abs(1500 + offset * 5 / 8 - widths[i]), 1);
            EXPECT_LE(std::abs(exact - widths[i]), 0.5);
        }
    }
}

} // namespace
