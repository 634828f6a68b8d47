#include "vpad/VirtualPad.h"

#include <fstream>
#include <sstream>

namespace vpad {

CVirtualPad& CVirtualPad::Instance()
{
    static CVirtualPad pad;
    return pad;
}

CVirtualPad::CVirtualPad()
{
    Reset();
}

void CVirtualPad::Reset()
{
    m_settings = StartingPadSettings();
    m_calls.fill(0);
    m_memoryState = PadState();
    m_fileState = PadState();
    m_journal.Clear();
    ApplySettings();
}

void CVirtualPad::ApplySettings()
{
    m_journal.SetPath(m_settings.journalPath);
}

HRESULT CVirtualPad::NextCall(FaultPoint point)
{
    int index = static_cast<int>(point);
    int call = ++m_calls[index];
    const Fault& fault = m_settings.faults[index];
    return fault.active && call >= fault.fromCall ? fault.hr : S_OK;
}

// A missing file is a released stick; an empty or half-written one keeps the last good state.
PadState CVirtualPad::CurrentState()
{
    if (m_settings.stateFilePath.empty())
        return m_memoryState;
    std::ifstream file(m_settings.stateFilePath, std::ios::binary);
    if (!file)
        return m_fileState = PadState();
    std::ostringstream text;
    text << file.rdbuf();
    if (std::optional<PadState> state = ParsePadState(text.str()))
        m_fileState = *state;
    return m_fileState;
}

} // namespace vpad
