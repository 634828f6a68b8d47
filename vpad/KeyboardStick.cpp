#include "vpad/KeyboardStick.h"

namespace vpad {
namespace {

const int BOOST_BUTTON = 0;
const int STOP_BUTTON = 1;

bool Held(int nKey)
{
    return (GetAsyncKeyState(nKey) & 0x8000) != 0;
}

LONG Axis(bool toMin, bool toMax, LONG lMin, LONG lMax)
{
    if (toMin == toMax)
        return static_cast<LONG>(lMin + (static_cast<long long>(lMax) - lMin) / 2);
    return toMin ? lMin : lMax;
}

} // namespace

StickKeys CKeyboardStick::HeldKeys()
{
    StickKeys keys;
    keys.up = Held(VK_UP);
    keys.down = Held(VK_DOWN);
    keys.left = Held(VK_LEFT);
    keys.right = Held(VK_RIGHT);
    keys.boost = Held('Z');
    keys.stop = Held('X');
    return keys;
}

// Up is the low end of the y axis, as on a game controller's stick.
PadState CKeyboardStick::StateOf(const StickKeys& keys, LONG lMin, LONG lMax)
{
    PadState state;
    state.lX = Axis(keys.left, keys.right, lMin, lMax);
    state.lY = Axis(keys.up, keys.down, lMin, lMax);
    state.buttons[BOOST_BUTTON] = keys.boost;
    state.buttons[STOP_BUTTON] = keys.stop;
    return state;
}

} // namespace vpad
