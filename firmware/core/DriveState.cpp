#include "firmware/core/DriveState.h"

CDriveState::CDriveState() : m_settings(DriveSettings::Defaults()), m_nCommand(DRIVE_CODE_STOP), m_bBoost(false)
{
}

bool CDriveState::Command(uint8_t code)
{
    if (!IsDriveCode(code))
        return false;
    m_nCommand = code;
    return true;
}

void CDriveState::SetBoost(bool on)
{
    m_bBoost = on;
}

void CDriveState::Neutral()
{
    m_nCommand = DRIVE_CODE_STOP;
    m_bBoost = false;
}

void CDriveState::Configure(const DriveSettings& settings)
{
    m_settings = settings;
}

const DriveSettings& CDriveState::Settings() const
{
    return m_settings;
}

void CDriveState::Channels(uint16_t* widths) const
{
    MapChannels(m_settings, m_nCommand, m_bBoost, widths);
}
