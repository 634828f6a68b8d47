// The stand-in library's settings: the input up to a line "[environment]" is ZantryLib.ini, each
// NAME=value line after it a variable ZANTRY_NAME (value unescaped), read through the library's own
// source of settings.
#include "tests/fuzz/FuzzInput.h"
#include "zantry/settings/Settings.h"
#include "zantry/settings/SettingsSource.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char ENVIRONMENT_LINE[] = "[environment]";

std::string Join(const std::vector<int>& numbers)
{
    std::string text;
    for (int n : numbers)
        text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

// The settings written back as ZantryLib.ini, which must read back the same with no complaint.
std::string AsIni(const ZantrySettings& s)
{
    const std::string units = s.bands.empty() ? "none" : Join(std::vector<int>(s.bands.begin(), s.bands.end()));
    std::string text = "UNITS=" + units + "\nFAULT_OPEN_FAIL=" + Join(s.openFailUnits) +
                       "\nFAULT_OPEN_ZERO=" + Join(s.openZeroUnits) + "\nFAULT_INFO_FAIL=" + Join(s.infoFailUnits) +
                       "\nFAULT_INFO_FAIL_BAND=" + Join(s.infoFailBandUnits) +
                       "\nFAULT_COMMAND_EVERY=" + std::to_string(s.nCommandFailEvery) +
                       "\nDELAY_MS=" + std::to_string(s.nDelayMs) + "\nHOLD_MS=" + std::to_string(s.nHoldMs) + "\n";
    return text;
}

void CheckSettings(const ZantrySettings& s)
{
    Require(s.bands.size() <= MAX_UNITS, "at most 16 units");
    for (const std::vector<int>* list : {&s.openFailUnits, &s.openZeroUnits, &s.infoFailUnits, &s.infoFailBandUnits})
        for (int unit : *list)
            Require(unit >= 0 && static_cast<std::size_t>(unit) < s.bands.size(), "a fault names an existing unit");
    Require(s.nCommandFailEvery >= 0 && s.nCommandFailEvery <= 1000000, "FAULT_COMMAND_EVERY in range");
    Require(s.nDelayMs >= 0 && s.nDelayMs <= 10000, "DELAY_MS in range");
    Require(s.nHoldMs >= 1 && s.nHoldMs <= 60000, "HOLD_MS in range");
    Require(!HasLineBreak(DescribeSettings(s)), "the journal's start line is one line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(std::string("\n") + ENVIRONMENT_LINE);
    const std::string ini = input.substr(0, split);

    std::vector<std::string> names;
    if (split != std::string::npos)
    {
        for (const std::string& line : SplitLines(input.substr(split + 1 + sizeof(ENVIRONMENT_LINE) - 1)))
        {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos || line.find('\0') != std::string::npos)
                continue;
            const std::string name = "ZANTRY_" + line.substr(0, equals);
            if (setenv(name.c_str(), Unescape(line.substr(equals + 1)).c_str(), 1) == 0)
                names.push_back(name);
        }
    }

    std::vector<std::string> errors;
    std::vector<SettingEntry> entries = ParseIniText(ini, "ZantryLib.ini", errors);
    for (SettingEntry& entry : ReadSettingEntries(errors))
        entries.push_back(entry);
    for (const std::string& name : names)
        unsetenv(name.c_str());
    const ZantrySettings settings = ApplySettings(entries, errors);

    CheckSettings(settings);
    for (const std::string& error : errors)
    {
        Require(error.rfind("ZantryLib: ", 0) == 0, "each complaint names the library", error);
        Require(!HasLineBreak(error), "each complaint is one line", error);
    }

    std::vector<std::string> again;
    const ZantrySettings reread = ApplySettings(ParseIniText(AsIni(settings), "ZantryLib.ini", again), again);
    Require(again.empty(), "settings in effect read back without complaint", again.empty() ? "" : again[0]);
    Require(AsIni(reread) == AsIni(settings), "settings in effect read back the same", AsIni(settings));
    return 0;
}
