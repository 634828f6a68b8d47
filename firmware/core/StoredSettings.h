#pragma once

#include "firmware/core/DriveSettings.h"

#include <stdint.h>

const uint8_t STORED_SETTINGS_SIZE = 1 + CONFIG_PAYLOAD_SIZE + 1; // layout tag, settings, check

// The last accepted settings as the board keeps them across resets: a tag for this layout, the
// settings frame's payload and a CRC-8 of both. A record that fails its check or holds settings no
// radio takes (memory never written, a write cut short by a reset, another layout) reads as the
// defaults.
class CStoredSettings
{
public:
    static DriveSettings Read(const uint8_t* record);
    // Rewrites record to hold settings; false, leaving it as it is, when it holds them already.
    static bool Update(const DriveSettings& settings, uint8_t* record);
};
