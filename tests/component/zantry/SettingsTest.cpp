#include "zantry/settings/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The description when nothing is set. The case tables copy it during static initialisation, which
// runs from top to bottom within a file, so it has to stay above them. It has no trailing space
// because the serial part, when there is one, brings its own leading space.
const std::string DEFAULTS = "units=27,35,45,57 open_fail=- open_zero=- info_fail=- info_fail_band=- "
                             "command_every=0 delay_ms=0 hold_ms=150 field=0";

// Builds an entry as if it came from an environment variable. The origin is the name that
// complaints show, so Env("UNITS", "x") is reported as ZANTRY_UNITS.
SettingEntry Env(const std::string& key, const std::string& value)
{
    return SettingEntry{key, value, "ZANTRY_" + key};
}

// One row of either table below.
struct SettingsCase
{
    const char* name;
    std::vector<SettingEntry> entries;
    // The start of the description in the first table, but the whole serial description in the
    // second.
    std::string described;
    // Complaints expected from the whole row, not from each entry.
    std::size_t nErrors;
};

// Expected texts that end in a space also prove that the list ends there: "units=0,255 " would not
// match a third band. Bands may repeat, but one bad item rejects the whole list, so "27,,45" gives
// the four default units and not two. Unit indices count from 0, so with four units index 4 is
// refused. It is accepted once UNITS names five, even though UNITS comes later in the row.
const SettingsCase kSettingsCases[] = {
    {"nothing set", {}, DEFAULTS, 0},
    {"odd bands", {Env("UNITS", "27,45,45,40,0")}, "units=27,45,45,40,0 open_fail=-", 0},
    {"spaces and the byte range", {Env("UNITS", " 0 , 255 ")}, "units=0,255 ", 0},
    {"none", {Env("UNITS", "none")}, "units=none ", 0},
    {"empty", {Env("UNITS", "")}, "units=none ", 0},
    {"a gap in the list", {Env("UNITS", "27,,45")}, DEFAULTS, 1},
    {"not a byte", {Env("UNITS", "27,256")}, DEFAULTS, 1},
    {"a sign", {Env("UNITS", "-27")}, DEFAULTS, 1},
    {"a stray character", {Env("UNITS", "27;45")}, DEFAULTS, 1},
    {"seventeen units", {Env("UNITS", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17")}, DEFAULTS, 1},
    {"every fault",
     {Env("FAULT_OPEN_FAIL", "1,3"), Env("FAULT_OPEN_ZERO", "2"), Env("FAULT_INFO_FAIL", "0"),
      Env("FAULT_INFO_FAIL_BAND", " 3 "), Env("FAULT_COMMAND_EVERY", "3"), Env("DELAY_MS", "20"), Env("HOLD_MS", "500"),
      Env("FIELD", "1")},
     "units=27,35,45,57 open_fail=1,3 open_zero=2 info_fail=0 info_fail_band=3 command_every=3 delay_ms=20 "
     "hold_ms=500 field=1",
     0},
    {"a unit list that does not parse", {Env("FAULT_OPEN_FAIL", "1,x")}, DEFAULTS, 1},
    {"a unit beyond the list", {Env("FAULT_INFO_FAIL", "4")}, DEFAULTS, 1},
    {"a unit checked against the final list",
     {Env("FAULT_OPEN_FAIL", "4"), Env("UNITS", "27,35,45,57,40")},
     "units=27,35,45,57,40 open_fail=4 ",
     0},
    {"numbers out of range",
     {Env("FAULT_COMMAND_EVERY", "3x"), Env("DELAY_MS", "10001"), Env("HOLD_MS", "0"), Env("FIELD", "2")},
     DEFAULTS,
     4},
    {"the later entry wins", {Env("UNITS", "27"), Env("UNITS", "35")}, "units=35 ", 0},
    {"a bad later entry gives the default", {Env("UNITS", "27"), Env("UNITS", "x")}, DEFAULTS, 1},
    {"an unknown key", {Env("BOGUS", "1")}, DEFAULTS, 1},
};

TEST(SettingsTest, AppliesEachSettingOrFallsBackToItsDefault)
{
    for (const SettingsCase& c : kSettingsCases)
    {
        SCOPED_TRACE(c.name);
        // Declared inside the loop because ApplySettings appends, and the count has to be this
        // row's alone.
        std::vector<std::string> errors;
        const std::string described = DescribeSettings(ApplySettings(c.entries, errors));
        EXPECT_EQ(c.nErrors, errors.size());
        // Rows that name only the start of the description check just that start.
        EXPECT_EQ(c.described, described.substr(0, c.described.size()));
    }
}

const std::string SERIAL_DEFAULTS = " serial_steering=1000,1500,2000 serial_throttle=1000,1500,2000 "
                                    "serial_reverse=none serial_levels=50,100 serial_channels=1,2 serial_idle=low "
                                    "serial_greet_ms=3000 serial_hold_ms=150 serial_feed_hz=50";

const SettingsCase kSerialCases[] = {
    {"no serial units", {Env("SERIAL_LEVELS", "20,40")}, "", 0},
    {"two ports", {Env("SERIAL_UNITS", "COM3:27, COM4 :45")}, " serial_units=COM3:27,COM4:45" + SERIAL_DEFAULTS, 0},
    {"device paths",
     {Env("SERIAL_UNITS", "\\\\.\\COM12:57,/dev/pts/3:35")},
     " serial_units=\\\\.\\COM12:57,/dev/pts/3:35" + SERIAL_DEFAULTS,
     0},
    {"every drive setting",
     {Env("SERIAL_UNITS", "COM3:27"), Env("SERIAL_STEERING", "1100,1520,1900"), Env("SERIAL_THROTTLE", "988,1500,2012"),
      Env("SERIAL_REVERSE", "throttle,steering"), Env("SERIAL_LEVELS", "25,75"), Env("SERIAL_CHANNELS", "4,3"),
      Env("SERIAL_IDLE", "HIGH"), Env("SERIAL_GREET_MS", "1500"), Env("SERIAL_HOLD_MS", "200"),
      Env("SERIAL_FEED_HZ", "100")},
     " serial_units=COM3:27 serial_steering=1100,1520,1900 serial_throttle=988,1500,2012 "
     "serial_reverse=steering,throttle serial_levels=25,75 serial_channels=4,3 serial_idle=high serial_greet_ms=1500 "
     "serial_hold_ms=200 serial_feed_hz=100",
     0},
    {"the widest end points",
     {Env("SERIAL_UNITS", "COM3:27"), Env("SERIAL_STEERING", "800,801,2200"), Env("SERIAL_THROTTLE", "800,2199,2200")},
     " serial_units=COM3:27 serial_steering=800,801,2200 serial_throttle=800,2199,2200" +
         SERIAL_DEFAULTS.substr(SERIAL_DEFAULTS.find(" serial_reverse")),
     0},
    {"ports without a band", {Env("SERIAL_UNITS", "COM3:27,COM4"), Env("SERIAL_LEVELS", "1,2")}, "", 1},
    {"a band beyond a byte", {Env("SERIAL_UNITS", "COM3:256")}, "", 1},
    {"a band without a port", {Env("SERIAL_UNITS", ":27")}, "", 1},
    {"settings no radio takes",
     {Env("SERIAL_UNITS", "COM3:27"), Env("SERIAL_STEERING", "700,1500,2000"), Env("SERIAL_THROTTLE", "1500,1500,2000"),
      Env("SERIAL_REVERSE", "sideways"), Env("SERIAL_LEVELS", "50,101"), Env("SERIAL_CHANNELS", "2,2"),
      Env("SERIAL_IDLE", "middle"), Env("SERIAL_GREET_MS", "50"), Env("SERIAL_HOLD_MS", "119"),
      Env("SERIAL_HOLD_MS", "201"), Env("SERIAL_FEED_HZ", "9")},
     " serial_units=COM3:27" + SERIAL_DEFAULTS,
     10},
    {"a bad later value gives the default",
     {Env("SERIAL_UNITS", "COM3:27"), Env("SERIAL_LEVELS", "20,60"), Env("SERIAL_LEVELS", "20"),
      Env("SERIAL_CHANNELS", "3,1"), Env("SERIAL_CHANNELS", "9,1")},
     " serial_units=COM3:27" + SERIAL_DEFAULTS,
     2},
};

TEST(SettingsTest, SerialUnitsAndWhatTheirBoardsAreSent)
{
    for (const SettingsCase& c : kSerialCases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const ZantrySettings settings = ApplySettings(c.entries, errors);
        EXPECT_EQ(c.nErrors, errors.size());
        // Compared whole, unlike in the test above, so an unexpected extra serial setting fails
        // too.
        EXPECT_EQ(c.described, DescribeSerialSettings(settings));
        const std::string all = DescribeSettings(settings);
        EXPECT_EQ(DEFAULTS + c.described, all) << "the journal's start line ends with it";
    }
    std::vector<std::string> errors;
    // No serial unit is set here, yet the value is still checked and reported.
    ApplySettings({Env("SERIAL_LEVELS", "50,101")}, errors);
    EXPECT_EQ(std::vector<std::string>{"ZantryLib: ZANTRY_SERIAL_LEVELS=\"50,101\": not normal,boost percentages "
                                       "(0-100); using 50,100"},
              errors);
}

const std::string CRSF_DEFAULTS =
    " crsf_steering=988,1500,2012 crsf_throttle=988,1500,2012 crsf_reverse=none "
    "crsf_levels=50,100 crsf_channels=1,2 crsf_hold_ms=150 crsf_feed_hz=50 crsf_baud=115200";
const std::string SBUS_DEFAULTS = " sbus_steering=988,1500,2012 sbus_throttle=988,1500,2012 sbus_reverse=none "
                                  "sbus_levels=50,100 sbus_channels=1,2 sbus_hold_ms=150 sbus_feed_hz=70";

const SettingsCase kRadioCases[] = {
    {"no CRSF or SBUS units", {Env("CRSF_LEVELS", "20,40"), Env("SBUS_CHANNELS", "3,4")}, "", 0},
    {"a unit of each, the model left out",
     {Env("CRSF_UNITS", "COM5:27"), Env("SBUS_UNITS", "COM6:35")},
     " crsf_units=COM5:27:0" + CRSF_DEFAULTS + " sbus_units=COM6:35" + SBUS_DEFAULTS,
     0},
    {"models, the widest end points and every other setting",
     {Env("CRSF_UNITS", "COM5:27:3, \\\\.\\COM12:45:63"), Env("CRSF_STEERING", "880,1500,2159"),
      Env("CRSF_THROTTLE", "1000,1400,2000"), Env("CRSF_REVERSE", "steering"), Env("CRSF_LEVELS", "25,75"),
      Env("CRSF_CHANNELS", "16,3"), Env("CRSF_HOLD_MS", "200"), Env("CRSF_FEED_HZ", "250"), Env("CRSF_BAUD", "921600"),
      Env("SBUS_UNITS", "/dev/pts/3:57"), Env("SBUS_THROTTLE", "880,881,2159"),
      Env("SBUS_REVERSE", "throttle,steering"), Env("SBUS_CHANNELS", "2,1"), Env("SBUS_HOLD_MS", "120"),
      Env("SBUS_FEED_HZ", "142")},
     " crsf_units=COM5:27:3,\\\\.\\COM12:45:63 crsf_steering=880,1500,2159 crsf_throttle=1000,1400,2000 "
     "crsf_reverse=steering crsf_levels=25,75 crsf_channels=16,3 crsf_hold_ms=200 crsf_feed_hz=250 "
     "crsf_baud=921600 sbus_units=/dev/pts/3:57 sbus_steering=988,1500,2012 sbus_throttle=880,881,2159 "
     "sbus_reverse=steering,throttle sbus_levels=50,100 sbus_channels=2,1 sbus_hold_ms=120 sbus_feed_hz=142",
     0},
    {"the lowest rates and 400000 baud",
     {Env("CRSF_UNITS", "COM5:27"), Env("CRSF_FEED_HZ", "25"), Env("CRSF_BAUD", "400000"), Env("SBUS_UNITS", "COM6:35"),
      Env("SBUS_FEED_HZ", "70")},
     " crsf_units=COM5:27:0" + CRSF_DEFAULTS.substr(0, CRSF_DEFAULTS.find(" crsf_feed_hz")) +
         " crsf_feed_hz=25 crsf_baud=400000 sbus_units=COM6:35" + SBUS_DEFAULTS,
     0},
    {"what the protocols cannot carry, and the serial-only key",
     {Env("CRSF_UNITS", "COM5:27"), Env("CRSF_STEERING", "879,1500,2012"), Env("CRSF_THROTTLE", "988,1500,2160"),
      Env("CRSF_CHANNELS", "1,17"), Env("CRSF_BAUD", "420000"), Env("CRSF_BAUD", "57600"), Env("CRSF_FEED_HZ", "24"),
      Env("CRSF_FEED_HZ", "251"), Env("CRSF_HOLD_MS", "119"), Env("SBUS_UNITS", "COM6:35"), Env("SBUS_FEED_HZ", "69"),
      Env("SBUS_FEED_HZ", "143"), Env("SBUS_HOLD_MS", "201"), Env("SBUS_IDLE", "high")},
     " crsf_units=COM5:27:0" + CRSF_DEFAULTS + " sbus_units=COM6:35" + SBUS_DEFAULTS,
     12},
    {"unit lists that do not parse",
     {Env("CRSF_UNITS", "COM5:27:64"), Env("SBUS_UNITS", "COM6"), Env("SBUS_UNITS", "COM6:x")},
     "",
     3},
    {"each kind's keys are its own",
     {Env("SERIAL_UNITS", "COM3:27"), Env("CRSF_UNITS", "COM5:45"), Env("SERIAL_LEVELS", "20,40"),
      Env("CRSF_CHANNELS", "3,4"), Env("SBUS_LEVELS", "10,20")},
     " crsf_units=COM5:45:0" + CRSF_DEFAULTS.substr(0, CRSF_DEFAULTS.find(" crsf_channels")) + " crsf_channels=3,4" +
         CRSF_DEFAULTS.substr(CRSF_DEFAULTS.find(" crsf_hold_ms")),
     0},
};

TEST(SettingsTest, CrsfAndSbusUnitsAndTheirChannels)
{
    for (const SettingsCase& c : kRadioCases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const ZantrySettings settings = ApplySettings(c.entries, errors);
        EXPECT_EQ(c.nErrors, errors.size());
        EXPECT_EQ(c.described, DescribeRadioSettings(settings));
        const std::string all = DescribeSettings(settings);
        EXPECT_EQ(c.described, all.substr(all.size() - c.described.size())) << "the journal's start line ends with it";
    }
}

TEST(SettingsTest, ErrorsNameTheSettingTheValueAndWhatIsUsedInstead)
{
    std::vector<std::string> errors;
    const ZantrySettings settings = ApplySettings(
        {Env("UNITS", "27,x"), Env("HOLD_MS", "0"), Env("FAULT_OPEN_FAIL", "7"), Env("BOGUS", "1")}, errors);

    // The complaint about unit 7 comes last, although its entry stands before BOGUS, because
    // indices are checked once the unit list is final. That list is the default one, since "27,x"
    // was refused, which is why the text speaks of 4 units.
    EXPECT_EQ((std::vector<std::string>{
                  "ZantryLib: ZANTRY_UNITS=\"27,x\": not a list of at most 16 band bytes (0-255) or \"none\"; "
                  "using 27,35,45,57",
                  "ZantryLib: ZANTRY_HOLD_MS=\"0\": not a whole number from 1 to 60000; using 150",
                  "ZantryLib: unknown setting ZANTRY_BOGUS; ignored",
                  "ZantryLib: ZANTRY_FAULT_OPEN_FAIL: unit 7 does not exist (there are 4 units); using none",
              }),
              errors);
    EXPECT_EQ(DEFAULTS, DescribeSettings(settings));
}

// What the settings window and the journal show for each kind of bad value: the setting, its value
// and what is used instead, in one line.
const struct
{
    SettingEntry entry;
    const char* problem;
} kProblemCases[] = {
    {Env("SERIAL_UNITS", "COM3"), "ZantryLib: ZANTRY_SERIAL_UNITS=\"COM3\": not a list of at most 16 PORT:BAND items "
                                  "(band 0-255) or \"none\"; using none"},
    {SettingEntry{"SERIAL_UNITS", "COM3:27,COM4", "ZantryLib.ini line 7 SERIAL_UNITS"},
     "ZantryLib: ZantryLib.ini line 7 SERIAL_UNITS=\"COM3:27,COM4\": not a list of at most 16 PORT:BAND items "
     "(band 0-255) or \"none\"; using none"},
    {Env("SERIAL_STEERING", "1000,1500"), "ZantryLib: ZANTRY_SERIAL_STEERING=\"1000,1500\": not low,centre,high in "
                                          "microseconds, within 800-2200 and each above the one before; using "
                                          "1000,1500,2000"},
    {Env("SERIAL_IDLE", "up"), "ZantryLib: ZANTRY_SERIAL_IDLE=\"up\": not low or high; using low"},
    {Env("CRSF_UNITS", "COM5:27:64"), "ZantryLib: ZANTRY_CRSF_UNITS=\"COM5:27:64\": not a list of at most 16 PORT:BAND "
                                      "or PORT:BAND:MODEL items (band 0-255, model 0-63) or \"none\"; using none"},
    {Env("SBUS_UNITS", "COM6"), "ZantryLib: ZANTRY_SBUS_UNITS=\"COM6\": not a list of at most 16 PORT:BAND items "
                                "(band 0-255) or \"none\"; using none"},
    {Env("CRSF_STEERING", "800,1500,2200"),
     "ZantryLib: ZANTRY_CRSF_STEERING=\"800,1500,2200\": not low,centre,high in microseconds, within 880-2159 (what "
     "the protocol's 11 bits carry) and each above the one before; using 988,1500,2012"},
    {Env("SBUS_CHANNELS", "1,17"), "ZantryLib: ZANTRY_SBUS_CHANNELS=\"1,17\": not two different channels "
                                   "steering,throttle (1-16); using 1,2"},
    {Env("CRSF_BAUD", "420000"), "ZantryLib: ZANTRY_CRSF_BAUD=\"420000\": 420000 is a receiver's speed, which "
                                 "ExpressLRS modules do not detect; use 115200, 400000 or 921600; using 115200"},
    {Env("CRSF_BAUD", "fast"), "ZantryLib: ZANTRY_CRSF_BAUD=\"fast\": not a CRSF line speed; use 115200, 400000 or "
                               "921600; using 115200"},
    {Env("SBUS_FEED_HZ", "143"), "ZantryLib: ZANTRY_SBUS_FEED_HZ=\"143\": not a whole number from 70 to 142; using 70"},
    {Env("FAULT_INFO_FAIL", "x"),
     "ZantryLib: ZANTRY_FAULT_INFO_FAIL=\"x\": not a list of unit indices (0-15); using none"},
    {Env("NOTICE", "yes"), "ZantryLib: ZANTRY_NOTICE=\"yes\": not a whole number from 0 to 1; using 1"},
    {Env("NOTICES", "0"), "ZantryLib: unknown setting ZANTRY_NOTICES; ignored"},
};

TEST(SettingsTest, EachBadValueIsOneProblemLine)
{
    for (const auto& c : kProblemCases)
    {
        SCOPED_TRACE(c.entry.origin + "=" + c.entry.value);
        std::vector<std::string> errors;
        const ZantrySettings settings = ApplySettings({c.entry}, errors);
        EXPECT_EQ(std::vector<std::string>{c.problem}, errors);
        EXPECT_EQ(1, settings.nNotice) << "the window still shows, whatever was wrong";
        EXPECT_TRUE(settings.serialUnits.empty()) << "no serial unit from a bad list";
    }
    std::vector<std::string> errors;
    EXPECT_EQ(0, ApplySettings({Env("NOTICE", "0")}, errors).nNotice);
    EXPECT_TRUE(errors.empty());
}

TEST(SettingsTest, IniTextGivesEntriesAndNamesBadLines)
{
    const std::string text = "; simulated units\r\n"
                             "[ZantryLib]\r\n"
                             "\r\n"
                             "Units = 27, 45\r\n"
                             "just words\r\n"
                             "# a comment\n"
                             "fault_open_fail=1\n"
                             "=5";
    std::vector<std::string> errors;
    const std::vector<SettingEntry> entries = ParseIniText(text, "ZantryLib.ini", errors);

    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("UNITS", entries[0].key);
    // Only the spaces around the value are removed. Those inside stay for ApplySettings to deal
    // with.
    EXPECT_EQ("27, 45", entries[0].value);
    EXPECT_EQ("ZantryLib.ini line 4 UNITS", entries[0].origin);
    EXPECT_EQ("FAULT_OPEN_FAIL", entries[1].key);
    EXPECT_EQ("1", entries[1].value);
    EXPECT_EQ((std::vector<std::string>{
                  "ZantryLib: ZantryLib.ini line 5: \"just words\" is not KEY=VALUE; ignored",
                  "ZantryLib: ZantryLib.ini line 8: \"=5\" is not KEY=VALUE; ignored",
              }),
              errors);

    const ZantrySettings settings = ApplySettings(entries, errors);
    // The expected text is 24 characters long, and its final space shows that the fault list holds
    // nothing but 1.
    EXPECT_EQ("units=27,45 open_fail=1 ", DescribeSettings(settings).substr(0, 24));
}

// Found by the settings fuzzer: a variable's name or value may hold line breaks, which split a
// complaint over several lines of stderr and of the journal.
TEST(SettingsTest, ComplaintsStayOneLineWhateverTheSettingHolds)
{
    std::vector<std::string> errors;
    // Only the line feed ends a line here. The carriage returns are in mid-line, so they stay in
    // the text and have to appear escaped in the complaints.
    std::vector<SettingEntry> entries = ParseIniText("UNITS=27\rx\nwords\r\x1b[2J\n", "ZantryLib.ini", errors);
    for (const SettingEntry& entry : {Env("DELAY_MS", "1\n2"), Env("UNITS", "27\r\n45"),
                                      SettingEntry{"BO\nGUS", "1", "ZANTRY_BO\nGUS"}, Env("FAULT_OPEN_FAIL", "\x01")})
        entries.push_back(entry);
    ApplySettings(entries, errors);

    // Control characters come out as \x and two capital hex digits, in keys as well as in values.
    // The parser's complaint is first because it was added before ApplySettings ran. Both bad
    // UNITS entries are reported, although the later one replaces the earlier.
    EXPECT_EQ((std::vector<std::string>{
                  "ZantryLib: ZantryLib.ini line 2: \"words\\x0D\\x1B[2J\" is not KEY=VALUE; ignored",
                  "ZantryLib: ZantryLib.ini line 1 UNITS=\"27\\x0Dx\": not a list of at most 16 band bytes (0-255) "
                  "or \"none\"; using 27,35,45,57",
                  "ZantryLib: ZANTRY_DELAY_MS=\"1\\x0A2\": not a whole number from 0 to 10000; using 0",
                  "ZantryLib: ZANTRY_UNITS=\"27\\x0D\\x0A45\": not a list of at most 16 band bytes (0-255) or "
                  "\"none\"; using 27,35,45,57",
                  "ZantryLib: unknown setting ZANTRY_BO\\x0AGUS; ignored",
                  "ZantryLib: ZANTRY_FAULT_OPEN_FAIL=\"\\x01\": not a list of unit indices (0-15); using none",
              }),
              errors);
}

} // namespace
