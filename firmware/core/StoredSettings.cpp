#include "firmware/core/StoredSettings.h"

#include "firmware/core/Protocol.h"

namespace {

const uint8_t LAYOUT_TAG = 0xD1; // neither a blank (0xFF) nor a cleared (0x00) byte
const uint8_t CHECK_AT = STORED_SETTINGS_SIZE - 1;

} // namespace

DriveSettings CStoredSettings::Read(const uint8_t* record)
{
    DriveSettings settings = DriveSettings::Defaults();
    if (record[0] == LAYOUT_TAG && Crc8(record, CHECK_AT) == record[CHECK_AT])
        DriveSettings::Decode(record + 1, CONFIG_PAYLOAD_SIZE, settings);
    return settings;
}

bool CStoredSettings::Update(const DriveSettings& settings, uint8_t* record)
{
    uint8_t wanted[STORED_SETTINGS_SIZE];
    wanted[0] = LAYOUT_TAG;
    settings.Encode(wanted + 1);
    wanted[CHECK_AT] = Crc8(wanted, CHECK_AT);
    bool changed = false;
    for (uint8_t i = 0; i < STORED_SETTINGS_SIZE; ++i)
    {
        changed = changed || record[i] != wanted[i];
        record[i] = wanted[i];
    }
    return changed;
}
