#include "zantry/radio/CrsfReplyParser.h"

#include "zantry/radio/Crc8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(std::uint8_t start, std::uint8_t type, const Bytes& payload)
{
    Bytes frame(payload.size() + 4);
    frame[0] = start;
    frame[1] = static_cast<std::uint8_t>(payload.size() + 2);
    frame[2] = type;
    std::copy(payload.begin(), payload.end(), frame.begin() + 3);
    frame.back() = CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(frame.data() + 2, payload.size() + 1);
    return frame;
}

// Uplink RSSI 70 and 80 (dBm * -1), link quality 98 %, SNR -3 dB, antenna 1 active, RF mode 5,
// power 2, downlink RSSI 60, link quality 100 %, SNR 7, in the order of the CRSF protocol definition.
const Bytes LINK = {70, 80, 98, 0xFD, 0, 5, 2, 60, 100, 7};

Bytes LinkFrame(std::uint8_t start = CCrsfFrame::ADDRESS_RADIO)
{
    return Frame(start, CCrsfFrame::TYPE_LINK_STATISTICS, LINK);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool Parse(const Bytes& stream, CrsfLinkStatistics& statistics)
{
    CCrsfReplyParser parser;
    parser.Push(stream.data(), stream.size());
    return parser.TakeLinkStatistics(statistics);
}

TEST(CrsfReplyParserTest, ReadsTheLinkStatisticsOfTheActiveAntenna)
{
    // An ExpressLRS module's frame as its CRSFHandset::makeLinkStatisticsPacket writes it: EA 0C 14.
    CrsfLinkStatistics statistics{};
    ASSERT_TRUE(Parse(LinkFrame(), statistics));
    EXPECT_EQ(-70, statistics.uplinkRssiDbm);
    EXPECT_EQ(98, statistics.uplinkLinkQuality);
    EXPECT_EQ(-3, statistics.uplinkSnrDb);
    EXPECT_EQ(-60, statistics.downlinkRssiDbm);
    EXPECT_EQ(100, statistics.downlinkLinkQuality);

    Bytes second = LINK;
    second[4] = 1;
    ASSERT_TRUE(Parse(Frame(CCrsfFrame::SYNC, CCrsfFrame::TYPE_LINK_STATISTICS, second), statistics));
    EXPECT_EQ(-80, statistics.uplinkRssiDbm);
}

TEST(CrsfReplyParserTest, FindsTheFrameInWhatEachStreamHolds)
{
    const Bytes channelsEcho = Frame(CCrsfFrame::SYNC, CCrsfFrame::TYPE_CHANNELS, Bytes(22, 0x55));
    const Bytes modelSelectEcho = Frame(CCrsfFrame::SYNC, CCrsfFrame::TYPE_COMMAND, {0xEE, 0xEA, 0x10, 0x05, 0, 0xDC});
    const Bytes link = LinkFrame();
    Bytes badCrc = link;
    badCrc.back() ^= 1;
    Bytes longer = LINK;
    longer.push_back(9);
    const struct
    {
        const char* name;
        Bytes stream;
        bool found;
    } cases[] = {
        {"start C8", LinkFrame(CCrsfFrame::SYNC), true},
        {"start EE is the module's own address, not an answer", LinkFrame(CCrsfFrame::ADDRESS_MODULE), false},
        {"our own frames read back, then the answer", Join({channelsEcho, modelSelectEcho, link}), true},
        {"our own frames alone", channelsEcho, false},
        {"garbage with start bytes in it", Join({{0x00, 0xC8, 0xEA, 0x01, 0xC8, 0x05, 0x14, 0xFF}, link}), true},
        {"a bad CRC", badCrc, false},
        {"a bad CRC, then a good frame", Join({badCrc, link}), true},
        {"a frame cut short, then a good one", Join({Bytes(link.begin(), link.begin() + 7), link}), true},
        {"too short for link statistics",
         Frame(0xEA, CCrsfFrame::TYPE_LINK_STATISTICS, Bytes(LINK.begin(), LINK.end() - 1)), false},
        {"longer, from a newer version", Frame(0xEA, CCrsfFrame::TYPE_LINK_STATISTICS, longer), true},
        {"another type", Frame(0xEA, 0x29, LINK), false},
        // betaflight/betaflight src/test/unit/rx_crsf_unittest.cc TestOversizedFrameLengthIsRejected
        {"length 64 refused", Join({{0xC8, 64, 0x14}, LINK, {0x00}}), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CrsfLinkStatistics statistics{};
        EXPECT_EQ(c.found, Parse(c.stream, statistics));
        EXPECT_EQ(c.found ? 98 : 0, statistics.uplinkLinkQuality);
    }
}

TEST(CrsfReplyParserTest, RefusesALengthOutsideTheRangeAtOnce)
{
    // A start byte whose length is out of range holds nothing back: the frame right behind it is
    // found on its last byte. One in range holds up to a whole frame's bytes before its CRC fails.
    for (const std::uint8_t length : {0, 1, 63, 0xFF})
    {
        SCOPED_TRACE(static_cast<int>(length));
        CCrsfReplyParser parser;
        const Bytes stream = Join({{CCrsfFrame::SYNC, length}, LinkFrame()});
        parser.Push(stream.data(), stream.size());
        CrsfLinkStatistics statistics{};
        EXPECT_TRUE(parser.TakeLinkStatistics(statistics));
    }

    CCrsfReplyParser parser;
    const Bytes held = Join({{CCrsfFrame::SYNC, CCrsfFrame::MAX_LENGTH}, LinkFrame()});
    parser.Push(held.data(), held.size());
    CrsfLinkStatistics statistics{};
    EXPECT_FALSE(parser.TakeLinkStatistics(statistics));
    const Bytes rest(CCrsfFrame::MAX_SIZE - held.size(), 0x00);
    parser.Push(rest.data(), rest.size());
    EXPECT_TRUE(parser.TakeLinkStatistics(statistics));
}

TEST(CrsfReplyParserTest, KeepsTheLatestUntilTaken)
{
    CCrsfReplyParser parser;
    const Bytes first = LinkFrame();
    Bytes next = LINK;
    next[2] = 40;
    const Bytes second = Frame(CCrsfFrame::ADDRESS_RADIO, CCrsfFrame::TYPE_LINK_STATISTICS, next);
    // Split across pushes as reads from a port split it.
    parser.Push(first.data(), 5);
    parser.Push(first.data() + 5, first.size() - 5);
    parser.Push(second.data(), second.size());

    CrsfLinkStatistics statistics{};
    ASSERT_TRUE(parser.TakeLinkStatistics(statistics));
    EXPECT_EQ(40, statistics.uplinkLinkQuality);
    EXPECT_FALSE(parser.TakeLinkStatistics(statistics));
}

} // namespace
