#include "tests/component/radio/GoldenFrames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<unsigned> ParseValues(const std::string& text)
{
    std::vector<unsigned> values;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        values.push_back(static_cast<unsigned>(std::stoul(item)));
    return values;
}

std::vector<std::uint8_t> ParseHex(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

std::vector<GoldenFrame> GoldenFrames(const std::string& kind)
{
    const char* path = std::getenv("RADIO_GOLDEN_FRAMES");
    std::ifstream file(path ? path : "");
    EXPECT_TRUE(file.is_open()) << "RADIO_GOLDEN_FRAMES=" << (path ? path : "(unset)");
    std::vector<GoldenFrame> frames;
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        GoldenFrame frame;
        std::string values, bytes;
        in >> frame.kind >> frame.name >> values >> bytes;
        if (frame.kind != kind)
            continue;
        frame.values = ParseValues(values);
        frame.bytes = ParseHex(bytes);
        frames.push_back(frame);
    }
    EXPECT_FALSE(frames.empty()) << "no golden frames of kind " << kind;
    return frames;
}

ChannelWidths WidthsOf(const GoldenFrame& frame)
{
    ChannelWidths widths{};
    EXPECT_EQ(RADIO_CHANNELS, frame.values.size()) << frame.name;
    for (std::size_t i = 0; i < RADIO_CHANNELS && i < frame.values.size(); ++i)
        widths[i] = static_cast<std::uint16_t>(frame.values[i]);
    return widths;
}

std::vector<ChannelWidths> WidthSweep()
{
    std::vector<ChannelWidths> sweep;
    for (unsigned first = 880; first < 2160; first += RADIO_CHANNELS)
    {
        ChannelWidths widths;
        for (std::size_t i = 0; i < RADIO_CHANNELS; ++i)
            widths[i] = static_cast<std::uint16_t>(first + i);
        sweep.push_back(widths);
    }
    return sweep;
}

ChannelValues UnpackChannels(const std::uint8_t* packed)
{
    ChannelValues values{};
    for (std::size_t bit = 0; bit < RADIO_CHANNELS * 11; ++bit)
    {
        if (packed[bit / 8] & (1u << (bit % 8)))
            values[bit / 11] = static_cast<std::uint16_t>(values[bit / 11] | (1u << (bit % 11)));
    }
    return values;
}
