#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Both protocols carry 16 channels; a unit drives a few of them and leaves the rest at the centre.
constexpr std::size_t RADIO_CHANNELS = 16;
constexpr std::uint16_t RADIO_NEUTRAL_US = 1500;

// Pulse widths in microseconds, channel 1 first.
using ChannelWidths = std::array<std::uint16_t, RADIO_CHANNELS>;

// What a unit sends when no command holds: every channel at its centre.
inline ChannelWidths NeutralWidths()
{
    ChannelWidths widths;
    widths.fill(RADIO_NEUTRAL_US);
    return widths;
}
