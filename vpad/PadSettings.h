#pragma once

#include "vpad/PadTypes.h"

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vpad {

const int MAX_CONTROLLERS = 32;
// Room for the terminating zero in DIDEVICEINSTANCEA's 260-byte name fields.
const size_t MAX_NAME_BYTES = 259;
// Controller 0's name when the keyboard drives it, unless VPAD_NAMES gives one: it tells the keys.
const char* const KEYBOARD_STICK_NAME = "Keyboard stick (arrows, Z boost, X stop)";
// The keyboard stick's product GUID in the layer, where it is listed beside the system's controllers.
const GUID KEYBOARD_STICK_PRODUCT = {0x7E1D4B42, 0xD1A0, 0x11EE, {0x80, 0x00, 'K', 'E', 'Y', 'S', 'T', 'K'}};

struct Controller
{
    std::string productName;
    GUID guidProduct;
};

enum class FaultPoint
{
    DirectInput8Create,
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    SetProperty,
    Poll,
    GetDeviceState,
};
const int FAULT_POINT_COUNT = 7;

const char* FaultPointName(FaultPoint point);

// A fault makes every call of its point fail with hr, from the fromCall-th call on (1-based).
struct Fault
{
    bool active = false;
    HRESULT hr = E_FAIL;
    int fromCall = 1;
};

struct PadSettings
{
    std::vector<Controller> controllers;
    std::array<Fault, FAULT_POINT_COUNT> faults;
    std::string journalPath;
    std::string stateFilePath;
    bool keyboard = false; // controller 0 follows the keyboard, not the state file
};

Controller DefaultController(int index);
HRESULT DefaultFaultResult(FaultPoint point);
PadSettings DefaultPadSettings();

using SettingLookup = std::function<std::optional<std::string>(const char* name)>;

// Reads the VPAD_* settings; each bad one gives one line on errors and keeps its default.
PadSettings ReadPadSettings(const SettingLookup& lookup, std::ostream& errors);
PadSettings ReadPadSettingsFromEnvironment();

std::optional<GUID> ParseGuid(const std::string& text);
std::string FormatGuid(const GUID& guid);

} // namespace vpad
