#include "vpad/PadState.h"

#include <climits>
#include <sstream>

namespace vpad {

std::optional<PadState> ParsePadState(const std::string& text)
{
    std::istringstream in(text);
    PadState state;
    long long x = 0, y = 0;
    if (!(in >> x >> y) || x < LONG_MIN || x > LONG_MAX || y < LONG_MIN || y > LONG_MAX)
        return std::nullopt;
    state.lX = static_cast<LONG>(x);
    state.lY = static_cast<LONG>(y);
    std::string token;
    for (int button = 0; in >> token; ++button)
    {
        if (button == PAD_BUTTON_COUNT || token.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        state.buttons[button] = token.find_first_not_of('0') != std::string::npos;
    }
    return state;
}

} // namespace vpad
