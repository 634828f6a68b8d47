#include "firmware/core/FrameParser.h"

#include "firmware/core/DriveSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encoded(uint8_t type, uint8_t seq, const Bytes& payload)
{
    uint8_t out[FRAME_MAX_SIZE];
    const uint8_t size = EncodeFrame(type, seq, payload.data(), static_cast<uint8_t>(payload.size()), out);
    return Bytes(out, out + size);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Every frame found, as "type/seq/payload" in hex, after each byte is pushed.
std::string FramesIn(const Bytes& stream)
{
    CFrameParser parser;
    std::string text;
    Frame frame;
    char word[8];
    for (uint8_t byte : stream)
    {
        parser.Push(byte);
        while (parser.Next(frame))
        {
            std::snprintf(word, sizeof word, "%02x/%02x/", frame.type, frame.seq);
            text += (text.empty() ? "" : " ") + std::string(word);
            for (uint8_t i = 0; i < frame.size; ++i)
            {
                std::snprintf(word, sizeof word, "%02x", frame.payload[i]);
                text += word;
            }
        }
    }
    return text;
}

Bytes Corrupted(Bytes frame, std::size_t at)
{
    frame[at] ^= 0x10;
    return frame;
}

const Bytes COMMAND_3 = Encoded(FRAME_COMMAND, 7, {3});
const Bytes BOOST_ON = Encoded(FRAME_BOOST, 8, {1});
const Bytes PAYLOAD_OF_SYNCS = Encoded(FRAME_COMMAND, 0xA5, {0xA5});

struct StreamCase
{
    const char* name;
    Bytes stream;
    const char* frames;
};

const StreamCase kStreams[] = {
    {"one frame", COMMAND_3, "03/07/03"},
    {"back to back", Join({COMMAND_3, BOOST_ON}), "03/07/03 04/08/01"},
    {"empty payload", Encoded(FRAME_HELLO, 0, {}), "01/00/"},
    {"sync bytes inside", PAYLOAD_OF_SYNCS, "03/a5/a5"},
    {"longest payload", Encoded(FRAME_CONFIG, 1, Bytes(CONFIG_PAYLOAD_SIZE, 0x5A)),
     "02/01/5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a"},
    {"garbage before", Join({{0x00, 0xFF, 0x13}, COMMAND_3}), "03/07/03"},
    {"garbage between", Join({COMMAND_3, {0x42, 0xA5, 0xA5}, BOOST_ON}), "03/07/03 04/08/01"},
    {"bad checksum", Corrupted(COMMAND_3, 5), ""},
    {"bad payload byte", Corrupted(COMMAND_3, 4), ""},
    {"good frame after a bad one", Join({Corrupted(COMMAND_3, 5), BOOST_ON}), "04/08/01"},
    {"frame inside a broken one", Join({{0xA5, 0x03, 0x01}, BOOST_ON}), "04/08/01"},
    {"unknown type", Encoded(0x06, 1, {}), ""},
    {"length too long", Join({{0xA5, 0x03, 0x01, FRAME_MAX_PAYLOAD + 1}, BOOST_ON}), "04/08/01"},
    {"length not its type's", Join({Encoded(FRAME_COMMAND, 1, {0, 0}), Encoded(FRAME_NEUTRAL, 2, {0})}), ""},
    {"truncated", Bytes(COMMAND_3.begin(), COMMAND_3.end() - 1), ""},
    {"truncated then whole", Join({Bytes(COMMAND_3.begin(), COMMAND_3.end() - 2), BOOST_ON}), "04/08/01"},
    {"endless garbage then a frame", Join({Bytes(200, 0xA5), BOOST_ON}), "04/08/01"},
};

TEST(FrameParser, FindsTheWholeFramesOfAStream)
{
    for (const StreamCase& c : kStreams)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.frames, FramesIn(c.stream));
    }
}

// Bytes that may start a frame, then a whole frame: the frame is found at its last byte, no later.
const std::pair<const char*, Bytes> kFalseStarts[] = {
    {"nothing", {}},
    {"a sync byte", {0xA5}},
    {"a header of the longest length", {0xA5, FRAME_COMMAND, 0x00, FRAME_MAX_PAYLOAD}},
    {"a greeting's header with a payload", {0xA5, FRAME_HELLO, 0x00, 0x01}},
    {"a settings header one byte short", {0xA5, FRAME_CONFIG, 0x00, CONFIG_PAYLOAD_SIZE - 1}},
    {"an answer's header one byte long", {0xA5, FRAME_HELLO_ANSWER, 0x00, HELLO_ANSWER_SIZE + 1}},
};

TEST(FrameParser, FrameIsFoundAtItsLastByteWhateverCameBefore)
{
    for (const auto& start : kFalseStarts)
    {
        SCOPED_TRACE(start.first);
        CFrameParser parser;
        Frame frame;
        for (uint8_t byte : start.second)
            parser.Push(byte);
        EXPECT_FALSE(parser.Next(frame));
        for (std::size_t i = 0; i + 1 < COMMAND_3.size(); ++i)
        {
            parser.Push(COMMAND_3[i]);
            EXPECT_FALSE(parser.Next(frame)) << "after byte " << i;
        }
        parser.Push(COMMAND_3.back());
        ASSERT_TRUE(parser.Next(frame));
        EXPECT_EQ(FRAME_COMMAND, frame.type);
        EXPECT_EQ(7, frame.seq);
        EXPECT_FALSE(parser.Next(frame));
    }
}

TEST(Crc8, MatchesTheCheckValueOfItsPolynomial)
{
    const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(0xF4, Crc8(text, sizeof text));
}

} // namespace
