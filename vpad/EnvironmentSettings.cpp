#include "vpad/VirtualPad.h"

namespace vpad {

PadSettings StartingPadSettings()
{
    return ReadPadSettingsFromEnvironment();
}

} // namespace vpad
