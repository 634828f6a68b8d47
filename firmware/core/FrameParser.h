#pragma once

#include "firmware/core/Protocol.h"

#include <stdint.h>

struct Frame
{
    uint8_t type;
    uint8_t seq;
    uint8_t size;
    uint8_t payload[FRAME_MAX_PAYLOAD];
};

// Finds whole frames of a known type, with that type's payload length and a good checksum, in a byte
// stream. An unknown type, another length or a bad checksum drops only the sync byte it started
// from, at once, so a frame hidden behind garbage is still found and a false header never holds the
// parser waiting for more bytes than its type's frame has.
class CFrameParser
{
public:
    CFrameParser();

    void Push(uint8_t byte);
    // The next whole frame among the bytes pushed so far, if any.
    bool Next(Frame& frame);

private:
    void Drop(uint8_t count);

    uint8_t m_abyBuffer[FRAME_MAX_SIZE];
    uint8_t m_nSize;
};
