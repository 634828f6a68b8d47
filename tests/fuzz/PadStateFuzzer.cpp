// The state file of controller 0: the input is the file's text.
#include "tests/fuzz/FuzzInput.h"
#include "vpad/PadState.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<vpad::PadState> state =
        vpad::ParsePadState(std::string(reinterpret_cast<const char*>(data), size));
    if (!state)
        return 0;
    // A state that was read, written out again, reads back the same.
    std::string text = std::to_string(state->lX) + " " + std::to_string(state->lY);
    for (int i = 0; i < vpad::PAD_BUTTON_COUNT; ++i)
        text += state->buttons[i] ? " 1" : " 0";
    const std::optional<vpad::PadState> again = vpad::ParsePadState(text);
    Require(again.has_value(), "a state read back", text);
    Require(again->lX == state->lX && again->lY == state->lY && again->buttons == state->buttons,
            "a state reads back the same", text);
    return 0;
}
