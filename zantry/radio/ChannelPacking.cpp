#include "zantry/radio/ChannelPacking.h"

std::uint16_t ChannelValue(std::uint16_t widthUs, unsigned roundingFifths)
{
    const long offset = static_cast<long>(widthUs) - RADIO_NEUTRAL_US;
    const long magnitude = (8 * (offset < 0 ? -offset : offset) + static_cast<long>(roundingFifths)) / 5;
    const long value = CHANNEL_VALUE_CENTRE + (offset < 0 ? -magnitude : magnitude);
    if (value < 0)
        return 0;
    return static_cast<std::uint16_t>(value > CHANNEL_VALUE_MAX ? CHANNEL_VALUE_MAX : value);
}

void PackChannels(const ChannelValues& values, std::uint8_t* out)
{
    std::uint32_t bits = 0;
    unsigned count = 0;
    for (const std::uint16_t value : values)
    {
        bits |= static_cast<std::uint32_t>(value & CHANNEL_VALUE_MAX) << count;
        count += 11;
        while (count >= 8)
        {
            *out++ = static_cast<std::uint8_t>(bits);
            bits >>= 8;
            count -= 8;
        }
    }
}

void PackWidths(const ChannelWidths& widths, unsigned roundingFifths, std::uint8_t* out)
{
    ChannelValues values;
    for (std::size_t i = 0; i < RADIO_CHANNELS; ++i)
        values[i] = ChannelValue(widths[i], roundingFifths);
    PackChannels(values, out);
}
