#include "firmware/core/PpmSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<uint16_t> OneFrame(CPpmSchedule& schedule)
{
    EXPECT_TRUE(schedule.AtFrameStart());
    std::vector<uint16_t> steps;
    for (uint8_t i = 0; i < PPM_STEPS; ++i)
        steps.push_back(schedule.Next());
    return steps;
}

// Channel widths as a receiver measures them: from one separator's start to the next.
std::vector<uint16_t> Measured(const std::vector<uint16_t>& steps)
{
    std::vector<uint16_t> widths;
    for (uint8_t ch = 0; ch < PPM_CHANNELS; ++ch)
        widths.push_back(static_cast<uint16_t>(steps[2 * ch] + steps[2 * ch + 1]));
    return widths;
}

TEST(PpmSchedule, FrameCarriesTheLatchedWidthsIn22500Us)
{
    CPpmSchedule schedule(false);
    const std::vector<uint16_t> centred(PPM_CHANNELS, PPM_CENTRE_US);
    EXPECT_EQ(centred, Measured(OneFrame(schedule))) << "centred before any latch";

    const uint16_t widths[PPM_CHANNELS] = {1000, 2000, 1500, 1234, 1750, 1250, 1999, 1001};
    schedule.Latch(widths, false);
    const std::vector<uint16_t> steps = OneFrame(schedule);
    EXPECT_EQ(std::vector<uint16_t>(widths, widths + PPM_CHANNELS), Measured(steps));
    unsigned total = 0;
    for (uint8_t i = 0; i < PPM_STEPS; ++i)
    {
        total += steps[i];
        if (i % 2 == 0)
        {
            EXPECT_EQ(PPM_SEPARATOR_US, steps[i]) << "step " << int(i);
        }
    }
    EXPECT_EQ(PPM_FRAME_US, total);
    EXPECT_EQ(22500u - 300u - 11734u, steps[PPM_STEPS - 1]) << "sync gap";
}

TEST(PpmSchedule, WidthsOutsideWhatRadiosTakeAreHeldAtTheEdges)
{
    CPpmSchedule schedule(false);
    const uint16_t widths[PPM_CHANNELS] = {0, 799, 800, 2200, 2201, 65535, 1500, 1500};
    schedule.Latch(widths, false);
    const std::vector<uint16_t> expected = {800, 800, 800, 2200, 2200, 2200, 1500, 1500};
    const std::vector<uint16_t> steps = OneFrame(schedule);
    EXPECT_EQ(expected, Measured(steps));
    EXPECT_GE(steps[PPM_STEPS - 1], 4000) << "the sync gap stays long enough to be seen";
}

struct IdleCase
{
    const char* name;
    bool startHigh;
    std::vector<bool> wanted; // each frame's idle level
};

const IdleCase kIdleCases[] = {
    {"from low", false, {false, true, true, false, false}},
    {"from high", true, {true, false, true, true}},
};

TEST(PpmSchedule, NewIdleLevelTakesOverInTheSyncGapWithNoShortLevel)
{
    const uint16_t centred[PPM_CHANNELS] = {1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500};
    for (const IdleCase& c : kIdleCases)
    {
        CPpmSchedule schedule(c.startHigh);
        bool pinHigh = false; // as after reset; the timer toggles it at the end of each step
        if (c.startHigh)
        {
            pinHigh = true;
            EXPECT_EQ(22500u - 300u - 12000u, schedule.Next()) << c.name << ": a sync gap before the first frame";
        }
        bool idleHigh = c.startHigh;
        for (bool wanted : c.wanted)
        {
            SCOPED_TRACE(std::string(c.name) + ", idle " + (idleHigh ? "high" : "low") + " to " +
                         (wanted ? "high" : "low"));
            ASSERT_TRUE(schedule.AtFrameStart());
            EXPECT_EQ(idleHigh, pinHigh) << "the frame starts at the idle level";
            schedule.Latch(centred, wanted);
            std::vector<std::pair<bool, uint16_t>> levels;
            do
            {
                pinHigh = !pinHigh;
                levels.push_back({pinHigh, schedule.Next()});
            } while (!schedule.AtFrameStart() && levels.size() < 2 * PPM_STEPS);

            unsigned total = 0;
            for (const auto& level : levels)
            {
                total += level.second;
                EXPECT_GE(level.second, PPM_SEPARATOR_US) << "no level the timer's interrupt could miss";
            }
            EXPECT_EQ(PPM_FRAME_US, total);
            const bool flips = wanted != idleHigh;
            ASSERT_EQ(PPM_STEPS - (flips ? 1u : 0u), levels.size());
            for (uint8_t i = 0; i + 2 < PPM_STEPS; i += 2)
            {
                EXPECT_EQ(std::make_pair(!idleHigh, PPM_SEPARATOR_US), levels[i]) << "separator at step " << int(i);
            }
            EXPECT_EQ(wanted, levels.back().first) << "the gap at the new idle level";
            EXPECT_GE(levels.back().second, 4000);
            idleHigh = wanted;
        }
    }
}

} // namespace
