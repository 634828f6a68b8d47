#pragma once

// Control of the virtual game controller from a test in the same process.
#include "vpad/PadSettings.h"
#include "vpad/PadState.h"

#include <string>
#include <vector>

namespace vpad {

// Settings back to those of the environment (VPAD_*), no other faults, a centred stick,
// fresh fault counters and an empty journal. Live objects stay as they are.
void Reset();

void SetControllers(const std::vector<Controller>& controllers);
// Controller 0's state, when no state file is set.
void SetState(const PadState& state);
void SetStateFile(const std::string& path);
// As VPAD_KEYBOARD: controller 0 follows the keyboard (its name stays as set).
void SetKeyboard(bool bOn);
void SetJournalFile(const std::string& path);
void InjectFault(FaultPoint point, HRESULT hr, int fromCall = 1);

// DirectInput and device objects not yet released to zero.
int LiveObjects();
// The journal lines since the last Reset.
std::vector<std::string> RecordedCalls();

GUID InstanceGuid(int index);

} // namespace vpad
