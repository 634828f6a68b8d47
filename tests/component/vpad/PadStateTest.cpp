/*
 * Checks the parser for a line of pad state: two signed 32-bit stick values, then up to 128 button
 * numbers, where anything but zero means held. One test compares accepted lines with the expected
 * stick and held buttons, and the other lists lines that must give no state at all.
 */
#include "vpad/PadState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Pressed(const vpad::PadState& state)
{
    std::vector<int> pressed;
    for (int i = 0; i < vpad::PAD_BUTTON_COUNT; ++i)
        if (state.buttons[i])
            pressed.push_back(i);
    return pressed;
}

TEST(PadState, LinesGiveTheStickAsWrittenAndTheButtonsThatAreNotZero)
{
    struct Case
    {
        std::string text;
        std::int32_t lX, lY;
        std::vector<int> pressed;
    };
    std::string allHeld = "0 0";
    for (int i = 0; i < 128; ++i)
        allHeld += " 1";
    std::vector<int> every;
    for (int i = 0; i < 128; ++i)
        every.push_back(i);
    // Button numbers have no size limit: 007 and the 23-digit number both count as held, while
    // 0000 is released.
    const Case cases[] = {
        {"-800 -900 1 0", -800, -900, {0}},
        {"  5\t6\r\n", 5, 6, {}},
        {"0 0 007 0000 255 99999999999999999999999", 0, 0, {0, 2, 3}},
        // The device clamps to its range; the file keeps any 32-bit value.
        {"2147483647 -2147483648", INT32_MAX, INT32_MIN, {}},
        {allHeld, 0, 0, every},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::optional<vpad::PadState> state = vpad::ParsePadState(c.text);
        // This must end the test on failure, because the optional is dereferenced below.
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->lX, c.lX);
        EXPECT_EQ(state->lY, c.lY);
        EXPECT_EQ(Pressed(*state), c.pressed);
    }
}

TEST(PadState, MalformedLinesGiveNoState)
{
    std::string tooMany = "0 0";
    for (int i = 0; i < 129; ++i)
        tooMany += " 0";
    // 2147483648 and -2147483649 are each one step outside 32 bits, and tooMany has 129 buttons.
    const std::string cases[] = {
        "",       " \n",    "12",      "x 0",          "1.5 2",         "1 2 x",
        "1 2 -1", "1 2 +1", "0 0 0x1", "2147483648 0", "0 -2147483649", "99999999999999999999 0",
        tooMany,
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_FALSE(vpad::ParsePadState(text).has_value());
    }
}

} // namespace
