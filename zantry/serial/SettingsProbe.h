#pragma once

#include "zantry/serial/AwaitedAnswer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

// Tells a board that has restarted from one that runs on, with protocol version 1: the board sends
// nothing when it starts and takes no frame until greeted, but a greeted board answers the settings.
// So the settings go again every PROBE_MS while the board is fed, and a board that has not answered
// the last ones by the time the next are due has restarted, or stopped answering.
class CSettingsProbe
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds PROBE_MS{250};

    // From a greeting and settings taken: the next settings are due PROBE_MS on.
    void Restart(Clock::time_point now);
    // What the board sent, in any pieces.
    void Take(const std::uint8_t* data, std::size_t size);
    bool Due(Clock::time_point now) const;
    // The settings sent now with sequence number seq.
    void Sent(std::uint8_t seq, Clock::time_point now);
    // True when the last settings sent went unanswered.
    bool Missed() const;

private:
    CAwaitedAnswer m_answer;
    Clock::time_point m_next;
    bool m_bAsked = false;
};
