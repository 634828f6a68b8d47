#pragma once

#include "vpad/PadSettings.h"

#include <map>
#include <sstream>
#include <string>

namespace vpad {

using SettingVariables = std::map<std::string, std::string>;

struct SettingsRead
{
    PadSettings settings;
    std::string errors;
};

// The controller settings as read from these variables in place of the environment.
inline SettingsRead ReadPadSettingsFrom(const SettingVariables& variables)
{
    std::ostringstream errors;
    PadSettings settings = ReadPadSettings(
        [&variables](const char* name) -> std::optional<std::string> {
            auto found = variables.find(name);
            if (found == variables.end())
                return std::nullopt;
            return found->second;
        },
        errors);
    return {settings, errors.str()};
}

} // namespace vpad
