/*
 * Answers the transmitter calls from a script set up by the test and keeps a text record of each
 * call. TxOpen takes the script's entries one after the other, and TxGetInfo searches those
 * already taken for the one behind a handle. The other three calls return a preset status and
 * change nothing else. All of this lives in one state for the whole process, so a test that needs
 * a fresh start must call Reset before adding its opens.
 */
#include "FakeZantry.h"

#include <cstring>

namespace {

struct FakeState
{
    std::vector<FakeZantry::Open> script;
    // Entries below this index have been taken by TxOpen; it never exceeds script.size().
    std::size_t nNextOpen = 0;
    int nCloseResult = 0;
    int nCommandResult = 0;
    int nBoostResult = 0;
    std::vector<std::string> calls;
};

FakeState& State()
{
    static FakeState state;
    return state;
}

std::string Handle(TxHandle hTransmitter)
{
    return "h=" + std::to_string(hTransmitter);
}

// The latest open that handed out this handle, or null.
const FakeZantry::Open* OpenFor(TxHandle hTransmitter)
{
    const FakeState& state = State();
    // Goes backwards so that a repeated handle leads to its newest open: if two taken entries both
    // gave 101, script[1] is found before script[0].
    for (std::size_t i = state.nNextOpen; i > 0; --i)
    {
        const FakeZantry::Open& open = state.script[i - 1];
        if (open.nStatus == 0 && open.hHandle == hTransmitter)
            return &open;
    }
    return nullptr;
}

bool IsZeroAfterSize(const TransmitterInfo& info)
{
    const auto* pBytes = reinterpret_cast<const unsigned char*>(&info);
    for (std::size_t i = sizeof(info.cbSize); i < sizeof(info); ++i)
    {
        if (pBytes[i] != 0)
            return false;
    }
    return true;
}

} // namespace

namespace FakeZantry {

Open Transmitter(TxHandle hHandle, std::uint8_t byBand)
{
    return Open{0, hHandle, byBand, 0, true};
}

Open FailedOpen(int nStatus)
{
    return Open{nStatus, 0, 0, 0, false};
}

Open OpenWithoutHandle()
{
    return Open{0, 0, 0, 0, false};
}

Open FailedInfo(TxHandle hHandle, int nInfoStatus)
{
    return Open{0, hHandle, 0, nInfoStatus, false};
}

Open FailedInfoWithBand(TxHandle hHandle, std::uint8_t byBand, int nInfoStatus)
{
    return Open{0, hHandle, byBand, nInfoStatus, true};
}

void Reset()
{
    // Assigns to the same object, so a reference got from Calls() stays valid but now shows an
    // empty list.
    State() = FakeState();
}

void AddOpen(const Open& open)
{
    State().script.push_back(open);
}

void AddOpens(const std::vector<Open>& opens)
{
    for (const Open& open : opens)
        AddOpen(open);
}

void SetCloseResult(int nStatus)
{
    State().nCloseResult = nStatus;
}

void SetCommandResult(int nStatus)
{
    State().nCommandResult = nStatus;
}

void SetBoostResult(int nStatus)
{
    State().nBoostResult = nStatus;
}

const std::vector<std::string>& Calls()
{
    return State().calls;
}

} // namespace FakeZantry

extern "C" {

int WINAPI TxOpen(TxHandle* phTransmitter, int nContext, int nFlags)
{
    FakeState& state = State();
    state.calls.push_back("TxOpen(ctx=" + std::to_string(nContext) + ",flags=" + std::to_string(nFlags) + ")");
    if (state.nNextOpen == state.script.size())
        return FakeZantry::NO_TRANSMITTER;
    // A failed open uses up its entry too, so the next call moves on to the following one.
    const FakeZantry::Open& open = state.script[state.nNextOpen++];
    if (open.nStatus == 0)
        *phTransmitter = open.hHandle;
    return open.nStatus;
}

int WINAPI TxClose(TxHandle hTransmitter, int nReserved)
{
    State().calls.push_back("TxClose(" + Handle(hTransmitter) + "," + std::to_string(nReserved) + ")");
    return State().nCloseResult;
}

int WINAPI TxCommand(TxHandle hTransmitter, int nCode, int nReserved)
{
    State().calls.push_back("TxCommand(" + Handle(hTransmitter) + "," + std::to_string(nCode) + "," +
                            std::to_string(nReserved) + ")");
    return State().nCommandResult;
}

int WINAPI TxGetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo)
{
    // The record is examined before the band is written below, so the line describes what the
    // caller passed in.
    State().calls.push_back("TxGetInfo(" + Handle(hTransmitter) + "," + std::to_string(pInfo->cbSize) +
                            (IsZeroAfterSize(*pInfo) ? ")" : ",dirty)"));
    // A closed handle is still found, because TxClose does not touch the script.
    const FakeZantry::Open* pOpen = OpenFor(hTransmitter);
    if (pOpen == nullptr)
        return FakeZantry::UNKNOWN_HANDLE;
    if (pOpen->bInfoWritesBand)
        pInfo->byBand = pOpen->byBand;
    return pOpen->nInfoStatus;
}

int WINAPI TxBoost(TxHandle hTransmitter, int nOn)
{
    State().calls.push_back("TxBoost(" + Handle(hTransmitter) + "," + std::to_string(nOn) + ")");
    return State().nBoostResult;
}

} // extern "C"
