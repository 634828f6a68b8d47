#include "firmware/core/DriveState.h"

#include "drivecode/DriveCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// Steering and throttle widths as "steering throttle", the other channels checked to stay centred.
std::string Widths(const CDriveState& state)
{
    uint16_t widths[PPM_CHANNELS];
    state.Channels(widths);
    const DriveSettings& s = state.Settings();
    for (uint8_t i = 0; i < PPM_CHANNELS; ++i)
    {
        if (i != s.nSteeringChannel && i != s.nThrottleChannel)
        {
            EXPECT_EQ(PPM_CENTRE_US, widths[i]) << "channel " << int(i);
        }
    }
    return std::to_string(widths[s.nSteeringChannel]) + " " + std::to_string(widths[s.nThrottleChannel]);
}

DriveSettings Custom()
{
    DriveSettings s = DriveSettings::Defaults();
    s.steering = {1100, 1520, 1900, true};
    s.throttle = {988, 1500, 2012, false};
    s.nNormalPercent = 25;
    s.nBoostPercent = 75;
    s.nSteeringChannel = 3;
    s.nThrottleChannel = 2;
    return s;
}

struct CodeCase
{
    uint8_t code;
    const char* normal;  // defaults, boost off
    const char* boosted; // defaults, boost on
    const char* custom;  // Custom(), boost on
};

const CodeCase kCodes[] = {
    {0, "1500 1750", "1500 2000", "1520 1884"}, // forward
    {1, "1500 1250", "1500 1000", "1520 1116"}, // back
    {2, "1000 1500", "1000 1500", "1900 1500"}, // left (reversed steering in Custom)
    {3, "2000 1500", "2000 1500", "1100 1500"}, // right
    {4, "1000 1750", "1000 2000", "1900 1884"}, // forward left
    {5, "2000 1750", "2000 2000", "1100 1884"}, // forward right
    {6, "1000 1250", "1000 1000", "1900 1116"}, // back left
    {7, "2000 1250", "2000 1000", "1100 1116"}, // back right
    {9, "1500 1500", "1500 1500", "1520 1500"}, // stop
};

TEST(DriveState, EveryCodeMovesTheRightChannelsTheRightWay)
{
    for (const CodeCase& c : kCodes)
    {
        SCOPED_TRACE("code " + std::to_string(c.code));
        CDriveState state;
        ASSERT_TRUE(state.Command(c.code));
        EXPECT_EQ(c.normal, Widths(state));
        state.SetBoost(true);
        EXPECT_EQ(c.boosted, Widths(state));
        state.Configure(Custom());
        EXPECT_EQ(c.custom, Widths(state));
        state.Neutral();
        EXPECT_EQ("1520 1500", Widths(state));
    }
}

TEST(DriveState, StartsNeutralAndRefusesUnknownCodes)
{
    CDriveState state;
    EXPECT_EQ("1500 1500", Widths(state));
    ASSERT_TRUE(state.Command(5));
    for (uint8_t code : {8, 10, 0x7F, 0xFF})
    {
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_FALSE(state.Command(code));
        EXPECT_EQ("2000 1750", Widths(state));
    }
    state.SetBoost(true);
    state.Neutral();
    state.Command(0);
    EXPECT_EQ("1500 1750", Widths(state)) << "neutral turns boost off";
}

// The board's state follows the shared table: it takes exactly its codes, and each moves the two
// channels the way its deflection says, whatever the channels' order.
TEST(DriveState, TakesTheSharedCodesAndMovesTheWayTheirTableSays)
{
    DriveSettings swapped = DriveSettings::Defaults();
    swapped.nSteeringChannel = 1;
    swapped.nThrottleChannel = 0;
    for (int nCode = 0; nCode <= 0xFF; ++nCode)
    {
        SCOPED_TRACE("code " + std::to_string(nCode));
        CDriveState state;
        state.Configure(swapped);
        ASSERT_EQ(IsDriveCode(nCode), state.Command(static_cast<uint8_t>(nCode)));
        uint16_t widths[PPM_CHANNELS];
        state.Channels(widths);
        const Deflection d = DeflectionOf(nCode);
        EXPECT_EQ(d.throttle, (widths[0] > PPM_CENTRE_US) - (widths[0] < PPM_CENTRE_US)) << "throttle";
        EXPECT_EQ(d.steering, (widths[1] > PPM_CENTRE_US) - (widths[1] < PPM_CENTRE_US)) << "steering";
    }
}

TEST(DriveSettings, ReadBackWhatIsWrittenAndRefuseWhatNoRadioTakes)
{
    uint8_t payload[CONFIG_PAYLOAD_SIZE];
    Custom().Encode(payload);
    DriveSettings read = DriveSettings::Defaults();
    ASSERT_TRUE(DriveSettings::Decode(payload, CONFIG_PAYLOAD_SIZE, read));
    uint8_t again[CONFIG_PAYLOAD_SIZE];
    read.Encode(again);
    EXPECT_EQ(0, std::memcmp(payload, again, CONFIG_PAYLOAD_SIZE));

    struct Bad
    {
        const char* name;
        void (*spoil)(DriveSettings&);
    };
    const Bad bad[] = {
        {"low below 800", [](DriveSettings& s) { s.steering.nLowUs = 799; }},
        {"high above 2200", [](DriveSettings& s) { s.throttle.nHighUs = 2201; }},
        {"centre not inside", [](DriveSettings& s) { s.throttle.nCentreUs = s.throttle.nHighUs; }},
        {"ends swapped", [](DriveSettings& s) { std::swap(s.steering.nLowUs, s.steering.nHighUs); }},
        {"boost over 100 %", [](DriveSettings& s) { s.nBoostPercent = 101; }},
        {"channel 9", [](DriveSettings& s) { s.nThrottleChannel = PPM_CHANNELS; }},
        {"one channel for both", [](DriveSettings& s) { s.nThrottleChannel = s.nSteeringChannel; }},
    };
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.name);
        DriveSettings s = Custom();
        b.spoil(s);
        s.Encode(payload);
        DriveSettings out = DriveSettings::Defaults();
        EXPECT_FALSE(DriveSettings::Decode(payload, CONFIG_PAYLOAD_SIZE, out));
        EXPECT_EQ(1000, out.steering.nLowUs) << "left untouched";
    }
    Custom().Encode(payload);
    payload[12] |= 8;
    EXPECT_FALSE(DriveSettings::Decode(payload, CONFIG_PAYLOAD_SIZE, read)) << "unknown flag";
    EXPECT_FALSE(DriveSettings::Decode(payload, CONFIG_PAYLOAD_SIZE - 1, read)) << "short payload";
}

} // namespace
