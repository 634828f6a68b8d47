#pragma once

#include "vpad/PadJournal.h"
#include "vpad/PadSettings.h"
#include "vpad/PadState.h"

#include <array>
#include <string>

namespace vpad {

// The process-wide side of the virtual controller: settings, the state source of controller 0,
// fault counters, the journal and the count of live COM objects.
class CVirtualPad
{
public:
    static CVirtualPad& Instance();

    // Back to the settings from the environment, with a centred state and fresh counters and journal.
    void Reset();

    PadSettings& Settings() { return m_settings; }
    void ApplySettings();

    // Counts the call; gives the fault's result when it is due, else S_OK.
    HRESULT NextCall(FaultPoint point);

    void SetMemoryState(const PadState& state) { m_memoryState = state; }
    // The file's state when a state file is set (re-read now), else the one set in process.
    PadState CurrentState();

    void Record(const std::string& line) { m_journal.Record(line); }
    const CPadJournal& Journal() const { return m_journal; }
    void KeepRecord(bool bKeep) { m_journal.KeepLines(bKeep); }

    void ObjectCreated() { ++m_liveObjects; }
    void ObjectDestroyed() { --m_liveObjects; }
    int LiveObjects() const { return m_liveObjects; }

private:
    CVirtualPad();

    PadSettings m_settings;
    std::array<int, FAULT_POINT_COUNT> m_calls{};
    PadState m_memoryState;
    PadState m_fileState;
    CPadJournal m_journal;
    int m_liveObjects = 0;
};

// The settings the pad starts from and Reset returns to, defined by the form that is linked: the
// environment's for tests and demos, the keyboard stick's alone for the layer.
PadSettings StartingPadSettings();

} // namespace vpad
