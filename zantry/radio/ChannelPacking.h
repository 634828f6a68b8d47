#pragma once

#include "zantry/radio/RadioChannels.h"

// CRSF and SBUS carry a channel alike: an 11-bit value, 992 at the centre, 8 values to 5 µs, and 16
// of them packed least significant bit first in 22 bytes. They differ only in how a receiver turns
// a value back into microseconds, so in how a width is rounded.
constexpr std::size_t PACKED_CHANNELS_SIZE = 22;
constexpr std::uint16_t CHANNEL_VALUE_CENTRE = 992;
constexpr std::uint16_t CHANNEL_VALUE_MAX = 0x7FF;

// The widths an 11-bit value carries, rounded either way: 880 µs is value 0, 2159 µs is 2046 or 2047;
// one microsecond further and the value would be clamped.
constexpr std::uint16_t CARRIED_SHORTEST_US = 880;
constexpr std::uint16_t CARRIED_LONGEST_US = 2159;

using ChannelValues = std::array<std::uint16_t, RADIO_CHANNELS>;

// The centre plus or minus floor(|width - 1500| * 8 / 5 + roundingFifths / 5), clamped to 11 bits.
// The product is a whole number of fifths, so 2 rounds it to the nearest (it never ends in .5) and
// 4 rounds it up.
std::uint16_t ChannelValue(std::uint16_t widthUs, unsigned roundingFifths);

void PackChannels(const ChannelValues& values, std::uint8_t* out);
void PackWidths(const ChannelWidths& widths, unsigned roundingFifths, std::uint8_t* out);
