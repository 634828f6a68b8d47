#include "firmware/core/FrameParser.h"

#include "firmware/core/DriveSettings.h"

namespace {

struct FrameShape
{
    uint8_t type;
    uint8_t size; // the one payload length this type has
};

const FrameShape SHAPES[] = {
    {FRAME_HELLO, 0},         {FRAME_CONFIG, CONFIG_PAYLOAD_SIZE},
    {FRAME_COMMAND, 1},       {FRAME_BOOST, 1},
    {FRAME_NEUTRAL, 0},       {FRAME_HELLO_ANSWER, HELLO_ANSWER_SIZE},
    {FRAME_CONFIG_ANSWER, 1}, {FRAME_STATUS, STATUS_PAYLOAD_SIZE},
};

// Only headers of a known type may hold the parser waiting for the rest of a frame, and only as
// long as that type's frames are. Null for an unknown type.
const FrameShape* ShapeOf(uint8_t type)
{
    for (const FrameShape& shape : SHAPES)
    {
        if (shape.type == type)
            return &shape;
    }
    return nullptr;
}

} // namespace

CFrameParser::CFrameParser() : m_abyBuffer(), m_nSize(0)
{
}

void CFrameParser::Push(uint8_t byte)
{
    // A full buffer always holds a decision (a frame or a drop), so Next empties it first.
    if (m_nSize == FRAME_MAX_SIZE)
        Drop(1);
    m_abyBuffer[m_nSize++] = byte;
}

bool CFrameParser::Next(Frame& frame)
{
    while (m_nSize > 0)
    {
        if (m_abyBuffer[0] != FRAME_SYNC)
        {
            Drop(1);
            continue;
        }
        if (m_nSize < 2)
            return false;
        const FrameShape* shape = ShapeOf(m_abyBuffer[1]);
        if (shape == nullptr)
        {
            Drop(1);
            continue;
        }
        if (m_nSize < 4)
            return false;
        const uint8_t size = m_abyBuffer[3];
        if (size != shape->size)
        {
            Drop(1);
            continue;
        }
        const uint8_t total = static_cast<uint8_t>(FRAME_OVERHEAD + size);
        if (m_nSize < total)
            return false;
        if (Crc8(m_abyBuffer + 1, static_cast<uint8_t>(3 + size)) != m_abyBuffer[total - 1])
        {
            Drop(1);
            continue;
        }
        frame.type = m_abyBuffer[1];
        frame.seq = m_abyBuffer[2];
        frame.size = size;
        for (uint8_t i = 0; i < size; ++i)
            frame.payload[i] = m_abyBuffer[4 + i];
        Drop(total);
        return true;
    }
    return false;
}

void CFrameParser::Drop(uint8_t count)
{
    for (uint8_t i = count; i < m_nSize; ++i)
        m_abyBuffer[i - count] = m_abyBuffer[i];
    m_nSize = static_cast<uint8_t>(m_nSize - count);
}
