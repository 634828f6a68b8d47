#pragma once

#include "zantry/radio/RadioChannels.h"

#include <cstddef>
#include <cstdint>

// A CRSF frame as we send it: start byte, length (type, payload and CRC), type, payload, then the
// CRC-8 of type and payload.
class CCrsfFrame
{
public:
    // The start byte every receiver of CRSF takes (modules, radios' trainer input, flight
    // controllers); 0xEE, a radio's address for its own module, is refused by EdgeTX's trainer input.
    static constexpr std::uint8_t SYNC = 0xC8;
    // Modules answer a radio under its address.
    static constexpr std::uint8_t ADDRESS_RADIO = 0xEA;
    static constexpr std::uint8_t ADDRESS_MODULE = 0xEE;
    static constexpr std::uint8_t TYPE_LINK_STATISTICS = 0x14;
    static constexpr std::uint8_t TYPE_CHANNELS = 0x16;
    static constexpr std::uint8_t TYPE_COMMAND = 0x32;
    static constexpr std::uint8_t MIN_LENGTH = 2;
    static constexpr std::uint8_t MAX_LENGTH = 62;
    static constexpr std::size_t MAX_SIZE = MAX_LENGTH + 2;

    // The 11-bit value for a width: round((width - 1500) * 8 / 5) + 992, which receivers turn back
    // into the width within a microsecond whether they truncate or round.
    static std::uint16_t Ticks(std::uint16_t widthUs);

    // The 16 channels, 22 bytes, length 24: a 25th byte would mean something else to ExpressLRS.
    static CCrsfFrame Channels(const ChannelWidths& widths);
    // Model select (command 0x10 0x05), which an ExpressLRS module waits for before it transmits and
    // which Model Match compares with the receiver's.
    static CCrsfFrame ModelSelect(std::uint8_t modelId);

    const std::uint8_t* Bytes() const { return m_abyBytes; }
    std::size_t Size() const { return m_nSize; }

private:
    CCrsfFrame(std::uint8_t type, const std::uint8_t* payload, std::size_t size);

    std::uint8_t m_abyBytes[MAX_SIZE];
    std::size_t m_nSize;
};
