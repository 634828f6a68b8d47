#include "zantry/front/UnitFront.h"
#include "zantry/front/ZantryStatus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One unit of a fake kind and what it does when the front calls it.
struct FakeUnit
{
    std::uint8_t byBand;
    int nOpenStatus;
    bool bOpenRefused;
    CUnitKind::InfoWritten info;
    int nDriveStatus; // Command's and Boost's
    std::optional<std::uint32_t> serialNumber;
};

// Journals each call it gets, so the lines show what reached the kind among the front's own.
class CFakeKind : public CUnitKind
{
public:
    CFakeKind(const char* name, TxHandle hFirst, std::vector<FakeUnit> units, CJournal& journal)
        : CUnitKind(BandsOf(units), hFirst, "Fake TX-"), m_name(name), m_units(std::move(units)), m_journal(journal)
    {
    }

    int Open(std::size_t nUnit, bool& bRefused) override
    {
        Note("open", nUnit);
        bRefused = m_units[nUnit].bOpenRefused;
        return m_units[nUnit].nOpenStatus;
    }
    void Close(std::size_t nUnit) override { Note("close", nUnit); }
    int Command(std::size_t nUnit, int nCode) override
    {
        Note("command", nUnit, nCode);
        return m_units[nUnit].nDriveStatus;
    }
    int Boost(std::size_t nUnit, bool bOn) override
    {
        Note("boost", nUnit, bOn ? 1 : 0);
        return m_units[nUnit].nDriveStatus;
    }
    InfoWritten Info(std::size_t nUnit) override
    {
        Note("info", nUnit);
        return m_units[nUnit].info;
    }
    std::optional<std::uint32_t> SerialNumber(std::size_t nUnit) const override { return m_units[nUnit].serialNumber; }

private:
    void Note(const char* call, std::size_t nUnit, int nValue = -1)
    {
        m_journal.Write(m_name + " " + call + " " + std::to_string(nUnit) +
                        (nValue < 0 ? std::string() : " " + std::to_string(nValue)));
    }

    static std::vector<std::uint8_t> BandsOf(const std::vector<FakeUnit>& units)
    {
        std::vector<std::uint8_t> bands;
        for (const FakeUnit& unit : units)
            bands.push_back(unit.byBand);
        return bands;
    }

    std::string m_name;
    std::vector<FakeUnit> m_units;
    CJournal& m_journal;
};

const CUnitKind::InfoWritten RECORD = CUnitKind::INFO_RECORD;
const std::uint32_t OWN_SERIAL = 0xC0FFEE;

// Kind A: a unit, one that refuses, one that opens with no handle, one whose record fails but for
// the band. Kind B: a unit with its own serial number that can no longer be driven, and one more.
struct Kinds
{
    CJournal journal;
    CFakeKind a{"A",
                1001,
                {{27, ZANTRY_OK, false, RECORD, ZANTRY_OK, std::nullopt},
                 {35, ZANTRY_OPEN_REFUSED, true, RECORD, ZANTRY_OK, std::nullopt},
                 {40, ZANTRY_OK, true, RECORD, ZANTRY_OK, std::nullopt},
                 {45, ZANTRY_OK, false, CUnitKind::INFO_BAND, ZANTRY_OK, std::nullopt}},
                journal};
    CFakeKind b{"B",
                0x40000001,
                {{57, ZANTRY_OK, false, RECORD, ZANTRY_UNIT_LOST, OWN_SERIAL},
                 {0, ZANTRY_OK, false, RECORD, ZANTRY_OK, std::nullopt}},
                journal};
    CUnitFront front{{&a, &b}, journal};
};

enum Call
{
    OPEN,
    OPEN_NULL,
    CLOSE,
    COMMAND,
    BOOST,
    INFO,
    INFO_NULL
};

// One call, its status, the handle TxOpen wrote, and the journal's lines (without their times).
struct Step
{
    Call call;
    TxHandle hHandle; // not for the opens
    int nArg;         // the code, boost, the record's cbSize or the open's context
    int nStatus;
    TxHandle hWritten; // by an open
    Lines lines;
};

// Opens the first two units of each kind that take a handle: 1001 (unit 0), 1002 (unit 3),
// 0x40000001 and 0x40000002 (units 4 and 5).
const std::vector<Step> OPEN_ALL = {
    {OPEN, 0, 0, ZANTRY_OK, 1001, {"A open 0", "TxOpen h=1001 context=0 flags=0 unit=0 band=27 status=0"}},
    {OPEN, 0, 0, ZANTRY_OPEN_REFUSED, 0, {"A open 1", "TxOpen h=0 context=0 flags=0 unit=1 band=35 status=17"}},
    {OPEN, 0, 0, ZANTRY_OK, 0, {"A open 2", "TxOpen h=0 context=0 flags=0 unit=2 band=40 status=0"}},
    {OPEN, 0, 0, ZANTRY_OK, 1002, {"A open 3", "TxOpen h=1002 context=0 flags=0 unit=3 band=45 status=0"}},
    {OPEN, 0, 0, ZANTRY_OK, 0x40000001, {"B open 0", "TxOpen h=1073741825 context=0 flags=0 unit=4 band=57 status=0"}},
    {OPEN, 0, 0, ZANTRY_OK, 0x40000002, {"B open 1", "TxOpen h=1073741826 context=0 flags=0 unit=5 band=0 status=0"}},
};

struct Case
{
    const char* name;
    std::vector<Step> steps; // after OPEN_ALL
};

const Case kCases[] = {
    {"units in order across the kinds, each kind's handles apart, none left",
     {{OPEN, 0, 7, ZANTRY_NO_UNIT, 0, {"TxOpen h=0 context=7 flags=0 unit=- band=- status=16"}},
      {CLOSE, 1001, 0, ZANTRY_OK, 0, {"A close 0", "TxClose h=1001 reserved=0 unit=0 band=27 status=0"}},
      {OPEN, 0, 0, ZANTRY_OK, 1003, {"A open 0", "TxOpen h=1003 context=0 flags=0 unit=0 band=27 status=0"}},
      {CLOSE, 1001, 0, ZANTRY_BAD_HANDLE, 0, {"TxClose h=1001 reserved=0 unit=- band=- status=18"}}}},
    {"a refused unit is skipped until its kind's handles are all closed",
     {{CLOSE, 1001, 0, ZANTRY_OK, 0, {"A close 0", "TxClose h=1001 reserved=0 unit=0 band=27 status=0"}},
      {OPEN, 0, 0, ZANTRY_OK, 1003, {"A open 0", "TxOpen h=1003 context=0 flags=0 unit=0 band=27 status=0"}},
      {CLOSE, 1003, 0, ZANTRY_OK, 0, {"A close 0", "TxClose h=1003 reserved=0 unit=0 band=27 status=0"}},
      {CLOSE, 1002, 0, ZANTRY_OK, 0, {"A close 3", "TxClose h=1002 reserved=0 unit=3 band=45 status=0"}},
      {OPEN, 0, 0, ZANTRY_OK, 1004, {"A open 0", "TxOpen h=1004 context=0 flags=0 unit=0 band=27 status=0"}},
      {OPEN, 0, 0, ZANTRY_OPEN_REFUSED, 0, {"A open 1", "TxOpen h=0 context=0 flags=0 unit=1 band=35 status=17"}},
      {OPEN, 0, 0, ZANTRY_OK, 0, {"A open 2", "TxOpen h=0 context=0 flags=0 unit=2 band=40 status=0"}},
      {OPEN, 0, 0, ZANTRY_OK, 1005, {"A open 3", "TxOpen h=1005 context=0 flags=0 unit=3 band=45 status=0"}}}},
    {"bad arguments reach no kind",
     {{OPEN_NULL, 0, 5, ZANTRY_BAD_POINTER, 0, {"TxOpen h=- context=5 flags=0 unit=- band=- status=24"}},
      {CLOSE, 0, 0, ZANTRY_BAD_HANDLE, 0, {"TxClose h=0 reserved=0 unit=- band=- status=18"}},
      {COMMAND, 4242, 0, ZANTRY_BAD_HANDLE, 0, {"TxCommand h=4242 code=0 reserved=0 unit=- band=- status=18"}},
      {COMMAND, 1001, 8, ZANTRY_BAD_CODE, 0, {"TxCommand h=1001 code=8 reserved=0 unit=0 band=27 status=20"}},
      {COMMAND, 1001, -1, ZANTRY_BAD_CODE, 0, {"TxCommand h=1001 code=-1 reserved=0 unit=0 band=27 status=20"}},
      {BOOST, 1001, 2, ZANTRY_BAD_BOOST, 0, {"TxBoost h=1001 on=2 unit=0 band=27 status=21"}},
      {BOOST, 0, 1, ZANTRY_BAD_HANDLE, 0, {"TxBoost h=0 on=1 unit=- band=- status=18"}},
      {INFO_NULL, 1001, 0, ZANTRY_BAD_POINTER, 0, {"TxGetInfo h=1001 size=- written=none unit=0 band=27 status=24"}},
      {INFO,
       9,
       TRANSMITTER_INFO_SIZE,
       ZANTRY_BAD_HANDLE,
       0,
       {"TxGetInfo h=9 size=196 written=none unit=- band=- status=18"}},
      {INFO, 1001, 195, ZANTRY_BAD_SIZE, 0, {"TxGetInfo h=1001 size=195 written=none unit=0 band=27 status=19"}}}},
    {"the kinds' own answers",
     {{COMMAND, 1001, 9, ZANTRY_OK, 0, {"A command 0 9", "TxCommand h=1001 code=9 reserved=0 unit=0 band=27 status=0"}},
      {BOOST, 1002, 1, ZANTRY_OK, 0, {"A boost 3 1", "TxBoost h=1002 on=1 unit=3 band=45 status=0"}},
      {COMMAND,
       0x40000001,
       3,
       ZANTRY_UNIT_LOST,
       0,
       {"B command 0 3", "TxCommand h=1073741825 code=3 reserved=0 unit=4 band=57 status=27"}},
      {BOOST,
       0x40000001,
       0,
       ZANTRY_UNIT_LOST,
       0,
       {"B boost 0 0", "TxBoost h=1073741825 on=0 unit=4 band=57 status=27"}},
      {INFO,
       1002,
       TRANSMITTER_INFO_SIZE,
       ZANTRY_INFO_FAULT,
       0,
       {"A info 3", "TxGetInfo h=1002 size=196 written=band unit=3 band=45 status=22"}},
      {INFO,
       0x40000002,
       TRANSMITTER_INFO_SIZE,
       ZANTRY_OK,
       0,
       {"B info 1", "TxGetInfo h=1073741826 size=196 written=record unit=5 band=0 status=0"}}}},
};

const char JOURNAL[] = "unit_front_test.journal";

Lines JournalLines()
{
    std::ifstream file(JOURNAL, std::ios::binary);
    Lines lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

int Run(CUnitFront& front, const Step& step, TxHandle& hWritten, TransmitterInfo& info)
{
    switch (step.call)
    {
    case OPEN:
        return front.Open(&hWritten, step.nArg, 0);
    case OPEN_NULL:
        return front.Open(nullptr, step.nArg, 0);
    case CLOSE:
        return front.Close(step.hHandle, 0);
    case COMMAND:
        return front.Command(step.hHandle, step.nArg, 0);
    case BOOST:
        return front.Boost(step.hHandle, step.nArg);
    case INFO:
        info.cbSize = static_cast<std::uint32_t>(step.nArg);
        return front.GetInfo(step.hHandle, &info);
    case INFO_NULL:
        return front.GetInfo(step.hHandle, nullptr);
    }
    return -1;
}

void RunSteps(Kinds& kinds, const std::vector<Step>& steps)
{
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.lines.back());
        const std::size_t nBefore = JournalLines().size();
        TxHandle hWritten = 0xDEAD;
        TransmitterInfo info = {};
        EXPECT_EQ(step.nStatus, Run(kinds.front, step, hWritten, info));
        if (step.call == OPEN)
        {
            EXPECT_EQ(step.hWritten, hWritten);
        }
        const Lines lines = JournalLines();
        EXPECT_EQ(step.lines, Lines(lines.begin() + static_cast<std::ptrdiff_t>(nBefore), lines.end()));
    }
}

TEST(UnitFront, KeepsOneSetOfRulesForEveryKind)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Kinds kinds;
        ASSERT_TRUE(kinds.journal.Open(JOURNAL));
        RunSteps(kinds, OPEN_ALL);
        RunSteps(kinds, c.steps);
    }
}

TEST(UnitFront, NumbersTheRecordByThePlaceAmongAllUnitsUnlessTheKindHasItsOwn)
{
    Kinds kinds;
    TxHandle handles[6] = {};
    for (TxHandle& hHandle : handles)
        kinds.front.Open(&hHandle, 0, 0);
    struct Expected
    {
        TxHandle hHandle;
        std::uint32_t nSerial;
        const char* model;
        std::uint8_t byBand;
    };
    const Expected expected[] = {{1001, 0x5A540000, "Fake TX-27", 27},
                                 {0x40000001, OWN_SERIAL, "Fake TX-57", 57},
                                 {0x40000002, 0x5A540005, "Fake TX-0", 0}};
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.model);
        TransmitterInfo info = {};
        info.cbSize = TRANSMITTER_INFO_SIZE;
        info.abyReserved1[20] = 0x77;
        ASSERT_EQ(ZANTRY_OK, kinds.front.GetInfo(e.hHandle, &info));
        std::uint32_t nSerial = 0;
        std::memcpy(&nSerial, info.abyReserved1, sizeof(nSerial));
        EXPECT_EQ(e.nSerial, nSerial);
        EXPECT_STREQ(e.model, reinterpret_cast<const char*>(info.abyReserved1 + 4));
        EXPECT_EQ(e.byBand, info.byBand);
        EXPECT_EQ(0x77, info.abyReserved1[20]) << "the rest of the record is left as it was";
    }
}

} // namespace
