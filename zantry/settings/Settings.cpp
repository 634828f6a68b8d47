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
    {"SERIAL_GREET_MS", &ZantrySettings::nSerialGreetMs, 100, 10000},
    {"SERIAL_HOLD_MS", &ZantrySettings::nSerialHoldMs, 120, 200},
    {"SERIAL_FEED_HZ", &ZantrySettings::nSerialFeedHz, 10, 100},
    {"FIELD", &ZantrySettings::nField, 0, 1},
    {"NOTICE", &ZantrySettings::nNotice, 0, 1},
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

// PORT:BAND items; the last colon splits, so a port name may hold one.
bool ParseSerialUnits(const std::string& text, std::vector<SerialUnitSetting>& units)
{
    units.clear();
    const std::string value = Trim(text);
    if (value.empty() || Upper(value) == "NONE")
        return true;
    for (const std::string& item : SplitCommas(value))
    {
        const std::size_t colon = item.rfind(':');
        long nBand = 0;
        if (colon == std::string::npos || colon == 0 || !ParseNumber(item.substr(colon + 1), 0, 255, nBand) ||
            units.size() == MAX_UNITS)
            return false;
        units.push_back(SerialUnitSetting{Trim(item.substr(0, colon)), static_cast<std::uint8_t>(nBand)});
    }
    return true;
}

bool ParseNumbers(const std::string& text, std::size_t nCount, long nMin, long nMax, std::vector<long>& numbers)
{
    numbers.clear();
    for (const std::string& item : SplitCommas(text))
    {
        long nValue = 0;
        if (!ParseNumber(item, nMin, nMax, nValue))
            return false;
        numbers.push_back(nValue);
    }
    return numbers.size() == nCount;
}

// The board's own check decides what it takes, so the library refuses just the same.
bool IsValidDrive(const DriveSettings& drive)
{
    std::uint8_t payload[CONFIG_PAYLOAD_SIZE];
    drive.Encode(payload);
    DriveSettings decoded = drive;
    return DriveSettings::Decode(payload, CONFIG_PAYLOAD_SIZE, decoded);
}

// One of the serial drive settings, parsed into drive; false when malformed.
bool ParseSerialDrive(const SettingEntry& entry, DriveSettings& drive)
{
    std::vector<long> n;
    const std::string value = Upper(Trim(entry.value));
    if (entry.key == "SERIAL_STEERING" || entry.key == "SERIAL_THROTTLE")
    {
        if (!ParseNumbers(entry.value, 3, 0, 65535, n))
            return false;
        ChannelRange& range = entry.key == "SERIAL_STEERING" ? drive.steering : drive.throttle;
        range.nLowUs = static_cast<std::uint16_t>(n[0]);
        range.nCentreUs = static_cast<std::uint16_t>(n[1]);
        range.nHighUs = static_cast<std::uint16_t>(n[2]);
    }
    else if (entry.key == "SERIAL_REVERSE")
    {
        drive.steering.bReversed = drive.throttle.bReversed = false;
        if (value.empty() || value == "NONE")
            return true;
        for (const std::string& item : SplitCommas(value))
        {
            if (item == "STEERING")
                drive.steering.bReversed = true;
            else if (item == "THROTTLE")
                drive.throttle.bReversed = true;
            else
                return false;
        }
    }
    else if (entry.key == "SERIAL_LEVELS")
    {
        if (!ParseNumbers(entry.value, 2, 0, 100, n))
            return false;
        drive.nNormalPercent = static_cast<std::uint8_t>(n[0]);
        drive.nBoostPercent = static_cast<std::uint8_t>(n[1]);
    }
    else if (entry.key == "SERIAL_CHANNELS")
    {
        if (!ParseNumbers(entry.value, 2, 1, PPM_CHANNELS, n))
            return false;
        drive.nSteeringChannel = static_cast<std::uint8_t>(n[0] - 1);
        drive.nThrottleChannel = static_cast<std::uint8_t>(n[1] - 1);
    }
    else // SERIAL_IDLE
    {
        if (value != "LOW" && value != "HIGH")
            return false;
        drive.bIdleHigh = value == "HIGH";
    }
    return IsValidDrive(drive);
}

// A key as the journal writes it.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Microseconds(const ChannelRange& range)
{
    return std::to_string(range.nLowUs) + "," + std::to_string(range.nCentreUs) + "," + std::to_string(range.nHighUs);
}

std::string SteeringText(const DriveSettings& d)
{
    return Microseconds(d.steering);
}

std::string ThrottleText(const DriveSettings& d)
{
    return Microseconds(d.throttle);
}

std::string ReverseText(const DriveSettings& d)
{
    return d.steering.bReversed ? (d.throttle.bReversed ? "steering,throttle" : "steering")
                                : (d.throttle.bReversed ? "throttle" : "none");
}

std::string LevelsText(const DriveSettings& d)
{
    return std::to_string(d.nNormalPercent) + "," + std::to_string(d.nBoostPercent);
}

std::string ChannelsText(const DriveSettings& d)
{
    return std::to_string(d.nSteeringChannel + 1) + "," + std::to_string(d.nThrottleChannel + 1);
}

std::string IdleText(const DriveSettings& d)
{
    return d.bIdleHigh ? "high" : "low";
}

struct SerialDriveSetting
{
    const char* key;
    const char* form;
    std::string (*text)(const DriveSettings&); // as the setting would be written
};

// In the order the journal's first line shows them.
const SerialDriveSetting SERIAL_DRIVE_SETTINGS[] = {
    {"SERIAL_STEERING", "low,centre,high in microseconds, within 800-2200 and each above the one before", SteeringText},
    {"SERIAL_THROTTLE", "low,centre,high in microseconds, within 800-2200 and each above the one before", ThrottleText},
    {"SERIAL_REVERSE", "steering, throttle, both comma-separated, or none", ReverseText},
    {"SERIAL_LEVELS", "normal,boost percentages (0-100)", LevelsText},
    {"SERIAL_CHANNELS", "two different channels steering,throttle (1-8)", ChannelsText},
    {"SERIAL_IDLE", "low or high", IdleText},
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
    if (entry.key == "SERIAL_UNITS")
    {
        if (!ParseSerialUnits(entry.value, settings.serialUnits))
        {
            Complain(errors, PREFIX + Quoted(entry) +
                                 ": not a list of at most 16 PORT:BAND items (band 0-255) or \"none\"; using none");
            settings.serialUnits.clear();
        }
        return true;
    }
    for (const SerialDriveSetting& drive : SERIAL_DRIVE_SETTINGS)
    {
        if (entry.key != drive.key)
            continue;
        DriveSettings changed = settings.serialDrive;
        if (!ParseSerialDrive(entry, changed))
        {
            const std::string byDefault = drive.text(DriveSettings::Defaults());
            Complain(errors, PREFIX + Quoted(entry) + ": not " + drive.form + "; using " + byDefault);
            if (!ParseSerialDrive(SettingEntry{entry.key, byDefault, entry.origin}, changed))
                changed = settings.serialDrive; // the default clashes with another setting: that one stays
        }
        settings.serialDrive = changed;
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
           " field=" + std::to_string(settings.nField) + DescribeSerialSettings(settings);
}

std::string DescribeSerialSettings(const ZantrySettings& settings)
{
    if (settings.serialUnits.empty())
        return std::string();
    std::string text = " serial_units=";
    for (const SerialUnitSetting& unit : settings.serialUnits)
        text += (&unit == settings.serialUnits.data() ? "" : ",") + Printable(unit.port) + ":" +
                std::to_string(unit.byBand);
    for (const SerialDriveSetting& drive : SERIAL_DRIVE_SETTINGS)
        text += " " + Lower(drive.key) + "=" + drive.text(settings.serialDrive);
    return text + " serial_greet_ms=" + std::to_string(settings.nSerialGreetMs) +
           " serial_hold_ms=" + std::to_string(settings.nSerialHoldMs) +
           " serial_feed_hz=" + std::to_string(settings.nSerialFeedHz);
}
