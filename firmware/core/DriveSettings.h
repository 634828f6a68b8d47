#pragma once

#include "drivecode/DriveCodes.h"

#include <stdint.h>

const uint16_t PPM_SHORTEST_US = 800; // the widest range radios accept
const uint16_t PPM_LONGEST_US = 2200;

const uint8_t CONFIG_PAYLOAD_SIZE = 17;

// What the library sends after the greeting: how the command codes become channel widths and how
// the pulses look on the pin. The defaults fit most radios until then.
struct DriveSettings : ChannelMap
{
    bool bIdleHigh; // pin idles high and pulses go low

    static DriveSettings Defaults();

    // Payload: steering low, centre, high, throttle low, centre, high (16-bit little-endian each),
    // flags (1 steering reversed, 2 throttle reversed, 4 idle high), normal %, boost %, steering channel,
    // throttle channel. False, leaving out untouched, when the payload is malformed or out of range.
    static bool Decode(const uint8_t* payload, uint8_t size, DriveSettings& out);
    // The same layout, CONFIG_PAYLOAD_SIZE bytes.
    void Encode(uint8_t* payload) const;
};
