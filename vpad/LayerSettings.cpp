#include "vpad/VirtualPad.h"

namespace vpad {

// The shipped layer reads no settings: one keyboard stick, no faults, no state file, no journal.
PadSettings StartingPadSettings()
{
    PadSettings settings;
    settings.controllers = {{KEYBOARD_STICK_NAME, KEYBOARD_STICK_PRODUCT}};
    settings.keyboard = true;
    return settings;
}

} // namespace vpad
