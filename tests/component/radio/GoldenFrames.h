#pragma once

#include "zantry/radio/ChannelPacking.h"

#include <cstdint>
#include <string>
#include <vector>

// The frames of golden_frames.txt, which the Python decoder's test reads as well.
struct GoldenFrame
{
    std::string kind;
    std::string name;
    std::vector<unsigned> values;
    std::vector<std::uint8_t> bytes;
};

// Every frame of one kind; fails the test when the file (named by RADIO_GOLDEN_FRAMES) cannot be read.
std::vector<GoldenFrame> GoldenFrames(const std::string& kind);

ChannelWidths WidthsOf(const GoldenFrame& frame);

// 880..2159 µs, all that 11 bits hold around the centre, 16 consecutive widths to a set.
std::vector<ChannelWidths> WidthSweep();

// The 16 channels out of 22 packed bytes, read bit by bit.
ChannelValues UnpackChannels(const std::uint8_t* packed);
