#include "zantry/radio/CrsfReplyParser.h"

#include "zantry/radio/Crc8.h"

#include <cstring>

namespace {

bool IsStart(std::uint8_t byte)
{
    return byte == CCrsfFrame::SYNC || byte == CCrsfFrame::ADDRESS_RADIO;
}

} // namespace

CCrsfReplyParser::CCrsfReplyParser() : m_abyBuffer(), m_nSize(0), m_latest(), m_bFresh(false)
{
}

void CCrsfReplyParser::Push(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        Push(data[i]);
}

bool CCrsfReplyParser::TakeLinkStatistics(CrsfLinkStatistics& statistics)
{
    if (!m_bFresh)
        return false;
    statistics = m_latest;
    m_bFresh = false;
    return true;
}

void CCrsfReplyParser::Push(std::uint8_t byte)
{
    // Each pass below ends with a start byte and a sane length waiting for at most a frame's bytes,
    // so the byte always fits.
    m_abyBuffer[m_nSize++] = byte;
    while (m_nSize > 0)
    {
        if (!IsStart(m_abyBuffer[0]))
        {
            Drop(1);
            continue;
        }
        if (m_nSize < 2)
            return;
        const std::uint8_t length = m_abyBuffer[1];
        if (length < CCrsfFrame::MIN_LENGTH || length > CCrsfFrame::MAX_LENGTH)
        {
            Drop(1);
            continue;
        }
        const std::size_t total = length + 2u;
        if (m_nSize < total)
            return;
        if (CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(m_abyBuffer + 2, length - 1u) != m_abyBuffer[total - 1])
        {
            Drop(1);
            continue;
        }
        Accept(m_abyBuffer + 2, length - 2u);
        Drop(total);
    }
}

void CCrsfReplyParser::Accept(const std::uint8_t* type, std::size_t payloadSize)
{
    // Fields past the ten we know are a newer version's and ignored; a shorter frame is not ours to read.
    if (*type != CCrsfFrame::TYPE_LINK_STATISTICS || payloadSize < LINK_STATISTICS_SIZE)
        return;
    const std::uint8_t* payload = type + 1;
    const std::uint8_t activeAntenna = payload[4];
    m_latest.uplinkRssiDbm = -static_cast<int>(payload[activeAntenna == 1 ? 1 : 0]);
    m_latest.uplinkLinkQuality = payload[2];
    m_latest.uplinkSnrDb = static_cast<std::int8_t>(payload[3]);
    m_latest.downlinkRssiDbm = -static_cast<int>(payload[7]);
    m_latest.downlinkLinkQuality = payload[8];
    m_bFresh = true;
}

void CCrsfReplyParser::Drop(std::size_t count)
{
    m_nSize -= count;
    std::memmove(m_abyBuffer, m_abyBuffer + count, m_nSize);
}
