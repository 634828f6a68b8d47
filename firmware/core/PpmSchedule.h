#pragma once

#include "firmware/core/DriveSettings.h"

#include <stdint.h>

const uint16_t PPM_FRAME_US = 22500;
const uint16_t PPM_SEPARATOR_US = 300;
const uint8_t PPM_STEPS = 2 * (PPM_CHANNELS + 1); // a separator and a gap per channel, then the sync's
const uint16_t PPM_FLIP_US = 20;                  // the blip that turns the pin's idle level over

// The lengths of the pin's levels, in order, for a timer that toggles the pin at the end of each.
// A frame starts with the pin idle and the first channel's separator pulse: separator, rest of channel
// 1, separator, ..., rest of channel 8, separator, sync gap (the rest of the frame). The pin idles low
// at first; a new idle level takes over in a sync gap, which then starts with a PPM_FLIP_US blip at
// the old idle level so that the toggling carries on in step.
class CPpmSchedule
{
public:
    CPpmSchedule();

    // True before the first step of a frame, when Latch takes the widths the frame is to carry.
    bool AtFrameStart() const;
    // Widths are held within the range radios accept; the idle level changes in this frame's gap.
    void Latch(const uint16_t* widths, bool idleHigh);
    // The length of the level the pin has just taken, in microseconds.
    uint16_t Next();

private:
    uint16_t m_anWidths[PPM_CHANNELS];
    uint8_t m_nStep;
    bool m_bIdleHigh;
    bool m_bWantIdleHigh;
    uint16_t m_nGapRestUs; // the sync gap left after a flip; 0: none pending
};
