#pragma once

#include <stdint.h>

const uint16_t FAILSAFE_TIMEOUT_MS = 250;

// Armed by each valid frame, tripped once none has come for FAILSAFE_TIMEOUT_MS; tripped at power-on.
// Times are a free-running millisecond count, so they may wrap.
class CFailsafe
{
public:
    CFailsafe();

    void Arm(uint32_t nowMs);
    // True on the first check at or past the timeout since the last Arm: the moment to go neutral.
    bool Trips(uint32_t nowMs);
    bool IsLinked() const;

private:
    uint32_t m_nLastMs;
    bool m_bLinked;
};
