#include "drive/DriveMapping.h"
#include "transmitter/ZantryLib.h"
#include "zantry/front/ZantryStatus.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <tlhelp32.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Drives the real library through the program's import by ordinal. Each suite runs in its own
// process with its own ZANTRY_* settings (see CMakeLists.txt); the suite name says which.

namespace {

using Lines = std::vector<std::string>;

const TxHandle SENTINEL = 0xdeadbeef;
const std::uint8_t FILL = 0xAB;

// The journal's lines without their time stamps, which must be numbers that never go back.
Lines ReadJournal()
{
    const char* pPath = std::getenv("ZANTRY_JOURNAL");
    EXPECT_NE(nullptr, pPath);
    Lines lines;
    if (pPath == nullptr)
        return lines;
    std::ifstream file(pPath, std::ios::binary);
    std::string line;
    long long nPrevious = 0;
    while (std::getline(file, line))
    {
        const std::size_t space = line.find(' ');
        const std::string stamp = line.substr(0, space);
        EXPECT_FALSE(stamp.empty() || stamp.find_first_not_of("0123456789") != std::string::npos) << line;
        const long long nStamp = std::atoll(stamp.c_str());
        EXPECT_LE(nPrevious, nStamp) << line;
        nPrevious = nStamp;
        lines.push_back(line.substr(space + 1));
    }
    return lines;
}

// The library starts its journal afresh at its first call; this call makes sure that has happened.
Lines StartedJournal()
{
    TxClose(0, 0);
    return ReadJournal();
}

// The journal lines written since construction.
class JournalMark
{
public:
    JournalMark() : m_nSeen(StartedJournal().size()) {}

    Lines NewLines() const
    {
        const Lines lines = ReadJournal();
        return Lines(lines.begin() + static_cast<std::ptrdiff_t>(m_nSeen), lines.end());
    }

private:
    std::size_t m_nSeen;
};

TransmitterInfo FilledRecord(std::uint32_t cbSize)
{
    TransmitterInfo info;
    std::memset(&info, FILL, sizeof(info));
    info.cbSize = cbSize;
    return info;
}

bool BytesAfterSizeAre(const TransmitterInfo& info, std::uint8_t byValue)
{
    const auto* pBytes = reinterpret_cast<const unsigned char*>(&info);
    for (std::size_t i = sizeof(info.cbSize); i < sizeof(info); ++i)
    {
        if (pBytes[i] != byValue)
            return false;
    }
    return true;
}

struct Opened
{
    int nStatus;
    TxHandle hHandle;
};

Opened OpenOne()
{
    Opened opened{0, SENTINEL};
    opened.nStatus = TxOpen(&opened.hHandle, 0, 0);
    return opened;
}

int BandOf(TxHandle hHandle)
{
    TransmitterInfo info = FilledRecord(TRANSMITTER_INFO_SIZE);
    return TxGetInfo(hHandle, &info) == 0 ? info.byBand : -1;
}

// Opens until the library refuses; returns the handles it gave.
std::vector<TxHandle> OpenAllUnits()
{
    std::vector<TxHandle> handles;
    for (;;)
    {
        const Opened opened = OpenOne();
        EXPECT_EQ(opened.nStatus == 0, opened.hHandle != 0);
        if (opened.nStatus != 0)
            return handles;
        handles.push_back(opened.hHandle);
    }
}

void CloseAll(const std::vector<TxHandle>& handles)
{
    for (TxHandle hHandle : handles)
        EXPECT_EQ(0, TxClose(hHandle, 0));
}

std::vector<int> BandsOf(const std::vector<TxHandle>& handles)
{
    std::vector<int> bands;
    for (TxHandle hHandle : handles)
        bands.push_back(BandOf(hHandle));
    return bands;
}

TEST(ZantryLibrary, HandsOutEachUnitOnceUntilItIsClosed)
{
    std::vector<TxHandle> handles = OpenAllUnits();
    ASSERT_EQ(4u, handles.size());
    EXPECT_EQ((std::vector<int>{27, 35, 45, 57}), BandsOf(handles));
    EXPECT_EQ(4u, std::set<TxHandle>(handles.begin(), handles.end()).size());

    const Opened exhausted = OpenOne();
    EXPECT_EQ(ZANTRY_NO_UNIT, exhausted.nStatus);
    EXPECT_EQ(0u, exhausted.hHandle);

    // The freed unit comes back under a handle that none of the open ones has.
    ASSERT_EQ(0, TxClose(handles[2], 0));
    const Opened reopened = OpenOne();
    ASSERT_EQ(0, reopened.nStatus);
    EXPECT_EQ(45, BandOf(reopened.hHandle));
    EXPECT_EQ(0u, std::set<TxHandle>(handles.begin(), handles.end()).count(reopened.hHandle));

    EXPECT_EQ(ZANTRY_BAD_HANDLE, TxClose(handles[2], 0));
    handles[2] = reopened.hHandle;
    CloseAll(handles);
    const std::vector<TxHandle> again = OpenAllUnits();
    EXPECT_EQ(4u, again.size());
    CloseAll(again);
}

TEST(ZantryLibrary, CallsOnAHandleThatIsNotOpenFailAndDoNothing)
{
    const TxHandle hUnknown[] = {0, 1, 0xdeadbeef};
    for (TxHandle hHandle : hUnknown)
    {
        SCOPED_TRACE(hHandle);
        TransmitterInfo info = FilledRecord(TRANSMITTER_INFO_SIZE);
        EXPECT_EQ(ZANTRY_BAD_HANDLE, TxGetInfo(hHandle, &info));
        EXPECT_TRUE(BytesAfterSizeAre(info, FILL));
        EXPECT_EQ(ZANTRY_BAD_HANDLE, TxCommand(hHandle, 0, 0));
        EXPECT_EQ(ZANTRY_BAD_HANDLE, TxBoost(hHandle, 1));
        EXPECT_EQ(ZANTRY_BAD_HANDLE, TxClose(hHandle, 0));
    }
    EXPECT_EQ(ZANTRY_BAD_POINTER, TxOpen(nullptr, 0, 0));
    const std::vector<TxHandle> handles = OpenAllUnits();
    EXPECT_EQ(4u, handles.size()); // nothing was taken
    CloseAll(handles);
}

class ZantryLibraryOpen : public testing::Test
{
protected:
    void SetUp() override
    {
        const Opened opened = OpenOne();
        ASSERT_EQ(0, opened.nStatus);
        m_hHandle = opened.hHandle;
    }

    void TearDown() override { TxClose(m_hHandle, 0); }

    TxHandle m_hHandle = 0;
};

TEST_F(ZantryLibraryOpen, TheRecordIsFilledOnlyWhenItsSizeIs196)
{
    const std::uint32_t badSizes[] = {0, 195, 197, 0xffffffff};
    for (std::uint32_t cbSize : badSizes)
    {
        SCOPED_TRACE(cbSize);
        TransmitterInfo info = FilledRecord(cbSize);
        EXPECT_EQ(ZANTRY_BAD_SIZE, TxGetInfo(m_hHandle, &info));
        EXPECT_EQ(cbSize, info.cbSize);
        EXPECT_TRUE(BytesAfterSizeAre(info, FILL));
    }
    EXPECT_EQ(ZANTRY_BAD_POINTER, TxGetInfo(m_hHandle, nullptr));

    TransmitterInfo info = FilledRecord(TRANSMITTER_INFO_SIZE);
    EXPECT_EQ(0, TxGetInfo(m_hHandle, &info));
    EXPECT_EQ(TRANSMITTER_INFO_SIZE, info.cbSize);
    EXPECT_EQ(27, info.byBand);
}

TEST_F(ZantryLibraryOpen, AcceptsTheDriveCodesAndBoostSettingsOnly)
{
    const int codes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x7fffffff};
    for (int nCode : codes)
    {
        SCOPED_TRACE(nCode);
        const bool bValid = (nCode >= 0 && nCode <= 7) || nCode == 9;
        EXPECT_EQ(bValid ? 0 : ZANTRY_BAD_CODE, TxCommand(m_hHandle, nCode, 0));
    }
    const int boosts[] = {-1, 0, 1, 2};
    for (int nOn : boosts)
    {
        SCOPED_TRACE(nOn);
        EXPECT_EQ(nOn == 0 || nOn == 1 ? 0 : ZANTRY_BAD_BOOST, TxBoost(m_hHandle, nOn));
    }
}

TEST(ZantryLibrary, JournalsEveryCallWithItsHandleBandArgumentsAndResult)
{
    const Lines start = StartedJournal();
    ASSERT_FALSE(start.empty());
    EXPECT_EQ("start units=27,35,45,57 open_fail=- open_zero=- info_fail=- info_fail_band=- command_every=0 "
              "delay_ms=0 hold_ms=150 field=0",
              start[0]);

    const JournalMark mark;
    TxHandle hHandle = SENTINEL;
    ASSERT_EQ(0, TxOpen(&hHandle, 5, 2));
    TransmitterInfo info = FilledRecord(TRANSMITTER_INFO_SIZE);
    TxGetInfo(hHandle, &info);
    TxBoost(hHandle, 1);
    TxCommand(hHandle, 4, 0);
    TxCommand(hHandle, 8, 0);
    TxClose(hHandle, 0);
    TxClose(hHandle, 3);

    const std::string h = "h=" + std::to_string(hHandle);
    EXPECT_EQ((Lines{
                  "TxOpen " + h + " context=5 flags=2 unit=0 band=27 status=0",
                  "TxGetInfo " + h + " size=196 written=record unit=0 band=27 status=0",
                  "TxBoost " + h + " on=1 unit=0 band=27 status=0",
                  "TxCommand " + h + " code=4 reserved=0 unit=0 band=27 status=0",
                  "TxCommand " + h + " code=8 reserved=0 unit=0 band=27 status=20",
                  "TxClose " + h + " reserved=0 unit=0 band=27 status=0",
                  "TxClose " + h + " reserved=3 unit=- band=- status=18",
              }),
              mark.NewLines());
}

TEST(Units, OpensTheConfiguredBandBytesInOrder)
{
    const std::vector<TxHandle> handles = OpenAllUnits();
    EXPECT_EQ((std::vector<int>{27, 45, 45, 40, 0}), BandsOf(handles));
    CloseAll(handles);
}

TEST(NoUnits, EveryOpenFailsAndWritesHandleZero)
{
    const Opened opened = OpenOne();
    EXPECT_EQ(ZANTRY_NO_UNIT, opened.nStatus);
    EXPECT_EQ(0u, opened.hHandle);
}

// ZANTRY_FAULT_OPEN_FAIL=1, ZANTRY_FAULT_OPEN_ZERO=2
TEST(OpenFaults, FaultyUnitsAreSkippedUntilEveryHandleIsClosed)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        const JournalMark mark;
        const Opened opened[] = {OpenOne(), OpenOne(), OpenOne(), OpenOne(), OpenOne()};
        EXPECT_EQ(0, opened[0].nStatus);
        EXPECT_EQ(ZANTRY_OPEN_REFUSED, opened[1].nStatus);
        EXPECT_EQ(0u, opened[1].hHandle);
        EXPECT_EQ(0, opened[2].nStatus);
        EXPECT_EQ(0u, opened[2].hHandle);
        EXPECT_EQ(0, opened[3].nStatus);
        EXPECT_EQ(57, BandOf(opened[3].hHandle));
        EXPECT_EQ(ZANTRY_NO_UNIT, opened[4].nStatus);

        const std::string h0 = std::to_string(opened[0].hHandle), h3 = std::to_string(opened[3].hHandle);
        EXPECT_EQ((Lines{
                      "TxOpen h=" + h0 + " context=0 flags=0 unit=0 band=27 status=0",
                      "TxOpen h=0 context=0 flags=0 unit=1 band=35 status=17",
                      "TxOpen h=0 context=0 flags=0 unit=2 band=45 status=0",
                      "TxOpen h=" + h3 + " context=0 flags=0 unit=3 band=57 status=0",
                      "TxOpen h=0 context=0 flags=0 unit=- band=- status=16",
                      "TxGetInfo h=" + h3 + " size=196 written=record unit=3 band=57 status=0",
                  }),
                  mark.NewLines());
        CloseAll({opened[3].hHandle, opened[0].hHandle});
    }
}

// ZANTRY_FAULT_INFO_FAIL=0, ZANTRY_FAULT_INFO_FAIL_BAND=1
TEST(InfoFaults, FailWithOrWithoutWritingTheBand)
{
    const std::vector<TxHandle> handles = OpenAllUnits();
    ASSERT_EQ(4u, handles.size());

    TransmitterInfo info = FilledRecord(TRANSMITTER_INFO_SIZE);
    EXPECT_EQ(ZANTRY_INFO_FAULT, TxGetInfo(handles[0], &info));
    EXPECT_TRUE(BytesAfterSizeAre(info, FILL));

    std::memset(&info, 0, sizeof(info));
    info.cbSize = TRANSMITTER_INFO_SIZE;
    EXPECT_EQ(ZANTRY_INFO_FAULT, TxGetInfo(handles[1], &info));
    EXPECT_EQ(35, info.byBand);
    info.byBand = 0;
    EXPECT_TRUE(BytesAfterSizeAre(info, 0)); // the band alone was written

    EXPECT_EQ(45, BandOf(handles[2]));
    CloseAll(handles);
}

// ZANTRY_FAULT_COMMAND_EVERY=3
TEST(CommandFault, EveryThirdCommandFailsAndIsNotCarriedOut)
{
    const Opened opened = OpenOne();
    ASSERT_EQ(0, opened.nStatus);
    const JournalMark mark;
    std::vector<int> statuses;
    for (int i = 0; i < 7; ++i)
        statuses.push_back(TxCommand(opened.hHandle, DRIVE_STOP, 0));
    EXPECT_EQ((std::vector<int>{0, 0, ZANTRY_COMMAND_FAULT, 0, 0, ZANTRY_COMMAND_FAULT, 0}), statuses);
    EXPECT_EQ(0, TxBoost(opened.hHandle, 1)); // boosts do not count
    EXPECT_EQ(0, TxCommand(opened.hHandle, 9, 0));
    EXPECT_EQ(ZANTRY_COMMAND_FAULT, TxCommand(opened.hHandle, 9, 0));
    EXPECT_EQ("TxCommand h=" + std::to_string(opened.hHandle) + " code=9 reserved=0 unit=0 band=27 status=23",
              mark.NewLines().back());
    TxClose(opened.hHandle, 0);
}

// ZANTRY_DELAY_MS=60
TEST(Delay, EveryCallTakesTheConfiguredTime)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Opened opened = OpenOne();
    const Clock::time_point opened_at = Clock::now();
    TxClose(opened.hHandle, 0);
    const Clock::time_point end = Clock::now();
    EXPECT_GE(opened_at - start, std::chrono::milliseconds(55));
    EXPECT_GE(end - opened_at, std::chrono::milliseconds(55));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Errors go to stderr; this suite catches its own stderr in a file named by DREVON_TEST_STDERR.
std::string CaptureStderrOfFirstCall()
{
    const char* pPath = std::getenv("DREVON_TEST_STDERR");
    EXPECT_NE(nullptr, pPath);
    if (pPath == nullptr)
        return std::string();
    EXPECT_NE(nullptr, std::freopen(pPath, "w", stderr));
    CloseAll(OpenAllUnits());
    std::fflush(stderr);
    std::string text = ReadFile(pPath);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end()); // stderr is a text stream
    return text;
}

#ifdef _WIN32
BOOL CALLBACK CollectNotice(HWND hWnd, LPARAM lParam)
{
    char className[32] = "";
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    HWND hProblems = FindWindowExA(hWnd, nullptr, "Edit", nullptr);
    if (GetClassNameA(hWnd, className, sizeof(className)) == 0 || std::strcmp(className, "ZantryNotice") != 0 ||
        !IsWindowVisible(hWnd) || nProcess == GetCurrentProcessId() || hProblems == nullptr)
        return TRUE;
    char text[4096] = "";
    DWORD_PTR nCopied = 0;
    SendMessageTimeoutA(hProblems, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &nCopied);
    // Only this suite's: other suites' windows may be up at the same time.
    if (std::strstr(text, "ZANTRY_BOGUS") != nullptr)
        reinterpret_cast<Lines*>(lParam)->push_back(text);
    return TRUE;
}

// The problem lists of this suite's settings windows on the screen, each of another process.
Lines ShownNotices()
{
    Lines texts;
    EnumWindows(CollectNotice, reinterpret_cast<LPARAM>(&texts));
    return texts;
}
#endif

// ZANTRY_UNITS=27,x  ZANTRY_FAULT_COMMAND_EVERY=abc  ZANTRY_BOGUS=1
TEST(BadSettings, AreReportedOnceAndTheirDefaultsUsed)
{
    const std::string stderrText = CaptureStderrOfFirstCall();
    const Lines errors = {
        "ZantryLib: unknown setting ZANTRY_BOGUS; ignored",
        "ZantryLib: ZANTRY_FAULT_COMMAND_EVERY=\"abc\": not a whole number from 0 to 1000000; using 0",
        "ZantryLib: ZANTRY_UNITS=\"27,x\": not a list of at most 16 band bytes (0-255) or \"none\"; using "
        "27,35,45,57",
    };
    for (const std::string& error : errors)
        EXPECT_NE(std::string::npos, stderrText.find(error + "\n")) << error;

    const Lines journal = ReadJournal();
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(0u, journal[0].find("start units=27,35,45,57 open_fail=- "));
    for (const std::string& error : errors)
        EXPECT_EQ(1, std::count(journal.begin(), journal.begin() + 4, "error " + error)) << error;

    const std::vector<TxHandle> handles = OpenAllUnits();
    ASSERT_EQ(4u, handles.size());
    EXPECT_EQ((std::vector<int>{27, 35, 45, 57}), BandsOf(handles));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, TxCommand(handles[i], 0, 0));
    CloseAll(handles);
#ifdef _WIN32
    // The same lines, in a window of another process; another round of opens shows no second one.
    Lines shown;
    for (int i = 0; i < 200 && shown.empty(); ++i, Sleep(50))
        shown = ShownNotices();
    ASSERT_EQ(1u, shown.size()) << "one settings window within 10 s";
    for (const std::string& error : errors)
        EXPECT_NE(std::string::npos, shown[0].find(error + "\r\n")) << error;
    EXPECT_EQ(3, std::count(shown[0].begin(), shown[0].end(), '\n')) << "one line per problem";
    CloseAll(OpenAllUnits());
    Sleep(1000);
    EXPECT_EQ(1u, ShownNotices().size());
#endif
}

// ZANTRY_JOURNAL names a file in a folder that does not exist
TEST(BadJournal, IsReportedAndTheLibraryWorksWithoutIt)
{
    const std::string stderrText = CaptureStderrOfFirstCall();
    const std::string path = std::getenv("ZANTRY_JOURNAL");
    EXPECT_EQ("ZantryLib: journal \"" + path + "\" cannot be written; no journal\n", stderrText);
    const std::vector<TxHandle> handles = OpenAllUnits();
    EXPECT_EQ(4u, handles.size());
    CloseAll(handles);
}

} // namespace

// ZANTRY_UNITS=27 and serial units none of which is an open serial port (see CMakeLists.txt).
TEST(SerialPorts, OnlyAnOpenSerialPortMakesAUnit)
{
#ifdef _WIN32
    // A file, a device, names out of range, and a COM port that is not there; in the order of their
    // names, since they are greeted all at once.
    Lines expected = {"C:/windows/win.ini event=open_failed reason=not a COM port name",
                      "NUL event=open_failed reason=not a COM port name",
                      "COM0 event=open_failed reason=not a COM port name",
                      "COM256 event=open_failed reason=not a COM port name", "COM200 event=open_failed reason=missing"};
#else
    Lines expected = {"/etc/hostname event=open_failed reason=not a serial port",
                      "/no/such/tty event=open_failed reason=missing"};
#endif
    const JournalMark mark;
    const Opened simulated = OpenOne();
    EXPECT_EQ(0, simulated.nStatus);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const Opened opened = OpenOne();
        EXPECT_EQ(ZANTRY_PORT_FAILED, opened.nStatus) << expected[i];
        EXPECT_EQ(0u, opened.hHandle);
    }
    EXPECT_EQ(ZANTRY_NO_UNIT, OpenOne().nStatus) << "each refused unit is skipped until every handle is closed";
    Lines events;
    for (const std::string& line : mark.NewLines())
    {
        if (line.rfind("serial port=", 0) == 0)
            events.push_back(line.substr(std::string("serial port=").size()));
    }
    std::sort(expected.begin(), expected.end());
    std::sort(events.begin(), events.end());
    EXPECT_EQ(expected, events);
    CloseAll({simulated.hHandle});
}

TEST(RadioPorts, AnOpenThatFindsNoSerialPortIsRefusedAndSaysWhy)
{
#ifdef _WIN32
    const Lines expected = {"crsf port=NUL event=open_failed reason=not a COM port name",
                            "crsf port=COM201 event=open_failed reason=missing",
                            "sbus port=C:/windows/win.ini event=open_failed reason=not a COM port name"};
#else
    const Lines expected = {"crsf port=/etc/hostname event=open_failed reason=not a serial port",
                            "crsf port=/no/such/tty event=open_failed reason=missing",
                            "sbus port=/etc/hostname event=open_failed reason=not a serial port"};
#endif
    const JournalMark mark;
    for (const std::string& line : expected)
    {
        const Opened opened = OpenOne();
        EXPECT_EQ(ZANTRY_PORT_FAILED, opened.nStatus) << line;
        EXPECT_EQ(0u, opened.hHandle);
    }
    EXPECT_EQ(ZANTRY_NO_UNIT, OpenOne().nStatus) << "each refused unit is skipped until every handle is closed";
    Lines events;
    for (const std::string& line : mark.NewLines())
    {
        if (line.rfind("crsf ", 0) == 0 || line.rfind("sbus ", 0) == 0)
            events.push_back(line);
    }
    EXPECT_EQ(expected, events);
}

namespace {

// The lines of the journal that start with prefix.
Lines LinesStarting(const Lines& lines, const std::string& prefix)
{
    Lines found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

// ZANTRY_FIELD=1
TEST(Field, JournalsTheFieldThenEachModelsPoseAndClosingStopsIt)
{
    const Lines start = LinesStarting(StartedJournal(), "model ");
    EXPECT_EQ((Lines{
                  "model unit=0 band=27 slot=0 colour=#D62728 edge=10 "
                  "x=-6.000 y=-8.000 heading=0 speed=0.0 boost=0 stopped=0",
                  "model unit=1 band=35 slot=1 colour=#2CA02C edge=10 "
                  "x=-2.000 y=-8.000 heading=0 speed=0.0 boost=0 stopped=0",
                  "model unit=2 band=45 slot=2 colour=#1F77B4 edge=10 "
                  "x=2.000 y=-8.000 heading=0 speed=0.0 boost=0 stopped=0",
                  "model unit=3 band=57 slot=3 colour=#FF7F0E edge=10 "
                  "x=6.000 y=-8.000 heading=0 speed=0.0 boost=0 stopped=0",
              }),
              start);

    const JournalMark mark;
    const Opened opened = OpenOne();
    ASSERT_EQ(0, opened.nStatus);
    TxBoost(opened.hHandle, 1);
    TxCommand(opened.hHandle, 3, 0);
    TxCommand(opened.hHandle, 8, 0); // refused: no pose
    TxClose(opened.hHandle, 0);
    const Lines lines = mark.NewLines();
    const Lines poses = LinesStarting(lines, "model ");
    ASSERT_EQ(3u, poses.size());
    EXPECT_EQ("model unit=0 band=27 x=-6.000 y=-8.000 heading=0 speed=0.0 boost=1 stopped=0", poses[0]);
    EXPECT_EQ(0u, poses[1].find("model unit=0 band=27 x=-6.000 y=-8.000 heading=90 speed=2.0 boost=1 stopped=0"))
        << poses[1];
    EXPECT_NE(std::string::npos, poses[2].find(" heading=90 speed=0.0 boost=1 stopped=1")) << poses[2];
    // Each pose follows the call it belongs to.
    EXPECT_EQ(0u, lines[lines.size() - 2].find("TxClose ")) << lines[lines.size() - 2];
}

#ifdef _WIN32
// The view draws in a process of its own, which the library starts beside itself.
TEST(Field, TheViewOpensInAProcessOfItsOwn)
{
    StartedJournal();
    // Found once shown: the window exists a moment before it is.
    HWND hView = nullptr;
    for (int i = 0; i < 200 && hView == nullptr; ++i)
    {
        hView = FindWindowA("ZantryFieldView", "Zantry field");
        if (hView == nullptr || !IsWindowVisible(hView))
        {
            hView = nullptr;
            Sleep(50);
        }
    }
    ASSERT_NE(nullptr, hView) << "no field view shown within 10 s";
    DWORD nViewProcess = 0;
    GetWindowThreadProcessId(hView, &nViewProcess);
    EXPECT_NE(GetCurrentProcessId(), nViewProcess);
}

// The field view a process started, once its window shows; 0 while there is none.
DWORD ShownViewOf(DWORD nCallerId)
{
    DWORD nViewId = 0;
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Process32First(hSnapshot, &entry); bMore; bMore = Process32Next(hSnapshot, &entry))
    {
        if (entry.th32ParentProcessID == nCallerId && lstrcmpiA(entry.szExeFile, "ZantryField.exe") == 0)
            nViewId = entry.th32ProcessID;
    }
    CloseHandle(hSnapshot);
    for (HWND hView = FindWindowExA(nullptr, nullptr, "ZantryFieldView", nullptr); nViewId != 0 && hView != nullptr;
         hView = FindWindowExA(nullptr, hView, "ZantryFieldView", nullptr))
    {
        DWORD nOwner = 0;
        GetWindowThreadProcessId(hView, &nOwner);
        if (nOwner == nViewId && IsWindowVisible(hView))
            return nViewId;
    }
    return 0;
}

// A caller that ends without closing anything, killed say, takes its view with it within a few seconds.
TEST(Field, TheViewEndsWithItsCaller)
{
    char path[MAX_PATH];
    const DWORD nLength = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string caller(path, nLength);
    caller = caller.substr(0, caller.find_last_of("\\/") + 1) + "zantry_field_caller.exe";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(
        CreateProcessA(caller.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << caller << ": error " << GetLastError();
    CloseHandle(process.hThread);
    DWORD nViewId = 0;
    for (int i = 0; i < 200 && nViewId == 0; ++i)
    {
        Sleep(50);
        nViewId = ShownViewOf(process.dwProcessId);
    }
    HANDLE hView = nViewId != 0 ? OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, nViewId) : nullptr;
    TerminateProcess(process.hProcess, 9);
    CloseHandle(process.hProcess);
    ASSERT_NE(nullptr, hView) << "the caller's field view did not show within 10 s";
    const bool bEnded = WaitForSingleObject(hView, 5000) == WAIT_OBJECT_0;
    if (!bEnded)
        TerminateProcess(hView, 9);
    CloseHandle(hView);
    EXPECT_TRUE(bEnded) << "the field view outlived its caller by 5 s";
}
#endif

} // namespace
