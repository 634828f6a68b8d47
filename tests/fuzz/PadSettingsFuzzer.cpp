// The virtual controller's settings: each NAME=value line of the input sets a variable (value
// unescaped); the rest are unset.
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/PadSettingsFromMap.h"
#include "vpad/PadSettings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

namespace {

using Variables = vpad::SettingVariables;

vpad::PadSettings Read(const Variables& variables, std::string& errors)
{
    vpad::SettingsRead read = vpad::ReadPadSettingsFrom(variables);
    errors = read.errors;
    return read.settings;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The faults in effect, written back as VPAD_FAULTS.
std::string FaultsText(const vpad::PadSettings& settings)
{
    std::string text;
    for (int i = 0; i < vpad::FAULT_POINT_COUNT; ++i)
    {
        const vpad::Fault& fault = settings.faults[i];
        if (!fault.active)
            continue;
        char hr[16];
        std::snprintf(hr, sizeof(hr), "0x%08X", static_cast<unsigned>(fault.hr));
        text += (text.empty() ? "" : ",") + std::string(vpad::FaultPointName(static_cast<vpad::FaultPoint>(i))) + "@" +
                std::to_string(fault.fromCall) + "=" + hr;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Variables variables;
    for (const std::string& line : SplitLines(std::string(reinterpret_cast<const char*>(data), size)))
    {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            variables[line.substr(0, equals)] = Unescape(line.substr(equals + 1));
    }
    std::string errors;
    const vpad::PadSettings settings = Read(variables, errors);

    std::set<std::string> complained;
    for (const std::string& line : SplitLines(errors))
    {
        Require(line.rfind("vpad: VPAD_", 0) == 0, "each complaint is one line naming its setting", errors);
        const std::string setting = line.substr(0, line.find('='));
        Require(complained.insert(setting).second, "at most one complaint for each setting", errors);
    }

    Require(settings.controllers.size() <= static_cast<std::size_t>(vpad::MAX_CONTROLLERS), "at most 32 controllers");
    for (const vpad::Controller& controller : settings.controllers)
    {
        Require(!controller.productName.empty() && controller.productName.size() <= 259, "a name fits its field");
        const std::optional<GUID> again = vpad::ParseGuid(vpad::FormatGuid(controller.guidProduct));
        Require(again.has_value() && vpad::FormatGuid(*again) == vpad::FormatGuid(controller.guidProduct),
                "a product GUID reads back as written");
    }
    auto guids = variables.find("VPAD_GUIDS");
    if (guids != variables.end() && errors.find("VPAD_GUIDS=") == std::string::npos)
    {
        std::size_t start = 0;
        for (const vpad::Controller& controller : settings.controllers)
        {
            if (start > guids->second.size())
                break;
            const std::size_t bar = std::min(guids->second.find('|', start), guids->second.size());
            Require(vpad::FormatGuid(controller.guidProduct) == Upper(guids->second.substr(start, bar - start)),
                    "a product GUID is the one given", guids->second);
            start = bar + 1;
        }
    }

    for (const vpad::Fault& fault : settings.faults)
        Require(!fault.active || (fault.hr < 0 && fault.fromCall >= 1), "a fault fails, from a call that exists");
    const std::string faults = FaultsText(settings);
    std::string again;
    const vpad::PadSettings reread = Read({{"VPAD_FAULTS", faults}}, again);
    Require(again.empty() && FaultsText(reread) == faults, "the faults in effect read back the same", faults);
    return 0;
}
