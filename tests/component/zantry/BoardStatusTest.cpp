#include "zantry/serial/BoardStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = CBoardStatus::Clock;
using Bytes = std::vector<std::uint8_t>;

Bytes Status(std::uint8_t flags, std::uint8_t lastSeq)
{
    const std::uint8_t payload[STATUS_PAYLOAD_SIZE] = {flags, lastSeq};
    Bytes frame(FRAME_MAX_SIZE);
    frame.resize(EncodeFrame(FRAME_STATUS, 0, payload, STATUS_PAYLOAD_SIZE, frame.data()));
    return frame;
}

TEST(BoardStatus, TellsARestartedBoardAndOneThatHasGone)
{
    const Clock::time_point zero{};
    const auto ms = [zero](int n) { return zero + std::chrono::milliseconds(n); };
    CBoardStatus status;
    status.Restart(zero);
    EXPECT_TRUE(status.Greeted()) << "greeted by the library itself, before any status";
    EXPECT_FALSE(status.Gone(ms(299)));
    EXPECT_TRUE(status.Gone(ms(300))) << "no status since the greeting";

    // In two pieces, as a port gives them, after an answer the status passes over.
    Bytes bytes(FRAME_MAX_SIZE);
    const std::uint8_t accepted = CONFIG_ACCEPTED;
    bytes.resize(EncodeFrame(FRAME_CONFIG_ANSWER, 3, &accepted, 1, bytes.data()));
    const Bytes greeted = Status(STATUS_GREETED, 7);
    bytes.insert(bytes.end(), greeted.begin(), greeted.end());
    EXPECT_FALSE(status.Take(bytes.data(), bytes.size() - 1, ms(100)));
    EXPECT_TRUE(status.Take(&bytes.back(), 1, ms(250))) << "the first status since the greeting is news";
    EXPECT_TRUE(status.Greeted());
    EXPECT_FALSE(status.Failsafe());
    EXPECT_EQ(7, status.LastSeq());
    EXPECT_FALSE(status.Gone(ms(549))) << "counted from the last status";
    EXPECT_TRUE(status.Gone(ms(550)));

    const Bytes same = Status(STATUS_GREETED, 9);
    EXPECT_FALSE(status.Take(same.data(), same.size(), ms(350))) << "the same flags again: no news";
    EXPECT_EQ(9, status.LastSeq());
    const Bytes restarted = Status(STATUS_FAILSAFE, 0);
    EXPECT_TRUE(status.Take(restarted.data(), restarted.size(), ms(450)));
    EXPECT_FALSE(status.Greeted()) << "restarted";
    EXPECT_TRUE(status.Failsafe());
    Bytes spoilt = Status(STATUS_GREETED, 10);
    spoilt.back() ^= 1;
    EXPECT_FALSE(status.Take(spoilt.data(), spoilt.size(), ms(500)));
    EXPECT_FALSE(status.Greeted()) << "a bad checksum passed over";
    EXPECT_TRUE(status.Gone(ms(750))) << "nor counted as a status";
}

} // namespace
