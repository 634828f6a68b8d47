#pragma once

#include "firmware/core/FrameParser.h"

#include <cstddef>
#include <cstdint>

// The board's answer to one frame, found among the bytes it sends: a whole frame of the answer's
// type with a good checksum and the sequence number of the frame it answers. Anything else the
// board sends (an answer to an earlier frame, a stale greeting, noise) is passed over.
class CAwaitedAnswer
{
public:
    // From now on only this answer counts; bytes of a frame already begun are kept.
    void Await(std::uint8_t type, std::uint8_t seq);
    // What the board sent, in any pieces. True once the answer has come; bytes after it go unread.
    bool Take(const std::uint8_t* data, std::size_t size);
    bool HasCome() const;
    // The answer, once it has come.
    const Frame& Answer() const;

private:
    CFrameParser m_parser;
    Frame m_answer{};
    std::uint8_t m_nType = 0;
    std::uint8_t m_nSeq = 0;
    bool m_bAwaiting = false;
    bool m_bCome = false;
};
