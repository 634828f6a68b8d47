// bench-ticks: the control tick run by hand in the real main dialog over the recording library
// fake and the in-process virtual controller. For an idle and a deflected stick it counts the
// heap allocations and times each tick with the messages it leaves dispatched (its paint
// included), and does the same for the bare sequence of the doubles' calls that such a tick makes,
// so that what the doubles themselves allocate can be taken off.
//   bench-ticks [ticks per phase]
// prints one JSON line; exits 1 if a tick did not take the path it is meant to measure.
#include "tests/doubles/zantry/FakeZantry.h"
#include "bench/AllocationCount.h"
#include "bench/BareController.h"
#include "bench/PendingMessages.h"
#include "bench/TickTimes.h"
#include "drive/DriveMapping.h"
#include "res/resource.h"
#include "tests/support/ModalLoop.h"
#include "transmitter/ZantryLib.h"
#include "ui/MultiControlDlg.h"
#include "vpad/VirtualPadControl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {
const TxHandle kHandles[] = {101, 102, 103, 104};
const std::uint8_t kBands[] = {27, 35, 45, 57};

int g_nTicks = 2000;

struct Phase
{
    const char* name;
    LONG lX;
    LONG lY;
    size_t nSendsPerTick; // what each of its ticks must send
    int nCommand;         // what the stick gives, when it is deflected
};

// Forward-left, no button: boost off and one command to each of the four bands.
const Phase kPhases[] = {
    {"idle", 0, 0, 0, -1},
    {"active", -800, -900, 8, DRIVE_FORWARD_LEFT},
};

struct Sample
{
    long nAllocations;
    double dMicroseconds;
};

struct Figures
{
    std::vector<long> allocations;
    CTickTimes times;
};

// The doubles start every measured run from the same state, so their own allocations repeat.
void PrepareDoubles(const Phase& phase)
{
    FakeZantry::Reset();
    vpad::Reset();
    vpad::PadState state;
    state.lX = phase.lX;
    state.lY = phase.lY;
    vpad::SetState(state);
}

Sample Run(const std::function<void()>& fn)
{
    const long nBefore = AllocationCount();
    const double dStart = CTickTimes::Now();
    fn();
    const double dEnd = CTickTimes::Now();
    return Sample{AllocationCount() - nBefore, dEnd - dStart};
}

void BareTick(CBareController& bare, const Phase& phase)
{
    bare.Read();
    if (phase.nSendsPerTick == 0)
        return;
    for (TxHandle hHandle : kHandles)
    {
        TxBoost(hHandle, 0);
        TxCommand(hHandle, phase.nCommand, 0);
    }
}

std::string Json(const Figures& figures)
{
    char text[256];
    std::snprintf(text, sizeof(text), "{\"alloc_min\":%ld,\"alloc_max\":%ld,%s}",
                  *std::min_element(figures.allocations.begin(), figures.allocations.end()),
                  *std::max_element(figures.allocations.begin(), figures.allocations.end()),
                  figures.times.JsonMembers().c_str());
    return text;
}

void Tick(HWND hDlg)
{
    ::SendMessage(hDlg, WM_TIMER, TICK_TIMER_ID, 0);
    DispatchPendingMessages();
}

int LogCount(HWND hDlg)
{
    return static_cast<int>(::SendDlgItemMessage(hDlg, IDC_LOG_LIST, LB_GETCOUNT, 0, 0));
}

// Runs inside the dialog's modal loop; gives the JSON line, or an empty text on a wrong path.
std::string MeasurePhases(HWND hDlg, int nTicks)
{
    ::KillTimer(hDlg, TICK_TIMER_ID); // only the ticks sent here run
    CBareController bare;
    if (!bare.Open(hDlg))
    {
        std::fprintf(stderr, "bench-ticks: the controller does not open\n");
        return std::string();
    }
    std::string json = "{\"ticks\":" + std::to_string(nTicks);
    for (const Phase& phase : kPhases)
    {
        // Warm-up; with the stick deflected it fills the log, so every measured tick also deletes a line.
        PrepareDoubles(phase);
        for (int i = 0; i < LOG_MAX_LINES; ++i)
            Tick(hDlg);
        Figures tick;
        Figures doubles;
        for (int i = 0; i < nTicks; ++i)
        {
            PrepareDoubles(phase);
            const Sample tickSample = Run([&] { Tick(hDlg); });
            if (FakeZantry::Calls().size() != phase.nSendsPerTick || vpad::RecordedCalls().size() != 3)
            {
                std::fprintf(stderr, "bench-ticks: %s tick made %u library and %u controller calls\n", phase.name,
                             static_cast<unsigned>(FakeZantry::Calls().size()),
                             static_cast<unsigned>(vpad::RecordedCalls().size()));
                return std::string();
            }
            tick.allocations.push_back(tickSample.nAllocations);
            tick.times.Add(tickSample.dMicroseconds);

            PrepareDoubles(phase);
            const Sample bareSample = Run([&] { BareTick(bare, phase); });
            doubles.allocations.push_back(bareSample.nAllocations);
            doubles.times.Add(bareSample.dMicroseconds);
        }
        // The centred phase runs first, on the empty log that the rescan left.
        const int nExpectedLines = phase.nSendsPerTick != 0 ? LOG_MAX_LINES : 0;
        if (LogCount(hDlg) != nExpectedLines)
        {
            std::fprintf(stderr, "bench-ticks: the log holds %d lines\n", LogCount(hDlg));
            return std::string();
        }
        json += std::string(",\"") + phase.name + "\":{\"tick\":" + Json(tick) + ",\"doubles\":" + Json(doubles) + "}";
    }
    return json + "}";
}

class CTickBenchApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        FakeZantry::Reset();
        for (size_t i = 0; i < 4; ++i)
            FakeZantry::AddOpen(FakeZantry::Transmitter(kHandles[i], kBands[i]));
        std::string json;
        if (g_nTicks > 0)
        {
            CMultiControlDlg dlg;
            m_pMainWnd = &dlg;
            RunInModalLoop([&] {
                json = MeasurePhases(dlg.m_hWnd, g_nTicks);
                ::SendMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            });
            dlg.DoModal();
            m_pMainWnd = nullptr;
        }
        if (!json.empty())
            std::printf("%s\n", json.c_str());
        m_nResult = json.empty() ? 1 : 0;
        return FALSE;
    }

    int ExitInstance() override { return m_nResult; }

private:
    int m_nResult = 1;
};

CTickBenchApp theBenchApp;
}

int main(int argc, char** argv)
{
    if (argc > 1)
        g_nTicks = std::atoi(argv[1]);
    return AfxWinMain(::GetModuleHandle(nullptr), nullptr, ::GetCommandLineA(), SW_SHOWDEFAULT);
}
