/*
 * Reads the two axes and then the buttons from text separated by whitespace, and gives nothing if
 * a part of it is malformed.
 */
#include "vpad/PadState.h"

#include <cstdint>
#include <sstream>

namespace vpad {

std::optional<PadState> ParsePadState(const std::string& text)
{
    std::istringstream in(text);
    PadState state;
    long long x = 0, y = 0;
    if (!(in >> x >> y) || x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
        return std::nullopt;
    state.lX = static_cast<std::int32_t>(x);
    state.lY = static_cast<std::int32_t>(y);
    std::string token;
    // Buttons the text leaves out stay released; a 129th token, or one with a sign or a letter,
    // refuses the whole text.
    for (int button = 0; in >> token; ++button)
    {
        if (button == PAD_BUTTON_COUNT || token.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        // No number is built, so a long token cannot overflow: 00 is released, 010 is pressed.
        state.buttons[button] = token.find_first_not_of('0') != std::string::npos;
    }
    return state;
}

} // namespace vpad
