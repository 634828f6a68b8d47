#include "firmware/core/DriveState.h"

#include "firmware/core/Protocol.h"

namespace {

// Where each code moves the throttle and the steering: +1 forward or right, -1 back or left.
struct Deflection
{
    int8_t throttle;
    int8_t steering;
};

const Deflection DEFLECTIONS[8] = {
    {1, 0},   // forward
    {-1, 0},  // back
    {0, -1},  // left
    {0, 1},   // right
    {1, -1},  // forward left
    {1, 1},   // forward right
    {-1, -1}, // back left
    {-1, 1},  // back right
};

uint16_t Width(const ChannelRange& range, int8_t direction, uint8_t percent)
{
    if (range.bReversed)
        direction = static_cast<int8_t>(-direction);
    if (direction > 0)
        return static_cast<uint16_t>(range.nCentreUs +
                                     static_cast<uint32_t>(range.nHighUs - range.nCentreUs) * percent / 100);
    if (direction < 0)
        return static_cast<uint16_t>(range.nCentreUs -
                                     static_cast<uint32_t>(range.nCentreUs - range.nLowUs) * percent / 100);
    return range.nCentreUs;
}

} // namespace

CDriveState::CDriveState() : m_settings(DriveSettings::Defaults()), m_nCommand(COMMAND_STOP), m_bBoost(false)
{
}

bool CDriveState::Command(uint8_t code)
{
    if (code >= 8 && code != COMMAND_STOP)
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
    m_nCommand = COMMAND_STOP;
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
    for (uint8_t i = 0; i < PPM_CHANNELS; ++i)
        widths[i] = PPM_CENTRE_US;
    const Deflection d = m_nCommand < 8 ? DEFLECTIONS[m_nCommand] : Deflection{0, 0};
    widths[m_settings.nSteeringChannel] = Width(m_settings.steering, d.steering, 100);
    widths[m_settings.nThrottleChannel] =
        Width(m_settings.throttle, d.throttle, m_bBoost ? m_settings.nBoostPercent : m_settings.nNormalPercent);
}
