/*
 * Checks how a set of held keys becomes a stick position and buttons. The keys are passed to the
 * static StateOf as plain flags, so no window or real keyboard takes part. One test walks a table
 * of combinations over -1000 to 1000; the other looks at the centre of a range that starts at 0.
 */
#include "vpad/KeyboardStick.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    const char* held;
    vpad::StickKeys keys;
    LONG lX;
    LONG lY;
    bool boost;
    bool stop;
};

vpad::StickKeys Keys(bool up, bool down, bool left, bool right, bool boost = false, bool stop = false)
{
    vpad::StickKeys keys;
    keys.up = up;
    keys.down = down;
    keys.left = left;
    keys.right = right;
    keys.boost = boost;
    keys.stop = stop;
    return keys;
}

TEST(KeyboardStick, ArrowsDeflectFullyAndZAndXHoldTheFirstTwoButtons)
{
    // Up is the negative direction, and opposite keys cancel: up, down and right together give lX
    // 1000 and lY 0.
    const KeyCase cases[] = {
        {"nothing", Keys(false, false, false, false), 0, 0, false, false},
        {"up", Keys(true, false, false, false), 0, -1000, false, false},
        {"down", Keys(false, true, false, false), 0, 1000, false, false},
        {"left", Keys(false, false, true, false), -1000, 0, false, false},
        {"right", Keys(false, false, false, true), 1000, 0, false, false},
        {"up and right", Keys(true, false, false, true), 1000, -1000, false, false},
        {"down and left", Keys(false, true, true, false), -1000, 1000, false, false},
        {"up and down", Keys(true, true, false, true), 1000, 0, false, false},
        {"all four", Keys(true, true, true, true), 0, 0, false, false},
        {"up with Z", Keys(true, false, false, false, true), 0, -1000, true, false},
        {"X alone", Keys(false, false, false, false, false, true), 0, 0, false, true},
        {"Z and X", Keys(false, false, false, false, true, true), 0, 0, true, true},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.held);
        vpad::PadState state = vpad::CKeyboardStick::StateOf(c.keys, -1000, 1000);
        EXPECT_EQ(state.lX, c.lX);
        EXPECT_EQ(state.lY, c.lY);
        EXPECT_EQ(state.buttons[0], c.boost);
        EXPECT_EQ(state.buttons[1], c.stop);
        // Each bool adds 0 or 1, so "Z and X" expects exactly two buttons; one set beyond the
        // first two would show here.
        EXPECT_EQ(state.buttons.count(), static_cast<size_t>(c.boost + c.stop));
    }
}

TEST(KeyboardStick, CentreIsTheMiddleOfTheRangeTheProgramSet)
{
    vpad::PadState state = vpad::CKeyboardStick::StateOf(Keys(false, false, true, false), 0, 65535);
    EXPECT_EQ(state.lX, 0);
    // The middle of 0 to 65535 is 32767.5, and the half is dropped.
    EXPECT_EQ(state.lY, 32767);
}

} // namespace
