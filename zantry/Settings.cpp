#include "Settings.h"

#include <cctype>
#include <map>

namespace {

const std::string PREFIX = "ZantryLib: ";

// Each complaint goes to stderr and the journal as one line, whatever a name or value holds.
void Complain(std::vector<std::string>& errors, const std::string& message)
{
    errors.push_back(Printable(message));
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = text.find(',', start);
        items.push_back(Trim(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

bool ParseNumber(const std::string& text, long nMin, long nMax, long& nValue)
{
    const std::string digits = Trim(text);
    if (digits.empty() || digits.size() > 9)
        return false;
    for (char c : digits)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    nValue = std::stol(digits);
    return nValue >= nMin && nValue <= nMax;
}

bool ParseBands(const std::string& text, std::vector<std::uint8_t>& bands)
{
    bands.clear();
    const std::string value = Trim(text);
    if (value.empty() || Upper(value) == "NONE")
        return true;
    for (const std::string& item : SplitCommas(value))
    {
        long nBand = 0;
        if (!ParseNumber(item, 0, 255, nBand) || bands.size() == MAX_UNITS)
            return false;
        bands.push_back(static_cast<std::uint8_t>(nBand));
    }
    return true;
}

bool ParseUnitList(const std::string& text, std::vector<int>& units)
{
    units.clear();
    const std::string value = Trim(text);
    if (value.empty())
        return true;
    for (const std::string& item : SplitCommas(value))
    {
        long nUnit = 0;
        if (!ParseNumber(item, 0, MAX_UNITS - 1, nUnit))
            return false;
        units.push_back(static_cast<int>(nUnit));
    }
    return true;
}

std::string JoinNumbers(const std::vector<int>& numbers)
{
    if (numbers.empty())
        return "-";
    std::string text;
    for (int n : numbers)
        text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

std::string JoinBands(const std::vector<std::uint8_t>& bands)
{
    return bands.empty() ? "none" : JoinNumbers(std::vector<int>(bands.begin(), bands.end()));
}

std::string Quoted(const SettingEntry& entry)
{
    return entry.origin + "=\"" + entry.value + "\"";
}

struct NumberSetting
{
    const char* key;
    int ZantrySettings::*pField;
    long nMin;
    long nMax;
};

const NumberSetting NUMBER_SETTINGS[] = {
    {"FAULT_COMMAND_EVERY", &ZantrySettings::nCommandFailEvery, 0, 1000000},
    {"DELAY_MS", &ZantrySettings::nDelayMs, 0, 10000},
    {"HOLD_MS", &ZantrySettings::nHoldMs, 1, 60000},
    {"FIELD", &ZantrySettings::nField, 0, 1},
};

struct UnitListSetting
{
    const char* key;
    std::vector<int> ZantrySettings::*pField;
};

const UnitListSetting UNIT_LIST_SETTINGS[] = {
    {"FAULT_OPEN_FAIL", &ZantrySettings::openFailUnits},
    {"FAULT_OPEN_ZERO", &ZantrySettings::openZeroUnits},
    {"FAULT_INFO_FAIL", &ZantrySettings::infoFailUnits},
    {"FAULT_INFO_FAIL_BAND", &ZantrySettings::infoFailBandUnits},
};

// Applies one entry; false when its key is none of ours.
bool ApplyEntry(const SettingEntry& entry, ZantrySettings& settings, std::vector<std::string>& errors)
{
    const ZantrySettings defaults;
    if (entry.key == "UNITS")
    {
        if (!ParseBands(entry.value, settings.bands))
        {
            Complain(errors, PREFIX + Quoted(entry) +
                                 ": not a list of at most 16 band bytes (0-255) or \"none\"; using " +
                                 JoinBands(defaults.bands));
            settings.bands = defaults.bands;
        }
        return true;
    }
    if (entry.key == "JOURNAL")
    {
        settings.journalPath = Trim(entry.value);
        return true;
    }
    for (const NumberSetting& number : NUMBER_SETTINGS)
    {
        if (entry.key != number.key)
            continue;
        long nValue = 0;
        if (ParseNumber(entry.value, number.nMin, number.nMax, nValue))
        {
            settings.*number.pField = static_cast<int>(nValue);
        }
        else
        {
            settings.*number.pField = defaults.*number.pField;
            Complain(errors, PREFIX + Quoted(entry) + ": not a whole number from " + std::to_string(number.nMin) +
                                 " to " + std::to_string(number.nMax) + "; using " +
                                 std::to_string(defaults.*number.pField));
        }
        return true;
    }
    for (const UnitListSetting& list : UNIT_LIST_SETTINGS)
    {
        if (entry.key != list.key)
            continue;
        if (!ParseUnitList(entry.value, settings.*list.pField))
        {
            settings.*list.pField = defaults.*list.pField;
            Complain(errors, PREFIX + Quoted(entry) + ": not a list of unit indices (0-15); using none");
        }
        return true;
    }
    return false;
}

} // namespace

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Printable(const std::string& text)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            shown += c;
        else
            shown += std::string("\\x") + HEX[byte >> 4] + HEX[byte & 0xF];
    }
    return shown;
}

std::vector<SettingEntry> ParseIniText(const std::string& text, const std::string& fileName,
                                       std::vector<std::string>& errors)
{
    std::vector<SettingEntry> entries;
    std::size_t start = 0;
    for (int nLine = 1; start < text.size(); ++nLine)
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#' || Upper(line) == "[ZANTRYLIB]")
            continue;
        const std::string where = fileName + " line " + std::to_string(nLine);
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || Trim(line.substr(0, equals)).empty())
        {
            Complain(errors, PREFIX + where + ": \"" + line + "\" is not KEY=VALUE; ignored");
            continue;
        }
        const std::string key = Upper(Trim(line.substr(0, equals)));
        entries.push_back(SettingEntry{key, Trim(line.substr(equals + 1)), where + " " + key});
    }
    return entries;
}

ZantrySettings ApplySettings(const std::vector<SettingEntry>& entries, std::vector<std::string>& errors)
{
    ZantrySettings settings;
    std::map<std::string, std::string> unitListOrigins;
    for (const SettingEntry& entry : entries)
    {
        if (!ApplyEntry(entry, settings, errors))
            Complain(errors, PREFIX + "unknown setting " + entry.origin + "; ignored");
        else
            unitListOrigins[entry.key] = entry.origin;
    }
    // Unit indices are checked once the unit list is final, whichever came first.
    for (const UnitListSetting& list : UNIT_LIST_SETTINGS)
    {
        std::vector<int>& units = settings.*list.pField;
        for (int nUnit : units)
        {
            if (static_cast<std::size_t>(nUnit) < settings.bands.size())
                continue;
            Complain(errors, PREFIX + unitListOrigins[list.key] + ": unit " + std::to_string(nUnit) +
                                 " does not exist (there are " + std::to_string(settings.bands.size()) +
                                 " units); using none");
            units.clear();
            break;
        }
    }
    return settings;
}

std::string DescribeSettings(const ZantrySettings& settings)
{
    return "units=" + JoinBands(settings.bands) + " open_fail=" + JoinNumbers(settings.openFailUnits) +
           " open_zero=" + JoinNumbers(settings.openZeroUnits) + " info_fail=" + JoinNumbers(settings.infoFailUnits) +
           " info_fail_band=" + JoinNumbers(settings.infoFailBandUnits) +
           " command_every=" + std::to_string(settings.nCommandFailEvery) +
           " delay_ms=" + std::to_string(settings.nDelayMs) + " hold_ms=" + std::to_string(settings.nHoldMs) +
           " field=" + std::to_string(settings.nField);
}
