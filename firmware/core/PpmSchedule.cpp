#include "firmware/core/PpmSchedule.h"

CPpmSchedule::CPpmSchedule(bool idleHigh)
    : m_anWidths(), m_nStep(idleHigh ? PPM_STEPS - 1 : 0), m_bIdleHigh(idleHigh), m_bWantIdleHigh(idleHigh)
{
    for (uint8_t i = 0; i < PPM_CHANNELS; ++i)
        m_anWidths[i] = PPM_CENTRE_US;
}

bool CPpmSchedule::AtFrameStart() const
{
    return m_nStep == 0;
}

void CPpmSchedule::Latch(const uint16_t* widths, bool idleHigh)
{
    m_bWantIdleHigh = idleHigh;
    for (uint8_t i = 0; i < PPM_CHANNELS; ++i)
    {
        const uint16_t w = widths[i];
        m_anWidths[i] = w < PPM_SHORTEST_US ? PPM_SHORTEST_US : (w > PPM_LONGEST_US ? PPM_LONGEST_US : w);
    }
}

uint16_t CPpmSchedule::Next()
{
    const uint8_t step = m_nStep;
    m_nStep = static_cast<uint8_t>((step + 1) % PPM_STEPS);
    if (step == PPM_STEPS - 2 && m_bWantIdleHigh != m_bIdleHigh)
    {
        // The pulse level becomes the idle level: the last separator and the gap are one level.
        m_bIdleHigh = m_bWantIdleHigh;
        m_nStep = 0;
        return static_cast<uint16_t>(PPM_SEPARATOR_US + SyncGap());
    }
    if (step % 2 == 0)
        return PPM_SEPARATOR_US;
    const uint8_t channel = step / 2;
    if (channel < PPM_CHANNELS)
        return static_cast<uint16_t>(m_anWidths[channel] - PPM_SEPARATOR_US);
    return SyncGap();
}

uint16_t CPpmSchedule::SyncGap() const
{
    uint16_t used = PPM_SEPARATOR_US;
    for (uint8_t i = 0; i < PPM_CHANNELS; ++i)
        used = static_cast<uint16_t>(used + m_anWidths[i]);
    return static_cast<uint16_t>(PPM_FRAME_US - used);
}
