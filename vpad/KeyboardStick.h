#pragma once

#include "vpad/DirectInput.h"
#include "vpad/PadState.h"

namespace vpad {

// The keys of the keyboard stick. Z and X hold buttons 0 (boost) and 1 (stop): the dialog acts on
// none of these, unlike Space (the focused band's tick), Enter, Esc and Tab.
struct StickKeys
{
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool boost = false;
    bool stop = false;
};

// Controller 0 driven by the keyboard, read when the program asks for the state: no hook, no thread.
class CKeyboardStick
{
public:
    // The keys held now, as the keyboard's asynchronous state says.
    static StickKeys HeldKeys();
    // Each held arrow deflects the stick fully within [lMin, lMax]; opposite arrows cancel.
    static PadState StateOf(const StickKeys& keys, LONG lMin, LONG lMax);
};

} // namespace vpad
