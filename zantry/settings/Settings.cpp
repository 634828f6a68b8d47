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
    // A hold as the serial units'; CRSF from 25 Hz, ExpressLRS's slowest packet rate, to 250 Hz, a
    // frame every 4 ms as EdgeTX sends its module at most; SBUS a frame every 14 to 7 ms, as EdgeTX.
    {"CRSF_HOLD_MS", &ZantrySettings::nCrsfHoldMs, 120, 200},
    {"CRSF_FEED_HZ", &ZantrySettings::nCrsfFeedHz, 25, 250},
    {"SBUS_HOLD_MS", &ZantrySettings::nSbusHoldMs, 120, 200},
    {"SBUS_FEED_HZ", &ZantrySettings::nSbusFeedHz, 70, 142},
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

// PORT:BAND; the last colon splits, so a port name may hold one.
bool ParsePortBand(const std::string& item, std::string& port, std::uint8_t& byBand)
{
    const std::size_t colon = item.rfind(':');
    long nBand = 0;
    if (colon == std::string::npos || colon == 0 || !ParseNumber(item.substr(colon + 1), 0, 255, nBand))
        return false;
    port = Trim(item.substr(0, colon));
    byBand = static_cast<std::uint8_t>(nBand);
    return true;
}

// PORT:BAND items; with models, PORT:BAND:MODEL as well, the model 0 when left out.
bool ParseRadioUnits(const std::string& text, bool bModels, std::vector<RadioUnitSetting>& units)
{
    units.clear();
    const std::string value = Trim(text);
    if (value.empty() || Upper(value) == "NONE")
        return true;
    for (const std::string& item : SplitCommas(value))
    {
        RadioUnitSetting unit{std::string(), 0, 0};
        const std::size_t colon = item.rfind(':');
        long nModel = 0;
        if (bModels && colon != std::string::npos && ParsePortBand(item.substr(0, colon), unit.port, unit.byBand))
        {
            if (!ParseNumber(item.substr(colon + 1), 0, CRSF_MODEL_IDS - 1, nModel))
                return false;
            unit.byModelId = static_cast<std::uint8_t>(nModel);
        }
        else if (!ParsePortBand(item, unit.port, unit.byBand))
            return false;
        if (units.size() == MAX_UNITS)
            return false;
        units.push_back(unit);
    }
    return true;
}

bool ParseSerialUnits(const std::string& text, std::vector<SerialUnitSetting>& units)
{
    std::vector<RadioUnitSetting> parsed;
    if (!ParseRadioUnits(text, false, parsed))
        return false;
    units.clear();
    for (const RadioUnitSetting& unit : parsed)
        units.push_back(SerialUnitSetting{unit.port, unit.byBand});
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

// A kind whose units end in channel widths: its keys' prefix, where its mapping is kept, what it
// takes out of the box, and the end points and channels it can carry.
struct ChannelMapKind
{
    const char* prefix;
    ChannelMap& (*map)(ZantrySettings&);
    ChannelMap defaults;
    std::uint16_t nShortestUs;
    std::uint16_t nLongestUs;
    const char* whyThoseEnds; // after the range in a complaint
    std::uint8_t nChannels;
    bool (*takes)(const ChannelMap&); // what the kind's units take
};

// The board's own check decides what it takes, so the library refuses just the same.
bool BoardTakes(const ChannelMap& map)
{
    DriveSettings drive = DriveSettings::Defaults();
    static_cast<ChannelMap&>(drive) = map;
    std::uint8_t payload[CONFIG_PAYLOAD_SIZE];
    drive.Encode(payload);
    return DriveSettings::Decode(payload, CONFIG_PAYLOAD_SIZE, drive);
}

bool IsCarried(const ChannelRange& range)
{
    return range.nLowUs >= CARRIED_SHORTEST_US && range.nLowUs < range.nCentreUs && range.nCentreUs < range.nHighUs &&
           range.nHighUs <= CARRIED_LONGEST_US;
}

// What a CRSF or SBUS frame carries: end points 11 bits hold, two of its channels.
bool RadioTakes(const ChannelMap& map)
{
    return IsCarried(map.steering) && IsCarried(map.throttle) && map.nNormalPercent <= 100 &&
           map.nBoostPercent <= 100 && map.nSteeringChannel < RADIO_CHANNELS && map.nThrottleChannel < RADIO_CHANNELS &&
           map.nSteeringChannel != map.nThrottleChannel;
}

ChannelMap& SerialMap(ZantrySettings& s)
{
    return s.serialDrive;
}
ChannelMap& CrsfMap(ZantrySettings& s)
{
    return s.crsfMap;
}
ChannelMap& SbusMap(ZantrySettings& s)
{
    return s.sbusMap;
}

// The board's PPM takes what radios accept on a trainer port; CRSF and SBUS what 11 bits carry.
const ChannelMapKind SERIAL_MAP = {"SERIAL_",      SerialMap, DEFAULT_CHANNEL_MAP, PPM_SHORTEST_US,
                                   PPM_LONGEST_US, "",        PPM_CHANNELS,        BoardTakes};
const ChannelMapKind CRSF_MAP = {"CRSF_",
                                 CrsfMap,
                                 RADIO_CHANNEL_MAP,
                                 CARRIED_SHORTEST_US,
                                 CARRIED_LONGEST_US,
                                 " (what the protocol's 11 bits carry)",
                                 RADIO_CHANNELS,
                                 RadioTakes};
const ChannelMapKind SBUS_MAP = {"SBUS_",
                                 SbusMap,
                                 RADIO_CHANNEL_MAP,
                                 CARRIED_SHORTEST_US,
                                 CARRIED_LONGEST_US,
                                 " (what the protocol's 11 bits carry)",
                                 RADIO_CHANNELS,
                                 RadioTakes};
const ChannelMapKind* const CHANNEL_MAP_KINDS[] = {&SERIAL_MAP, &CRSF_MAP, &SBUS_MAP};

// One of a kind's mapping settings (name without the prefix), parsed into map; false when malformed.
bool ParseMapSetting(const std::string& name, const std::string& text, const ChannelMapKind& kind, ChannelMap& map)
{
    std::vector<long> n;
    const std::string value = Upper(Trim(text));
    if (name == "STEERING" || name == "THROTTLE")
    {
        if (!ParseNumbers(text, 3, 0, 65535, n))
            return false;
        ChannelRange& range = name == "STEERING" ? map.steering : map.throttle;
        range.nLowUs = static_cast<std::uint16_t>(n[0]);
        range.nCentreUs = static_cast<std::uint16_t>(n[1]);
        range.nHighUs = static_cast<std::uint16_t>(n[2]);
    }
    else if (name == "REVERSE")
    {
        map.steering.bReversed = map.throttle.bReversed = false;
        if (value.empty() || value == "NONE")
            return true;
        for (const std::string& item : SplitCommas(value))
        {
            if (item == "STEERING")
                map.steering.bReversed = true;
            else if (item == "THROTTLE")
                map.throttle.bReversed = true;
            else
                return false;
        }
    }
    else if (name == "LEVELS")
    {
        if (!ParseNumbers(text, 2, 0, 100, n))
            return false;
        map.nNormalPercent = static_cast<std::uint8_t>(n[0]);
        map.nBoostPercent = static_cast<std::uint8_t>(n[1]);
    }
    else // CHANNELS
    {
        if (!ParseNumbers(text, 2, 1, kind.nChannels, n))
            return false;
        map.nSteeringChannel = static_cast<std::uint8_t>(n[0] - 1);
        map.nThrottleChannel = static_cast<std::uint8_t>(n[1] - 1);
    }
    return kind.takes(map);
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

std::string SteeringText(const ChannelMap& m)
{
    return Microseconds(m.steering);
}

std::string ThrottleText(const ChannelMap& m)
{
    return Microseconds(m.throttle);
}

std::string ReverseText(const ChannelMap& m)
{
    return m.steering.bReversed ? (m.throttle.bReversed ? "steering,throttle" : "steering")
                                : (m.throttle.bReversed ? "throttle" : "none");
}

std::string LevelsText(const ChannelMap& m)
{
    return std::to_string(m.nNormalPercent) + "," + std::to_string(m.nBoostPercent);
}

std::string ChannelsText(const ChannelMap& m)
{
    return std::to_string(m.nSteeringChannel + 1) + "," + std::to_string(m.nThrottleChannel + 1);
}

std::string EndsForm(const ChannelMapKind& kind)
{
    return "low,centre,high in microseconds, within " + std::to_string(kind.nShortestUs) + "-" +
           std::to_string(kind.nLongestUs) + kind.whyThoseEnds + " and each above the one before";
}

std::string ReverseForm(const ChannelMapKind& /*kind*/)
{
    return "steering, throttle, both comma-separated, or none";
}

std::string LevelsForm(const ChannelMapKind& /*kind*/)
{
    return "normal,boost percentages (0-100)";
}

std::string ChannelsForm(const ChannelMapKind& kind)
{
    return "two different channels steering,throttle (1-" + std::to_string(kind.nChannels) + ")";
}

struct MapSetting
{
    const char* name; // after the kind's prefix
    std::string (*form)(const ChannelMapKind&);
    std::string (*text)(const ChannelMap&); // as the setting would be written
};

// In the order the journal's first line shows them.
const MapSetting MAP_SETTINGS[] = {
    {"STEERING", EndsForm, SteeringText},     {"THROTTLE", EndsForm, ThrottleText},
    {"REVERSE", ReverseForm, ReverseText},    {"LEVELS", LevelsForm, LevelsText},
    {"CHANNELS", ChannelsForm, ChannelsText},
};

// Applies one of the mapping settings of any kind; false when the key is none of them.
bool ApplyMapEntry(const SettingEntry& entry, ZantrySettings& settings, std::vector<std::string>& errors)
{
    for (const ChannelMapKind* pKind : CHANNEL_MAP_KINDS)
    {
        for (const MapSetting& setting : MAP_SETTINGS)
        {
            if (entry.key != std::string(pKind->prefix) + setting.name)
                continue;
            ChannelMap& map = pKind->map(settings);
            ChannelMap changed = map;
            if (!ParseMapSetting(setting.name, entry.value, *pKind, changed))
            {
                const std::string byDefault = setting.text(pKind->defaults);
                Complain(errors, PREFIX + Quoted(entry) + ": not " + setting.form(*pKind) + "; using " + byDefault);
                changed = map;
                if (!ParseMapSetting(setting.name, byDefault, *pKind, changed))
                    changed = map; // the default clashes with another setting: that one stays
            }
            map = changed;
            return true;
        }
    }
    return false;
}

std::string MapText(const ChannelMapKind& kind, const ChannelMap& map)
{
    std::string text;
    for (const MapSetting& setting : MAP_SETTINGS)
        text += " " + Lower(std::string(kind.prefix) + setting.name) + "=" + setting.text(map);
    return text;
}

std::string UnitsText(const std::vector<RadioUnitSetting>& units, bool bModels)
{
    std::string text;
    for (const RadioUnitSetting& unit : units)
        text += (text.empty() ? "" : ",") + Printable(unit.port) + ":" + std::to_string(unit.byBand) +
                (bModels ? ":" + std::to_string(unit.byModelId) : std::string());
    return text;
}

// The CRSF line speeds: what EdgeTX offers and ExpressLRS modules find by themselves. 420000, the
// receivers' speed, is not among what a module tries, so it is refused by name.
const long CRSF_BAUDS[] = {115200, 400000, 921600};
const long CRSF_RECEIVER_BAUD = 420000;

bool ApplyCrsfBaud(const SettingEntry& entry, ZantrySettings& settings, std::vector<std::string>& errors)
{
    const ZantrySettings defaults;
    long nBaud = 0;
    const bool bNumber = ParseNumber(entry.value, 0, 999999999, nBaud);
    for (const long nKnown : CRSF_BAUDS)
    {
        if (bNumber && nBaud == nKnown)
        {
            settings.nCrsfBaud = static_cast<int>(nBaud);
            return true;
        }
    }
    settings.nCrsfBaud = defaults.nCrsfBaud;
    Complain(errors, PREFIX + Quoted(entry) +
                         (bNumber && nBaud == CRSF_RECEIVER_BAUD
                              ? ": 420000 is a receiver's speed, which ExpressLRS modules do not detect"
                              : ": not a CRSF line speed") +
                         "; use 115200, 400000 or 921600; using " + std::to_string(defaults.nCrsfBaud));
    return true;
}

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
    const std::string units = "PORT:BAND items (band 0-255) or \"none\"; using none";
    if (entry.key == "SERIAL_UNITS")
    {
        if (!ParseSerialUnits(entry.value, settings.serialUnits))
        {
            Complain(errors, PREFIX + Quoted(entry) + ": not a list of at most 16 " + units);
            settings.serialUnits.clear();
        }
        return true;
    }
    if (entry.key == "CRSF_UNITS" || entry.key == "SBUS_UNITS")
    {
        const bool bCrsf = entry.key == "CRSF_UNITS";
        std::vector<RadioUnitSetting>& list = bCrsf ? settings.crsfUnits : settings.sbusUnits;
        if (!ParseRadioUnits(entry.value, bCrsf, list))
        {
            Complain(errors, PREFIX + Quoted(entry) + ": not a list of at most 16 " +
                                 (bCrsf ? "PORT:BAND or PORT:BAND:MODEL items (band 0-255, model 0-" +
                                              std::to_string(CRSF_MODEL_IDS - 1) + ") or \"none\"; using none"
                                        : units));
            list.clear();
        }
        return true;
    }
    if (ApplyMapEntry(entry, settings, errors))
        return true;
    if (entry.key == "SERIAL_IDLE")
    {
        const std::string value = Upper(Trim(entry.value));
        if (value != "LOW" && value != "HIGH")
        {
            Complain(errors, PREFIX + Quoted(entry) + ": not low or high; using low");
            settings.serialDrive.bIdleHigh = false;
        }
        else
            settings.serialDrive.bIdleHigh = value == "HIGH";
        return true;
    }
    if (entry.key == "CRSF_BAUD")
        return ApplyCrsfBaud(entry, settings, errors);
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
           " field=" + std::to_string(settings.nField) + DescribeSerialSettings(settings) +
           DescribeRadioSettings(settings);
}

std::string DescribeSerialSettings(const ZantrySettings& settings)
{
    if (settings.serialUnits.empty())
        return std::string();
    std::string text = " serial_units=";
    for (const SerialUnitSetting& unit : settings.serialUnits)
        text += (&unit == settings.serialUnits.data() ? "" : ",") + Printable(unit.port) + ":" +
                std::to_string(unit.byBand);
    return text + MapText(SERIAL_MAP, settings.serialDrive) +
           " serial_idle=" + (settings.serialDrive.bIdleHigh ? "high" : "low") +
           " serial_greet_ms=" + std::to_string(settings.nSerialGreetMs) +
           " serial_hold_ms=" + std::to_string(settings.nSerialHoldMs) +
           " serial_feed_hz=" + std::to_string(settings.nSerialFeedHz);
}

std::string DescribeRadioSettings(const ZantrySettings& settings)
{
    std::string text;
    if (!settings.crsfUnits.empty())
        text += " crsf_units=" + UnitsText(settings.crsfUnits, true) + MapText(CRSF_MAP, settings.crsfMap) +
                " crsf_hold_ms=" + std::to_string(settings.nCrsfHoldMs) +
                " crsf_feed_hz=" + std::to_string(settings.nCrsfFeedHz) +
                " crsf_baud=" + std::to_string(settings.nCrsfBaud);
    if (!settings.sbusUnits.empty())
        text += " sbus_units=" + UnitsText(settings.sbusUnits, false) + MapText(SBUS_MAP, settings.sbusMap) +
                " sbus_hold_ms=" + std::to_string(settings.nSbusHoldMs) +
                " sbus_feed_hz=" + std::to_string(settings.nSbusFeedHz);
    return text;
}
