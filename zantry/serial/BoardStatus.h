#pragma once

#include "firmware/core/FrameParser.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

// What a fed board last said of itself in the status frames it sends every STATUS_PERIOD_MS: a board
// that says it is not greeted has restarted, and one that has said nothing for TIMEOUT is gone.
// Anything else the board sends is passed over.
class CBoardStatus
{
public:
    using Clock = std::chrono::steady_clock;
    // Three status frames: a frame or two lost to noise loses no board, and a gone one is noticed
    // within 0.5 s, the feed's slowest period included.
    static constexpr std::chrono::milliseconds TIMEOUT{300};

    // From a greeting and settings taken: the board counts as greeted, and its next status as news.
    void Restart(Clock::time_point now);
    // What the board sent, in any pieces, read at now; true when a status frame among them differs
    // in its flags from the one before it, or is the first since Restart.
    bool Take(const std::uint8_t* data, std::size_t size, Clock::time_point now);
    bool Gone(Clock::time_point now) const { return now - m_lastStatus >= TIMEOUT; }
    bool Greeted() const { return (m_nFlags & STATUS_GREETED) != 0; }
    bool Failsafe() const { return (m_nFlags & STATUS_FAILSAFE) != 0; }
    std::uint8_t LastSeq() const { return m_nLastSeq; }

private:
    CFrameParser m_parser;
    Clock::time_point m_lastStatus;
    std::uint8_t m_nFlags = STATUS_GREETED;
    std::uint8_t m_nLastSeq = 0;
    bool m_bHeard = false; // a status since Restart
};
