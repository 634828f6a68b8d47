#include "vpad/PadSettings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace vpad {
namespace {

const char* const FAULT_POINT_NAMES[FAULT_POINT_COUNT] = {
    "DirectInput8Create", "CreateDevice", "SetDataFormat",  "SetCooperativeLevel",
    "SetProperty",        "Poll",         "GetDeviceState",
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::optional<long long> ParseInteger(const std::string& text, int base)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, base);
    if (*end != '\0')
        return std::nullopt;
    return value;
}

// Hex (0x80004005) or decimal; only failure codes make sense as a fault.
std::optional<HRESULT> ParseFailure(const std::string& text)
{
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::optional<long long> value = hex ? ParseInteger(text.substr(2), 16) : ParseInteger(text, 10);
    if (!value || *value < INT32_MIN || *value > 0xFFFFFFFFLL)
        return std::nullopt;
    HRESULT hr = static_cast<HRESULT>(static_cast<std::uint32_t>(*value));
    if (hr >= 0) // a success code
        return std::nullopt;
    return hr;
}

std::optional<FaultPoint> ParseFaultPoint(const std::string& name)
{
    for (int i = 0; i < FAULT_POINT_COUNT; ++i)
        if (name == FAULT_POINT_NAMES[i])
            return static_cast<FaultPoint>(i);
    return std::nullopt;
}

// One item: Name[@N][=HRESULT].
bool ParseFaultItem(const std::string& item, std::array<Fault, FAULT_POINT_COUNT>& faults)
{
    std::string rest = item;
    Fault fault;
    size_t equals = rest.find('=');
    if (equals != std::string::npos)
    {
        std::optional<HRESULT> hr = ParseFailure(rest.substr(equals + 1));
        if (!hr)
            return false;
        fault.hr = *hr;
        rest.erase(equals);
    }
    size_t at = rest.find('@');
    if (at != std::string::npos)
    {
        std::optional<long long> from = ParseInteger(rest.substr(at + 1), 10);
        if (!from || *from < 1 || *from > INT32_MAX)
            return false;
        fault.fromCall = static_cast<int>(*from);
        rest.erase(at);
    }
    std::optional<FaultPoint> point = ParseFaultPoint(rest);
    if (!point)
        return false;
    if (equals == std::string::npos)
        fault.hr = DefaultFaultResult(*point);
    fault.active = true;
    faults[static_cast<int>(*point)] = fault;
    return true;
}

class CSettingsReader
{
public:
    CSettingsReader(const SettingLookup& lookup, std::ostream& errors) : m_lookup(lookup), m_errors(errors) {}

    PadSettings Read()
    {
        PadSettings settings = DefaultPadSettings();
        int count = ReadCount();
        settings.keyboard = ReadKeyboard();
        std::vector<std::string> names = ReadList("VPAD_NAMES", IsValidName, "a name of 1 to 259 bytes");
        std::vector<std::string> guids =
            ReadList("VPAD_GUIDS", IsValidGuid, "a GUID such as {12345678-0000-0000-0000-504944564944}");
        settings.controllers.clear();
        for (int i = 0; i < count; ++i)
        {
            Controller controller = DefaultController(i);
            if (i == 0 && settings.keyboard)
                controller.productName = KEYBOARD_STICK_NAME;
            if (i < static_cast<int>(names.size()))
                controller.productName = names[i];
            if (i < static_cast<int>(guids.size()))
                controller.guidProduct = *ParseGuid(guids[i]);
            settings.controllers.push_back(controller);
        }
        ReadFaults(settings.faults);
        settings.journalPath = m_lookup("VPAD_JOURNAL").value_or("");
        settings.stateFilePath = m_lookup("VPAD_STATE_FILE").value_or("");
        return settings;
    }

private:
    static bool IsValidName(const std::string& name) { return !name.empty() && name.size() <= MAX_NAME_BYTES; }
    static bool IsValidGuid(const std::string& text) { return ParseGuid(text).has_value(); }

    // One line, whatever the value holds: its control characters are shown as \xNN.
    void Complain(const char* name, const std::string& value, const char* expected, const char* fallback)
    {
        m_errors << "vpad: " << name << "=\"";
        for (const char c : value)
        {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7F)
            {
                m_errors << c;
                continue;
            }
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\x%02X", byte);
            m_errors << escape;
        }
        m_errors << "\" is not valid (expected " << expected << "); using " << fallback << "\n";
    }

    int ReadCount()
    {
        std::optional<std::string> text = m_lookup("VPAD_COUNT");
        if (!text)
            return 1;
        std::optional<long long> count = ParseInteger(*text, 10);
        if (!count || *count < 0 || *count > MAX_CONTROLLERS)
        {
            Complain("VPAD_COUNT", *text, "a number from 0 to 32", "1");
            return 1;
        }
        return static_cast<int>(*count);
    }

    bool ReadKeyboard()
    {
        std::optional<std::string> text = m_lookup("VPAD_KEYBOARD");
        if (!text || *text == "0")
            return false;
        if (*text == "1")
            return true;
        Complain("VPAD_KEYBOARD", *text, "0 or 1", "0");
        return false;
    }

    std::vector<std::string> ReadList(const char* name, bool (*isValid)(const std::string&), const char* expected)
    {
        std::optional<std::string> text = m_lookup(name);
        if (!text)
            return {};
        std::vector<std::string> items = Split(*text, '|');
        for (const std::string& item : items)
        {
            if (!isValid(item))
            {
                std::string what = std::string("'|'-separated entries, each ") + expected;
                Complain(name, *text, what.c_str(), "the defaults");
                return {};
            }
        }
        return items;
    }

    void ReadFaults(std::array<Fault, FAULT_POINT_COUNT>& faults)
    {
        std::optional<std::string> text = m_lookup("VPAD_FAULTS");
        if (!text || text->empty())
            return;
        std::array<Fault, FAULT_POINT_COUNT> parsed{};
        for (const std::string& item : Split(*text, ','))
        {
            if (!ParseFaultItem(item, parsed))
            {
                Complain("VPAD_FAULTS", *text, "','-separated Name[@N][=0xHRESULT] items", "no faults");
                return;
            }
        }
        faults = parsed;
    }

    const SettingLookup& m_lookup;
    std::ostream& m_errors;
};

} // namespace

const char* FaultPointName(FaultPoint point)
{
    return FAULT_POINT_NAMES[static_cast<int>(point)];
}

// An unplugged controller reports lost input; other steps fail generically.
HRESULT DefaultFaultResult(FaultPoint point)
{
    if (point == FaultPoint::Poll || point == FaultPoint::GetDeviceState)
        return DIERR_INPUTLOST;
    return E_FAIL;
}

Controller DefaultController(int index)
{
    Controller controller;
    controller.productName = "Virtual Pad " + std::to_string(index + 1);
    // The HID form DirectInput uses: product and vendor id, then "PIDVID".
    controller.guidProduct = {static_cast<std::uint32_t>((0x0001 + index) << 16 | 0x1209),
                              0x0000,
                              0x0000,
                              {0x00, 0x00, 'P', 'I', 'D', 'V', 'I', 'D'}};
    return controller;
}

PadSettings DefaultPadSettings()
{
    PadSettings settings;
    settings.controllers.push_back(DefaultController(0));
    return settings;
}

PadSettings ReadPadSettings(const SettingLookup& lookup, std::ostream& errors)
{
    return CSettingsReader(lookup, errors).Read();
}

PadSettings ReadPadSettingsFromEnvironment()
{
    return ReadPadSettings(
        [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (value == nullptr)
                return std::nullopt;
            return std::string(value);
        },
        std::cerr);
}

std::optional<GUID> ParseGuid(const std::string& text)
{
    // {8-4-4-4-12} hex digits.
    static const int GROUPS[] = {8, 4, 4, 4, 12};
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    std::string hex;
    size_t pos = 1;
    for (int g = 0; g < 5; ++g)
    {
        for (int i = 0; i < GROUPS[g]; ++i, ++pos)
        {
            if (!std::isxdigit(static_cast<unsigned char>(text[pos])))
                return std::nullopt;
            hex += text[pos];
        }
        if (g < 4 && text[pos++] != '-')
            return std::nullopt;
    }
    auto field = [&hex](size_t offset, size_t digits) {
        return std::strtoul(hex.substr(offset, digits).c_str(), nullptr, 16);
    };
    GUID guid;
    guid.Data1 = field(0, 8);
    guid.Data2 = static_cast<unsigned short>(field(8, 4));
    guid.Data3 = static_cast<unsigned short>(field(12, 4));
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<unsigned char>(field(16 + 2 * i, 2));
    return guid;
}

std::string FormatGuid(const GUID& guid)
{
    char text[40];
    std::snprintf(text, sizeof(text), "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

} // namespace vpad
