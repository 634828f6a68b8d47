#pragma once

#include <stdint.h>

// What a drive code means, once for every side that speaks them: the transmitter library, its
// simulated models on the field and the serial unit's firmware (built for the board as well, so
// plain C++14 and no library). The program's own names for the codes are drive/'s; a test ties the
// two, and the Python tests read this file.

// Codes 0 to DRIVE_DIRECTIONS - 1 each head one way; there is deliberately no code 8.
const uint8_t DRIVE_DIRECTIONS = 8;
const uint8_t DRIVE_CODE_STOP = 9;

constexpr bool IsDirectionCode(int nCode)
{
    return nCode >= 0 && nCode < DRIVE_DIRECTIONS;
}

constexpr bool IsDriveCode(int nCode)
{
    return IsDirectionCode(nCode) || nCode == DRIVE_CODE_STOP;
}

// Where a code moves the throttle and the steering: +1 forward or right, -1 back or left.
struct Deflection
{
    int8_t throttle;
    int8_t steering;
};

// By code.
constexpr Deflection DEFLECTIONS[DRIVE_DIRECTIONS] = {
    {1, 0},   // forward
    {-1, 0},  // back
    {0, -1},  // left
    {0, 1},   // right
    {1, -1},  // forward left
    {1, 1},   // forward right
    {-1, -1}, // back left
    {-1, 1},  // back right
};

// Stop, and any code that is not a direction, moves nothing.
constexpr Deflection DeflectionOf(int nCode)
{
    return IsDirectionCode(nCode) ? DEFLECTIONS[nCode] : Deflection{0, 0};
}

const uint8_t PPM_CHANNELS = 8;
const uint16_t PPM_CENTRE_US = 1500;

// One channel's end points and centre in microseconds; reversed swaps the two ends.
struct ChannelRange
{
    uint16_t nLowUs;
    uint16_t nCentreUs;
    uint16_t nHighUs;
    bool bReversed;
};

// How a code and boost become channel widths.
struct ChannelMap
{
    ChannelRange steering;
    ChannelRange throttle;
    uint8_t nNormalPercent; // throttle deflection without and with boost, as a share of the range
    uint8_t nBoostPercent;
    uint8_t nSteeringChannel; // 0-based
    uint8_t nThrottleChannel;
};

// What the board takes until it is told otherwise; it fits most radios.
constexpr ChannelMap DEFAULT_CHANNEL_MAP = {
    {1000, PPM_CENTRE_US, 2000, false}, {1000, PPM_CENTRE_US, 2000, false}, 50, 100, 0, 1};

// The width percent of the way from the centre towards the end direction points to.
inline uint16_t ChannelWidth(const ChannelRange& range, int8_t direction, uint8_t percent)
{
    if (range.bReversed)
        direction = static_cast<int8_t>(-direction);
    if (direction > 0)
        return static_cast<uint16_t>(range.nCentreUs +
                                     static_cast<uint32_t>(range.nHighUs - range.nCentreUs) * percent / 100);
    if (direction < 0)
        return static_cast<uint16_t>(range.nCentreUs -
                                     static_cast<uint32_t>(range.nCentreUs - range.nLowUs) * percent / 100);
    return range.nCentreUs;
}

// nChannels widths (the board's PPM_CHANNELS, or a radio protocol's more): the two channels as the
// code and boost set them, every other one centred.
inline void MapChannels(const ChannelMap& map, int nCode, bool bBoost, uint16_t* widths,
                        uint8_t nChannels = PPM_CHANNELS)
{
    for (uint8_t i = 0; i < nChannels; ++i)
        widths[i] = PPM_CENTRE_US;
    const Deflection d = DeflectionOf(nCode);
    widths[map.nSteeringChannel] = ChannelWidth(map.steering, d.steering, 100);
    widths[map.nThrottleChannel] =
        ChannelWidth(map.throttle, d.throttle, bBoost ? map.nBoostPercent : map.nNormalPercent);
}
