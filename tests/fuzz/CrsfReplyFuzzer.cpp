// The CRSF reply parser fed arbitrary bytes: every link statistics it reports is a whole frame with a
// good CRC among the last bytes it can hold (a frame behind a false start is found when that start
// fails), its values those of the frame, and a good frame sent after any garbage is found on its last
// byte once enough bytes follow the garbage to end every false start.
#include "tests/fuzz/FuzzInput.h"
#include "zantry/radio/Crc8.h"
#include "zantry/radio/CrsfReplyParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A link statistics frame with these values that ends at data[end].
bool EndsLinkFrame(const std::uint8_t* data, std::size_t end, const CrsfLinkStatistics& statistics)
{
    for (std::size_t length = 2 + CCrsfReplyParser::LINK_STATISTICS_SIZE; length <= CCrsfFrame::MAX_LENGTH; ++length)
    {
        if (end + 1 < length + 2)
            break;
        const std::uint8_t* frame = data + end + 1 - (length + 2);
        if ((frame[0] != CCrsfFrame::SYNC && frame[0] != CCrsfFrame::ADDRESS_RADIO) || frame[1] != length ||
            frame[2] != CCrsfFrame::TYPE_LINK_STATISTICS ||
            CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(frame + 2, length - 1) != frame[length + 1])
            continue;
        const std::uint8_t* payload = frame + 3;
        if (statistics.uplinkLinkQuality == payload[2] && statistics.downlinkRssiDbm == -payload[7] &&
            statistics.downlinkLinkQuality == payload[8])
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCrsfReplyParser parser;
    CrsfLinkStatistics statistics{};
    for (std::size_t i = 0; i < size; ++i)
    {
        parser.Push(data + i, 1);
        if (!parser.TakeLinkStatistics(statistics))
            continue;
        bool found = false;
        for (std::size_t end = i + 1; end-- > 0 && end + CCrsfFrame::MAX_SIZE > i && !found;)
            found = EndsLinkFrame(data, end, statistics);
        Require(found, "a report is a good link frame among the last bytes", std::to_string(i));
    }

    // A frame started anywhere in the garbage ends within a frame's bytes of its end.
    const std::vector<std::uint8_t> zeros(CCrsfFrame::MAX_SIZE, 0);
    parser.Push(zeros.data(), zeros.size());
    parser.TakeLinkStatistics(statistics);
    const std::uint8_t payload[] = {50, 60, 77, 5, 0, 3, 1, 40, 88, 2};
    std::uint8_t frame[4 + sizeof payload] = {CCrsfFrame::ADDRESS_RADIO, sizeof payload + 2,
                                              CCrsfFrame::TYPE_LINK_STATISTICS};
    for (std::size_t i = 0; i < sizeof payload; ++i)
        frame[3 + i] = payload[i];
    frame[sizeof frame - 1] = CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(frame + 2, sizeof payload + 1);
    for (std::size_t i = 0; i < sizeof frame; ++i)
    {
        parser.Push(frame + i, 1);
        const bool found = parser.TakeLinkStatistics(statistics);
        Require(found == (i + 1 == sizeof frame), "a good frame after garbage is found on its last byte",
                std::to_string(i));
    }
    Require(statistics.uplinkRssiDbm == -50 && statistics.uplinkLinkQuality == 77, "the frame's own values");
    return 0;
}
