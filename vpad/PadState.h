#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

namespace vpad {

const int PAD_BUTTON_COUNT = 128;

// What the test or demo holds on controller 0: the stick in the range the program set, and the buttons.
struct PadState
{
    std::int32_t lX = 0;
    std::int32_t lY = 0;
    std::bitset<PAD_BUTTON_COUNT> buttons;
};

// "lX lY b0 b1 ..." with each b 0 (released) or not 0 (pressed); none if malformed or empty.
std::optional<PadState> ParsePadState(const std::string& text);

} // namespace vpad
