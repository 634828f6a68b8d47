/*
 * Checks how a map of VPAD_ variables turns into pad settings plus a text of complaints. The tests
 * hand their variables to ReadPadSettingsFrom through Read, so a case is written out in code
 * instead of being set in the process. They move from the defaults through valid values and their
 * limits to refused values, where a bad setting costs one complaint line and leaves its default in
 * force.
 */
#include "tests/support/PadSettingsFromMap.h"
#include "vpad/PadSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Variables = vpad::SettingVariables;

const HRESULT INVALID_ARGUMENT = static_cast<HRESULT>(0x80070057u);

using ReadResult = vpad::SettingsRead;

ReadResult Read(const Variables& variables)
{
    return vpad::ReadPadSettingsFrom(variables);
}

const vpad::Fault& FaultOf(const vpad::PadSettings& settings, vpad::FaultPoint point)
{
    // The array is indexed by the enumerator's value, so its entries must stay in the order of
    // FaultPoint.
    return settings.faults[static_cast<int>(point)];
}

TEST(PadSettings, NothingSetGivesOneDefaultPadAndNoFaults)
{
    ReadResult result = Read({});
    EXPECT_EQ(result.errors, "");
    ASSERT_EQ(result.settings.controllers.size(), 1u);
    EXPECT_EQ(result.settings.controllers[0].productName, "Virtual Pad 1");
    // The first group carries the pad's number: 0001 here for pad 1, and 0003 for pad 3 in the
    // next test.
    EXPECT_EQ(vpad::FormatGuid(result.settings.controllers[0].guidProduct), "{00011209-0000-0000-0000-504944564944}");
    for (const vpad::Fault& fault : result.settings.faults)
        EXPECT_FALSE(fault.active);
    EXPECT_EQ(result.settings.journalPath, "");
    EXPECT_EQ(result.settings.stateFilePath, "");
}

TEST(PadSettings, ValidSettingsNameThePadsTheirGuidsAndTheFaults)
{
    const std::string shared = "{12345678-9ABC-DEF0-1122-334455667788}";
    // Three pads get only two names and two GUIDs, so the third falls back to the defaults for its
    // position. The GUID is deliberately the same twice: a shared product GUID is accepted.
    ReadResult result = Read({
        {"VPAD_COUNT", "3"},
        {"VPAD_NAMES", "Left pad|Right pad"},
        {"VPAD_GUIDS", shared + "|" + shared},
        {"VPAD_FAULTS", "Poll@5,SetProperty=0x80070057"},
        {"VPAD_JOURNAL", "Z:\\tmp\\journal.txt"},
        {"VPAD_STATE_FILE", "Z:\\tmp\\state.txt"},
    });
    EXPECT_EQ(result.errors, "");
    const auto& pads = result.settings.controllers;
    ASSERT_EQ(pads.size(), 3u);
    EXPECT_EQ(pads[0].productName, "Left pad");
    EXPECT_EQ(pads[1].productName, "Right pad");
    EXPECT_EQ(pads[2].productName, "Virtual Pad 3");
    EXPECT_EQ(vpad::FormatGuid(pads[0].guidProduct), shared);
    EXPECT_EQ(vpad::FormatGuid(pads[1].guidProduct), shared);
    EXPECT_EQ(vpad::FormatGuid(pads[2].guidProduct), "{00031209-0000-0000-0000-504944564944}");

    const vpad::Fault& poll = FaultOf(result.settings, vpad::FaultPoint::Poll);
    EXPECT_TRUE(poll.active);
    // "Poll@5" gives the first failing call but no result code, so the code defaults to
    // DIERR_INPUTLOST.
    EXPECT_EQ(poll.fromCall, 5);
    EXPECT_EQ(poll.hr, DIERR_INPUTLOST);
    const vpad::Fault& property = FaultOf(result.settings, vpad::FaultPoint::SetProperty);
    EXPECT_TRUE(property.active);
    // "SetProperty=0x80070057" gives a code but no call number, so the fault starts at call 1.
    EXPECT_EQ(property.fromCall, 1);
    EXPECT_EQ(property.hr, INVALID_ARGUMENT);
    EXPECT_FALSE(FaultOf(result.settings, vpad::FaultPoint::CreateDevice).active);
    EXPECT_EQ(result.settings.journalPath, "Z:\\tmp\\journal.txt");
    EXPECT_EQ(result.settings.stateFilePath, "Z:\\tmp\\state.txt");
}

TEST(PadSettings, CountRunsFromNoneToThirtyTwo)
{
    // Zero is a valid count and gives an empty list, not the single default pad.
    for (int count : {0, 16, 32})
    {
        ReadResult result = Read({{"VPAD_COUNT", std::to_string(count)}});
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.settings.controllers.size(), static_cast<size_t>(count));
    }
}

TEST(PadSettings, NamesRunFromOneByteToTheFieldsRoom)
{
    // With its terminator, a name of 259 bytes exactly fills a field of MAX_PATH, 260 bytes.
    const std::string longest(259, 'n');
    ReadResult result = Read({{"VPAD_COUNT", "2"}, {"VPAD_NAMES", "x|" + longest}});
    EXPECT_EQ(result.errors, "");
    ASSERT_EQ(result.settings.controllers.size(), 2u);
    EXPECT_EQ(result.settings.controllers[0].productName, "x");
    EXPECT_EQ(result.settings.controllers[1].productName, longest);
}

TEST(PadSettings, EachBadSettingGivesOneLineAndItsDefault)
{
    struct Case
    {
        const char* name;
        std::string value;
    };
    // Several values sit just past a limit: 33 pads, a name of 260 bytes, call number 0. The first
    // GUID is two digits short and the second lacks its braces. "Poll,Acquire" shows that one bad
    // item drops the whole list, since no fault may be active afterwards. 0x00000001 has its top
    // bit clear, which makes it a success code.
    const Case cases[] = {
        {"VPAD_COUNT", "two"},
        {"VPAD_COUNT", "33"},
        {"VPAD_COUNT", "-1"},
        {"VPAD_COUNT", ""},
        {"VPAD_NAMES", "A||B"},
        {"VPAD_NAMES", std::string(260, 'x')},
        {"VPAD_GUIDS", "{12345678-9ABC-DEF0-1122-3344556677}"},
        {"VPAD_GUIDS", "12345678-9ABC-DEF0-1122-334455667788"},
        {"VPAD_FAULTS", "Unplug"},
        {"VPAD_FAULTS", "Poll@0"},
        {"VPAD_FAULTS", "Poll,Acquire"},
        {"VPAD_FAULTS", "Poll=0x00000001"},
        {"VPAD_FAULTS", "Poll=lost"},
        {"VPAD_KEYBOARD", "yes"},
    };
    const vpad::PadSettings defaults = vpad::DefaultPadSettings();
    for (const Case& c : cases)
    {
        // The value is cut to 40 characters so that the 260-byte name does not flood the trace.
        SCOPED_TRACE(std::string(c.name) + "=" + c.value.substr(0, 40));
        ReadResult result = Read({{c.name, c.value}});
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(result.errors.rfind("vpad: " + std::string(c.name) + "=\"", 0), 0u) << result.errors;
        // The first line feed must also be the last character. On an empty text both sides would
        // be npos and agree, so it is the prefix test above that proves there is a complaint.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << "one line";
        ASSERT_EQ(result.settings.controllers.size(), 1u);
        EXPECT_EQ(result.settings.controllers[0].productName, defaults.controllers[0].productName);
        EXPECT_EQ(vpad::FormatGuid(result.settings.controllers[0].guidProduct),
                  vpad::FormatGuid(defaults.controllers[0].guidProduct));
        for (const vpad::Fault& fault : result.settings.faults)
            EXPECT_FALSE(fault.active);
        EXPECT_FALSE(result.settings.keyboard);
    }
}

TEST(PadSettings, KeyboardNamesControllerZeroUnlessNamesSayOtherwise)
{
    // Only the default name of controller 0 changes; the second pad keeps its numbered name.
    ReadResult keyboard = Read({{"VPAD_KEYBOARD", "1"}, {"VPAD_COUNT", "2"}});
    EXPECT_EQ(keyboard.errors, "");
    EXPECT_TRUE(keyboard.settings.keyboard);
    ASSERT_EQ(keyboard.settings.controllers.size(), 2u);
    EXPECT_EQ(keyboard.settings.controllers[0].productName, "Keyboard stick (arrows, Z boost, X stop)");
    EXPECT_EQ(keyboard.settings.controllers[1].productName, "Virtual Pad 2");

    ReadResult named = Read({{"VPAD_KEYBOARD", "1"}, {"VPAD_NAMES", "My keys"}});
    EXPECT_TRUE(named.settings.keyboard);
    EXPECT_EQ(named.settings.controllers[0].productName, "My keys");

    ReadResult off = Read({{"VPAD_KEYBOARD", "0"}});
    EXPECT_EQ(off.errors, "");
    EXPECT_FALSE(off.settings.keyboard);
    EXPECT_EQ(off.settings.controllers[0].productName, "Virtual Pad 1");
}

// Found by the settings fuzzer: a value may hold line breaks, which split its complaint.
TEST(PadSettings, ComplaintsStayOneLineWhateverTheValueHolds)
{
    struct Case
    {
        const char* name;
        std::string value;
        std::string shown;
    };
    // A control byte is shown as \x and two capital hex digits, so a carriage return (13) becomes
    // \x0D and an escape (27) \x1B.
    const Case cases[] = {
        {"VPAD_NAMES", "Pad\none|", "\"Pad\\x0Aone|\""},
        {"VPAD_COUNT", "3\r", "\"3\\x0D\""},
        {"VPAD_FAULTS", "Poll\x1b[2J", "\"Poll\\x1B[2J\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string errors = Read({{c.name, c.value}}).errors;
        EXPECT_EQ(errors.rfind("vpad: " + std::string(c.name) + "=" + c.shown + " is not valid", 0), 0u) << errors;
        // The first control byte found must be the closing line feed; one copied raw from the
        // value would be found earlier.
        EXPECT_EQ(errors.find_first_of("\r\n\x1b"), errors.size() - 1) << "one line";
    }
}

} // namespace
