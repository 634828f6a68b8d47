#pragma once

#include "firmware/core/DriveSettings.h"

#include <stdint.h>

const uint16_t PPM_FRAME_US = 22500;
const uint16_t PPM_SEPARATOR_US = 300;
const uint8_t PPM_STEPS = 2 * (PPM_CHANNELS + 1); // a separator and a gap per channel, then the sync's

// The lengths of the pin's levels, in order, for a timer that toggles the pin at the end of each.
// A frame starts with the pin idle and the first channel's separator pulse: separator, rest of channel
// 1, separator, ..., rest of channel 8, separator, sync gap (the rest of the frame). The pin is low
// after reset, so an idle-high train begins with a sync gap. A new idle level takes over in a sync
// gap: the frame's last separator runs on through it, so the pin turns over with one toggle fewer and
// no level is ever shorter than a separator (a compare closer than the timer's interrupt takes to run
// would be missed).
class CPpmSchedule
{
public:
    explicit CPpmSchedule(bool idleHigh);

    // True before the first step of a frame, when Latch takes the widths the frame is to carry.
    bool AtFrameStart() const;
    // Widths are held within the range radios accept; the idle level changes in this frame's gap.
    void Latch(const uint16_t* widths, bool idleHigh);
    // The length of the level the pin has just taken, in microseconds.
    uint16_t Next();

private:
    uint16_t SyncGap() const;

    uint16_t m_anWidths[PPM_CHANNELS];
    uint8_t m_nStep;
    bool m_bIdleHigh;
    bool m_bWantIdleHigh;
};
