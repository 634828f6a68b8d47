#pragma once

#include "firmware/core/DriveSettings.h"

#include <stdint.h>

// The last command code and boost, as channel widths.
class CDriveState
{
public:
    CDriveState();

    // False, changing nothing, for anything but a drive code.
    bool Command(uint8_t code);
    void SetBoost(bool on);
    void Neutral();
    void Configure(const DriveSettings& settings);

    const DriveSettings& Settings() const;
    void Channels(uint16_t* widths) const; // PPM_CHANNELS widths in microseconds

private:
    DriveSettings m_settings;
    uint8_t m_nCommand;
    bool m_bBoost;
};
