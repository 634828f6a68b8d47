#pragma once

#include "zantry/radio/RadioChannels.h"

#include <cstddef>
#include <cstdint>

// An SBUS frame: start byte, the 16 channels in 22 bytes, a flags byte, end byte. The flags stay
// clear: EdgeTX drops a frame that says frame lost or failsafe, and we never mean either.
class CSbusFrame
{
public:
    static constexpr std::size_t SIZE = 25;
    static constexpr std::uint8_t START = 0x0F;
    // Exactly 0x00: EdgeTX refuses the end bytes of SBUS2.
    static constexpr std::uint8_t END = 0x00;

    // The 11-bit value EdgeTX reads back as this width: it takes trunc((value - 992) * 5 / 8) µs
    // from the centre, so the value is rounded away from the centre, not to the nearest.
    static std::uint16_t Value(std::uint16_t widthUs);

    explicit CSbusFrame(const ChannelWidths& widths);

    const std::uint8_t* Bytes() const { return m_abyBytes; }

private:
    std::uint8_t m_abyBytes[SIZE];
};
