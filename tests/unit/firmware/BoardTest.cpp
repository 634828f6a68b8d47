#include "firmware/core/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const uint32_t SERIAL_NUMBER = 0x12345678;

// A board and a clock, with the library's side of the conversation.
class BoardTest : public ::testing::Test
{
protected:
    BoardTest() : board(SERIAL_NUMBER, DriveSettings::Defaults()) {}

    Bytes Send(uint8_t type, uint8_t seq, const Bytes& payload = {})
    {
        uint8_t frame[FRAME_MAX_SIZE];
        const uint8_t size = EncodeFrame(type, seq, payload.data(), static_cast<uint8_t>(payload.size()), frame);
        for (uint8_t i = 0; i < size; ++i)
            board.Receive(frame[i], nowMs);
        uint8_t answer[FRAME_MAX_SIZE];
        return Bytes(answer, answer + board.TakeAnswer(answer));
    }

    // Steering and throttle, the channels the default settings use.
    std::string Drive()
    {
        board.Tick(nowMs);
        uint16_t widths[PPM_CHANNELS];
        board.Channels(widths);
        return std::to_string(widths[0]) + " " + std::to_string(widths[1]);
    }

    // The status frame due now, as its sequence number, flags and last frame taken; "none" if none is.
    std::string Status()
    {
        board.Tick(nowMs);
        uint8_t frame[FRAME_MAX_SIZE];
        const uint8_t size = board.TakeStatus(nowMs, frame);
        if (size == 0)
            return "none";
        uint8_t expected[FRAME_MAX_SIZE];
        const uint8_t payload[] = {frame[4], frame[5]};
        EXPECT_EQ(Bytes(expected, expected + EncodeFrame(FRAME_STATUS, frame[2], payload, sizeof payload, expected)),
                  Bytes(frame, frame + size));
        return std::to_string(frame[2]) + " " + std::to_string(frame[4]) + " " + std::to_string(frame[5]);
    }

    CBoard board;
    uint32_t nowMs = 1000;
};

const char NEUTRAL[] = "1500 1500";
const char FORWARD[] = "1500 1750";

TEST_F(BoardTest, GreetingIsAnsweredWithVersionAndSerialNumber)
{
    const Bytes answer = Send(FRAME_HELLO, 42);
    uint8_t expected[FRAME_MAX_SIZE];
    const uint8_t payload[] = {PROTOCOL_VERSION, 0x78, 0x56, 0x34, 0x12};
    const uint8_t size = EncodeFrame(FRAME_HELLO_ANSWER, 42, payload, sizeof payload, expected);
    EXPECT_EQ(Bytes(expected, expected + size), answer);
    EXPECT_TRUE(Send(FRAME_HELLO, 43, {0}).empty()) << "a greeting carries nothing";
}

TEST_F(BoardTest, NeutralAtPowerOnAndUntilGreeted)
{
    EXPECT_EQ(NEUTRAL, Drive());
    EXPECT_FALSE(board.IsLinked());
    Send(FRAME_COMMAND, 1, {0});
    Send(FRAME_BOOST, 2, {1});
    EXPECT_EQ(NEUTRAL, Drive()) << "commands before a greeting are ignored";
    Send(FRAME_HELLO, 0);
    Send(FRAME_COMMAND, 1, {0});
    EXPECT_EQ(FORWARD, Drive());
    EXPECT_TRUE(board.IsLinked());
}

TEST_F(BoardTest, OnlyFramesNewerThanTheLastAcceptedCount)
{
    Send(FRAME_HELLO, 250);
    struct Step
    {
        uint8_t seq;
        uint8_t code;
        const char* drive;
    };
    const Step steps[] = {
        {251, 0, FORWARD},         // next
        {251, 1, FORWARD},         // repeated
        {250, 1, FORWARD},         // older
        {2, 1, "1500 1250"},       // wrapped past 255, frames lost on the way
        {2 + 128, 0, "1500 1250"}, // as far behind as ahead: old
        {2 + 127, 0, FORWARD},     // the farthest ahead still new
        {2 + 127, 9, FORWARD},     // repeated
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE("seq " + std::to_string(step.seq) + " code " + std::to_string(step.code));
        Send(FRAME_COMMAND, step.seq, {step.code});
        EXPECT_EQ(step.drive, Drive());
    }
    Send(FRAME_HELLO, 5);
    Send(FRAME_COMMAND, 6, {9});
    EXPECT_EQ(NEUTRAL, Drive()) << "a new greeting restarts the count";
}

TEST_F(BoardTest, MalformedFramesChangeNothing)
{
    Send(FRAME_HELLO, 0);
    const std::vector<std::pair<uint8_t, Bytes>> bad = {
        {FRAME_COMMAND, {8}}, {FRAME_COMMAND, {}},  {FRAME_COMMAND, {9, 9}},
        {FRAME_BOOST, {2}},   {FRAME_NEUTRAL, {0}}, {FRAME_HELLO_ANSWER, {}},
    };
    uint8_t seq = 1;
    for (const auto& frame : bad)
    {
        SCOPED_TRACE("type " + std::to_string(frame.first));
        Send(FRAME_COMMAND, seq, {0}); // the bad frame's number is free for the next good one
        nowMs += FAILSAFE_TIMEOUT_MS - 50;
        EXPECT_TRUE(Send(frame.first, ++seq, frame.second).empty());
        EXPECT_EQ(FORWARD, Drive());
        nowMs += 50;
        EXPECT_EQ(NEUTRAL, Drive()) << "a malformed frame does not hold off the failsafe";
    }
}

TEST_F(BoardTest, BoostAndNeutralFrames)
{
    Send(FRAME_HELLO, 0);
    Send(FRAME_COMMAND, 1, {0});
    Send(FRAME_BOOST, 2, {1});
    EXPECT_EQ("1500 2000", Drive());
    Send(FRAME_NEUTRAL, 3);
    EXPECT_EQ(NEUTRAL, Drive());
    Send(FRAME_COMMAND, 4, {0});
    EXPECT_EQ(FORWARD, Drive()) << "neutral turned boost off";
}

TEST_F(BoardTest, SettingsAreAcknowledgedAndBadOnesRefused)
{
    Send(FRAME_HELLO, 0);
    DriveSettings settings = DriveSettings::Defaults();
    settings.nNormalPercent = 20;
    settings.bIdleHigh = true;
    settings.steering = {PPM_SHORTEST_US, 1500, PPM_LONGEST_US, false}; // the widest any radio takes
    uint8_t payload[CONFIG_PAYLOAD_SIZE];
    settings.Encode(payload);
    Bytes answer = Send(FRAME_CONFIG, 1, Bytes(payload, payload + CONFIG_PAYLOAD_SIZE));
    ASSERT_EQ(FRAME_OVERHEAD + 1u, answer.size());
    EXPECT_EQ(FRAME_CONFIG_ANSWER, answer[1]);
    EXPECT_EQ(1, answer[2]);
    EXPECT_EQ(CONFIG_ACCEPTED, answer[4]);
    EXPECT_TRUE(board.IdleHigh());
    EXPECT_TRUE(board.TakeSettingsAccepted());
    EXPECT_FALSE(board.TakeSettingsAccepted()) << "once";
    Send(FRAME_COMMAND, 2, {0});
    EXPECT_EQ("1500 1600", Drive());

    settings.nBoostPercent = 200;
    settings.bIdleHigh = false;
    settings.Encode(payload);
    answer = Send(FRAME_CONFIG, 3, Bytes(payload, payload + CONFIG_PAYLOAD_SIZE));
    ASSERT_EQ(FRAME_OVERHEAD + 1u, answer.size());
    EXPECT_EQ(CONFIG_REJECTED, answer[4]);
    EXPECT_TRUE(board.IdleHigh()) << "the earlier settings stay";
    EXPECT_FALSE(board.TakeSettingsAccepted()) << "nothing to keep";
    EXPECT_EQ("1500 1600", Drive());
}

TEST_F(BoardTest, StatusEveryPeriodTellsTheGreetingTheFailsafeAndTheLastFrameTaken)
{
    const std::string notGreeted = " " + std::to_string(STATUS_FAILSAFE) + " 0";
    EXPECT_EQ("0" + notGreeted, Status()) << "at power-on";
    nowMs += STATUS_PERIOD_MS - 1;
    EXPECT_EQ("none", Status());
    nowMs += 1;
    EXPECT_EQ("1" + notGreeted, Status()) << "not greeted, in the failsafe";
    Send(FRAME_HELLO, 40);
    Send(FRAME_COMMAND, 41, {0});
    Send(FRAME_COMMAND, 41, {1}); // repeated: not taken
    nowMs += STATUS_PERIOD_MS;
    EXPECT_EQ("2 " + std::to_string(STATUS_GREETED) + " 41", Status());
    nowMs += FAILSAFE_TIMEOUT_MS;
    EXPECT_EQ("3 " + std::to_string(STATUS_GREETED | STATUS_FAILSAFE) + " 41", Status()) << "frames stopped";
    nowMs += STATUS_PERIOD_MS - 1;
    EXPECT_EQ("none", Status()) << "counted from the last status, not kept to a beat";
}

TEST(Board, StartsNeutralWithTheSettingsItIsGiven)
{
    DriveSettings stored = DriveSettings::Defaults();
    stored.steering = {1100, 1520, 1900, false};
    stored.bIdleHigh = true;
    CBoard board(SERIAL_NUMBER, stored);
    uint16_t widths[PPM_CHANNELS];
    board.Channels(widths);
    EXPECT_EQ(1520, widths[0]);
    EXPECT_EQ(PPM_CENTRE_US, widths[1]);
    EXPECT_TRUE(board.IdleHigh());
    EXPECT_FALSE(board.IsLinked());
    EXPECT_FALSE(board.TakeSettingsAccepted()) << "nothing new to keep";
}

struct FailsafeCase
{
    const char* name;
    uint32_t startMs;
};

// The clock's wrap must not stretch or cut the timeout.
const FailsafeCase kFailsafeClocks[] = {{"from 1 s", 1000}, {"across the wrap", 0xFFFFFF00u}};

TEST_F(BoardTest, FailsafeGoesNeutralWhenValidFramesStopFor250Ms)
{
    for (const FailsafeCase& c : kFailsafeClocks)
    {
        SCOPED_TRACE(c.name);
        CBoard fresh(SERIAL_NUMBER, DriveSettings::Defaults());
        board = fresh;
        nowMs = c.startMs;
        Send(FRAME_HELLO, 0);
        Send(FRAME_COMMAND, 1, {0});
        nowMs += FAILSAFE_TIMEOUT_MS - 1;
        EXPECT_EQ(FORWARD, Drive());
        Send(FRAME_COMMAND, 1, {0}); // repeated: does not count
        Send(FRAME_BOOST, 2, {1});   // valid: counts
        nowMs += FAILSAFE_TIMEOUT_MS - 1;
        EXPECT_EQ("1500 2000", Drive());
        nowMs += 1;
        EXPECT_EQ(NEUTRAL, Drive());
        EXPECT_FALSE(board.IsLinked());
        Send(FRAME_COMMAND, 3, {0});
        EXPECT_EQ(FORWARD, Drive()) << "the next valid frame drives again, without boost";
    }
}

} // namespace
