#include "firmware/core/DriveSettings.h"

namespace {

const uint8_t FLAG_STEERING_REVERSED = 1;
const uint8_t FLAG_THROTTLE_REVERSED = 2;
const uint8_t FLAG_IDLE_HIGH = 4;

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Write16(uint16_t value, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8);
}

bool IsValid(const ChannelRange& range)
{
    return range.nLowUs >= PPM_SHORTEST_US && range.nLowUs < range.nCentreUs && range.nCentreUs < range.nHighUs &&
           range.nHighUs <= PPM_LONGEST_US;
}

} // namespace

DriveSettings DriveSettings::Defaults()
{
    DriveSettings s;
    static_cast<ChannelMap&>(s) = DEFAULT_CHANNEL_MAP;
    s.bIdleHigh = false;
    return s;
}

bool DriveSettings::Decode(const uint8_t* payload, uint8_t size, DriveSettings& out)
{
    if (size != CONFIG_PAYLOAD_SIZE)
        return false;
    const uint8_t flags = payload[12];
    DriveSettings s;
    s.steering = {Read16(payload), Read16(payload + 2), Read16(payload + 4), (flags & FLAG_STEERING_REVERSED) != 0};
    s.throttle = {Read16(payload + 6), Read16(payload + 8), Read16(payload + 10),
                  (flags & FLAG_THROTTLE_REVERSED) != 0};
    s.bIdleHigh = (flags & FLAG_IDLE_HIGH) != 0;
    s.nNormalPercent = payload[13];
    s.nBoostPercent = payload[14];
    s.nSteeringChannel = payload[15];
    s.nThrottleChannel = payload[16];
    const bool valid = IsValid(s.steering) && IsValid(s.throttle) && flags < 8 && s.nNormalPercent <= 100 &&
                       s.nBoostPercent <= 100 && s.nSteeringChannel < PPM_CHANNELS &&
                       s.nThrottleChannel < PPM_CHANNELS && s.nSteeringChannel != s.nThrottleChannel;
    if (valid)
        out = s;
    return valid;
}

void DriveSettings::Encode(uint8_t* payload) const
{
    Write16(steering.nLowUs, payload);
    Write16(steering.nCentreUs, payload + 2);
    Write16(steering.nHighUs, payload + 4);
    Write16(throttle.nLowUs, payload + 6);
    Write16(throttle.nCentreUs, payload + 8);
    Write16(throttle.nHighUs, payload + 10);
    payload[12] =
        static_cast<uint8_t>((steering.bReversed ? FLAG_STEERING_REVERSED : 0) |
                             (throttle.bReversed ? FLAG_THROTTLE_REVERSED : 0) | (bIdleHigh ? FLAG_IDLE_HIGH : 0));
    payload[13] = nNormalPercent;
    payload[14] = nBoostPercent;
    payload[15] = nSteeringChannel;
    payload[16] = nThrottleChannel;
}
