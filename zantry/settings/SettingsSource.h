#pragma once

#include "zantry/settings/Settings.h"

#include <string>
#include <vector>

// Where the settings come from: ZantryLib.ini beside the library, then ZANTRY_* variables.
std::vector<SettingEntry> ReadSettingEntries(std::vector<std::string>& errors);
