#pragma once

#include "firmware/core/DriveSettings.h"
#include "zantry/radio/ChannelPacking.h"

#include <cstdint>
#include <string>
#include <vector>

// The stand-in library's own settings: environment variables ZANTRY_<KEY>, or <KEY>=<value> lines in
// ZantryLib.ini beside the library. The environment wins over the file.

const std::size_t MAX_UNITS = 16;

// A board on a serial port standing for one unit: the port's name and the band the unit reports.
struct SerialUnitSetting
{
    std::string port;
    std::uint8_t byBand;
};

// A unit on a serial port that speaks an RC protocol (CRSF, SBUS): the port, the band it reports and
// the model an ExpressLRS module is told to select (CRSF only).
struct RadioUnitSetting
{
    std::string port;
    std::uint8_t byBand;
    std::uint8_t byModelId;
};

// ExpressLRS keeps settings for models 0-63 and ignores a model select beyond.
const std::uint8_t CRSF_MODEL_IDS = 64;

// The protocols' ±100 % (values 172 and 1811), so full stick reads 100 % on the radio.
constexpr ChannelMap RADIO_CHANNEL_MAP = {{988, 1500, 2012, false}, {988, 1500, 2012, false}, 50, 100, 0, 1};

struct ZantrySettings
{
    std::vector<std::uint8_t> bands{27, 35, 45, 57};       // one band byte per simulated unit, in open order
    std::string journalPath;                               // empty: no journal
    std::vector<int> openFailUnits;                        // TxOpen reaching the unit fails
    std::vector<int> openZeroUnits;                        // TxOpen reaching the unit succeeds with handle 0
    std::vector<int> infoFailUnits;                        // TxGetInfo fails and writes nothing
    std::vector<int> infoFailBandUnits;                    // TxGetInfo fails but writes the band
    int nCommandFailEvery = 0;                             // every Nth TxCommand fails; 0: never
    int nDelayMs = 0;                                      // each call takes this long
    int nHoldMs = 150;                                     // how long a model moves after a command
    int nField = 0;                                        // 1: the field view, and each model's pose journaled
    int nNotice = 1;                                       // 1: these settings' problems shown in a window
    std::vector<SerialUnitSetting> serialUnits;            // after the simulated units, in open order
    DriveSettings serialDrive = DriveSettings::Defaults(); // sent to each board after its greeting
    int nSerialGreetMs = 3000;                             // the wait for a board's greeting at the port's first open
    int nSerialHoldMs = 150;                               // how long a board is fed a command after it came
    int nSerialFeedHz = 50;                                // the frames a second an open board is fed
    std::vector<RadioUnitSetting> crsfUnits;               // after the serial units, in open order
    ChannelMap crsfMap = RADIO_CHANNEL_MAP;                // how a code and boost become their channels
    int nCrsfHoldMs = 150;                                 // how long a unit is fed a command after it came
    int nCrsfFeedHz = 50;                                  // the frames a second an open unit is fed
    int nCrsfBaud = 115200;                                // the line's speed
    std::vector<RadioUnitSetting> sbusUnits;               // after the CRSF units, in open order
    ChannelMap sbusMap = RADIO_CHANNEL_MAP;
    int nSbusHoldMs = 150;
    int nSbusFeedHz = 70;
};

// One setting as found: key without the ZANTRY_ prefix, in capitals; origin names it in messages.
struct SettingEntry
{
    std::string key;
    std::string value;
    std::string origin;
};

// Reads KEY=VALUE lines; ';' and '#' start comment lines and a "[ZantryLib]" heading is allowed.
std::vector<SettingEntry> ParseIniText(const std::string& text, const std::string& fileName,
                                       std::vector<std::string>& errors);

// Applies the entries in order, later ones winning; a bad value gives that setting its default.
ZantrySettings ApplySettings(const std::vector<SettingEntry>& entries, std::vector<std::string>& errors);

// Setting names and keys match whatever their case.
std::string Upper(std::string text);

// Control characters as \xNN, so a complaint naming a setting stays one line.
std::string Printable(const std::string& text);

// The effective settings as "key=value" words, for the journal's first line.
std::string DescribeSettings(const ZantrySettings& settings);
// The serial units' part of it: empty without serial units.
std::string DescribeSerialSettings(const ZantrySettings& settings);
// The CRSF and SBUS units' parts of it, each empty without such units.
std::string DescribeRadioSettings(const ZantrySettings& settings);
