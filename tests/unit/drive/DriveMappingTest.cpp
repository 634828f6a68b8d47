#include "drive/DriveMapping.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A plan as text, so whole plans compare in one assertion: "boost 1, 4" or "9".
std::string Describe(const BandPlan& plan)
{
    std::string text;
    for (int i = 0; i < plan.nSteps; ++i)
    {
        if (i > 0)
            text += ", ";
        const BandSend& step = plan.steps[i];
        if (step.kind == BandSend::SET_BOOST)
            text += "boost " + std::to_string(step.nValue);
        else
            text += std::to_string(step.nValue);
    }
    return text;
}

const std::int32_t C = 0, NEG = -1000, POS = 1000;
const std::uint8_t UP = 0x00, DOWN = 0x80;

struct DecisionCase
{
    const char* name;
    std::int32_t lX, lY;
    std::uint8_t button0, button1;
    const char* plan; // nullptr: idle
    const char* line;
};

// Every reachable input: nine stick positions by four button states.
const DecisionCase kDecisionTable[] = {
    {"centre", C, C, UP, UP, nullptr, ""},
    {"centre boost", C, C, DOWN, UP, "boost 1", "[Boost]"},
    {"centre stop", C, C, UP, DOWN, "9", "[Stop]"},
    {"centre both", C, C, DOWN, DOWN, "9", "[Boost][Stop]"},
    {"forward", C, NEG, UP, UP, "boost 0, 0", "F"},
    {"forward boost", C, NEG, DOWN, UP, "boost 1, 0", "F[Boost]"},
    {"forward stop", C, NEG, UP, DOWN, "9", "F[Stop]"},
    {"forward both", C, NEG, DOWN, DOWN, "9", "F[Boost][Stop]"},
    {"back", C, POS, UP, UP, "boost 0, 1", "B"},
    {"back boost", C, POS, DOWN, UP, "boost 1, 1", "B[Boost]"},
    {"back stop", C, POS, UP, DOWN, "9", "B[Stop]"},
    {"back both", C, POS, DOWN, DOWN, "9", "B[Boost][Stop]"},
    {"left", NEG, C, UP, UP, "boost 0, 2", "L"},
    {"left boost", NEG, C, DOWN, UP, "boost 1, 2", "L[Boost]"},
    {"left stop", NEG, C, UP, DOWN, "9", "L[Stop]"},
    {"left both", NEG, C, DOWN, DOWN, "9", "L[Boost][Stop]"},
    {"right", POS, C, UP, UP, "boost 0, 3", "R"},
    {"right boost", POS, C, DOWN, UP, "boost 1, 3", "R[Boost]"},
    {"right stop", POS, C, UP, DOWN, "9", "R[Stop]"},
    {"right both", POS, C, DOWN, DOWN, "9", "R[Boost][Stop]"},
    {"forward-left", NEG, NEG, UP, UP, "boost 0, 4", "LF"},
    {"forward-left boost", NEG, NEG, DOWN, UP, "boost 1, 4", "LF[Boost]"},
    {"forward-left stop", NEG, NEG, UP, DOWN, "9", "LF[Stop]"},
    {"forward-left both", NEG, NEG, DOWN, DOWN, "9", "LF[Boost][Stop]"},
    {"forward-right", POS, NEG, UP, UP, "boost 0, 5", "RF"},
    {"forward-right boost", POS, NEG, DOWN, UP, "boost 1, 5", "RF[Boost]"},
    {"forward-right stop", POS, NEG, UP, DOWN, "9", "RF[Stop]"},
    {"forward-right both", POS, NEG, DOWN, DOWN, "9", "RF[Boost][Stop]"},
    {"back-left", NEG, POS, UP, UP, "boost 0, 6", "LB"},
    {"back-left boost", NEG, POS, DOWN, UP, "boost 1, 6", "LB[Boost]"},
    {"back-left stop", NEG, POS, UP, DOWN, "9", "LB[Stop]"},
    {"back-left both", NEG, POS, DOWN, DOWN, "9", "LB[Boost][Stop]"},
    {"back-right", POS, POS, UP, UP, "boost 0, 7", "RB"},
    {"back-right boost", POS, POS, DOWN, UP, "boost 1, 7", "RB[Boost]"},
    {"back-right stop", POS, POS, UP, DOWN, "9", "RB[Stop]"},
    {"back-right both", POS, POS, DOWN, DOWN, "9", "RB[Boost][Stop]"},
};

template <size_t N>
void ExpectDecisions(const DecisionCase (&table)[N])
{
    for (const DecisionCase& c : table)
    {
        SCOPED_TRACE(c.name);
        DriveInput input = MakeDriveInput(c.lX, c.lY, c.button0, c.button1);
        if (c.plan == nullptr)
        {
            EXPECT_TRUE(IsIdle(input));
            continue;
        }
        ASSERT_FALSE(IsIdle(input));
        EXPECT_EQ(c.plan, Describe(PlanBandSends(input)));
        EXPECT_EQ(c.line, FormatLogLine(input));
    }
}

TEST(DriveMapping, DecisionTableGivesExactPlanAndLine)
{
    ExpectDecisions(kDecisionTable);
}

TEST(DriveMapping, StickAtTheIntegerExtremesDrivesLikeAFullDeflection)
{
    const std::int32_t MIN = INT32_MIN, MAX = INT32_MAX;
    const DecisionCase extremes[] = {
        {"forward-left", MIN, MIN, UP, UP, "boost 0, 4", "LF"},
        {"forward-right", MAX, MIN, UP, UP, "boost 0, 5", "RF"},
        {"back-left boost", MIN, MAX, DOWN, UP, "boost 1, 6", "LB[Boost]"},
        {"back-right stop", MAX, MAX, UP, DOWN, "9", "RB[Stop]"},
        {"left, y one short of the threshold", MIN, -500, UP, UP, "boost 0, 2", "L"},
        {"back, x one short of the threshold", 500, MAX, UP, UP, "boost 0, 1", "B"},
    };
    ExpectDecisions(extremes);
}

TEST(DriveMapping, AxisThresholdsAreStrictAndExtremesCount)
{
    struct AxisCase
    {
        std::int32_t value;
        bool bNegative; // left or forward
        bool bPositive; // right or back
    };
    const AxisCase cases[] = {
        {-499, false, false},         {-500, false, false},         {-501, true, false},      {499, false, false},
        {500, false, false},          {501, false, true},           {0, false, false},        {INT32_MIN, true, false},
        {INT32_MIN + 1, true, false}, {INT32_MAX - 1, false, true}, {INT32_MAX, false, true},
    };
    for (const AxisCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        DriveInput onX = MakeDriveInput(c.value, 0, 0, 0);
        EXPECT_EQ(c.bNegative, onX.bLeft);
        EXPECT_EQ(c.bPositive, onX.bRight);
        EXPECT_FALSE(onX.bForward || onX.bBack);
        DriveInput onY = MakeDriveInput(0, c.value, 0, 0);
        EXPECT_EQ(c.bNegative, onY.bForward);
        EXPECT_EQ(c.bPositive, onY.bBack);
        EXPECT_FALSE(onY.bLeft || onY.bRight);
    }
}

TEST(DriveMapping, OnlyTheHighBitOfAButtonCounts)
{
    // Every byte on button 0, its complement on button 1, so each sees all 256 values beside the other.
    for (int value = 0; value <= 0xFF; ++value)
    {
        SCOPED_TRACE(value);
        const std::uint8_t button0 = static_cast<std::uint8_t>(value);
        const std::uint8_t button1 = static_cast<std::uint8_t>(value ^ 0xFF);
        DriveInput input = MakeDriveInput(0, 0, button0, button1);
        EXPECT_EQ(value >= 0x80, input.bBoost);
        EXPECT_EQ(value < 0x80, input.bStop);
        EXPECT_FALSE(input.bLeft || input.bRight || input.bForward || input.bBack);
        EXPECT_EQ(MakeDriveInput(0, 0, button0, 0).bBoost, value >= 0x80);
        EXPECT_EQ(MakeDriveInput(0, 0, 0, button0).bStop, value >= 0x80);
    }
}

} // namespace
