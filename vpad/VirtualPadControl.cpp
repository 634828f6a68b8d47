#include "vpad/VirtualPadControl.h"

#include "vpad/VirtualDirectInput.h"
#include "vpad/VirtualPad.h"

namespace vpad {

void Reset()
{
    CVirtualPad::Instance().Reset();
}

void SetControllers(const std::vector<Controller>& controllers)
{
    CVirtualPad::Instance().Settings().controllers = controllers;
}

void SetState(const PadState& state)
{
    CVirtualPad::Instance().SetMemoryState(state);
}

void SetStateFile(const std::string& path)
{
    CVirtualPad::Instance().Settings().stateFilePath = path;
}

void SetKeyboard(bool bOn)
{
    CVirtualPad::Instance().Settings().keyboard = bOn;
}

void SetJournalFile(const std::string& path)
{
    CVirtualPad& pad = CVirtualPad::Instance();
    pad.Settings().journalPath = path;
    pad.ApplySettings();
}

void InjectFault(FaultPoint point, HRESULT hr, int fromCall)
{
    Fault& fault = CVirtualPad::Instance().Settings().faults[static_cast<int>(point)];
    fault.active = true;
    fault.hr = hr;
    fault.fromCall = fromCall;
}

int LiveObjects()
{
    return CVirtualPad::Instance().LiveObjects();
}

std::vector<std::string> RecordedCalls()
{
    return CVirtualPad::Instance().Journal().Lines();
}

GUID InstanceGuid(int index)
{
    return CVirtualDirectInput::InstanceGuid(index);
}

} // namespace vpad
