#include "zantry/serial/SettingsProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Clock = CSettingsProbe::Clock;

std::vector<std::uint8_t> Answer(std::uint8_t type, std::uint8_t seq)
{
    const std::uint8_t result = CONFIG_ACCEPTED;
    std::vector<std::uint8_t> frame(FRAME_MAX_SIZE);
    frame.resize(EncodeFrame(type, seq, &result, 1, frame.data()));
    return frame;
}

TEST(SettingsProbe, OnlyTheAnswerToTheLastSettingsSentCounts)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> answer;
        bool bMissed;
    } const cases[] = {
        {"no answer", {}, true},
        {"the answer", Answer(FRAME_CONFIG_ANSWER, 7), false},
        {"an answer to another frame", Answer(FRAME_CONFIG_ANSWER, 6), true},
        {"another kind of answer", Answer(FRAME_HELLO_ANSWER, 7), true},
    };
    const Clock::time_point zero{};
    for (const Case& c : cases)
    {
        CSettingsProbe probe;
        probe.Restart(zero);
        EXPECT_FALSE(probe.Due(zero + std::chrono::milliseconds(249))) << c.what;
        EXPECT_TRUE(probe.Due(zero + std::chrono::milliseconds(250))) << c.what;
        EXPECT_FALSE(probe.Missed()) << c.what << ": nothing asked yet";
        probe.Sent(7, zero + std::chrono::milliseconds(250));
        // In two pieces, as a port gives them.
        const std::size_t half = c.answer.size() / 2;
        probe.Take(c.answer.data(), half);
        probe.Take(c.answer.data() + half, c.answer.size() - half);
        EXPECT_EQ(c.bMissed, probe.Missed()) << c.what;
        EXPECT_FALSE(probe.Due(zero + std::chrono::milliseconds(499))) << c.what;
    }
}

} // namespace
