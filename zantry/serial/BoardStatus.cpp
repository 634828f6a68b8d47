#include "BoardStatus.h"

void CBoardStatus::Restart(Clock::time_point now)
{
    m_parser = CFrameParser();
    m_lastStatus = now;
    m_nFlags = STATUS_GREETED;
    m_nLastSeq = 0;
    m_bHeard = false;
}

bool CBoardStatus::Take(const std::uint8_t* data, std::size_t size, Clock::time_point now)
{
    bool bNews = false;
    for (std::size_t i = 0; i < size; ++i)
    {
        m_parser.Push(data[i]);
        Frame frame;
        while (m_parser.Next(frame))
        {
            if (frame.type != FRAME_STATUS)
                continue;
            bNews = bNews || !m_bHeard || frame.payload[0] != m_nFlags;
            m_bHeard = true;
            m_nFlags = frame.payload[0];
            m_nLastSeq = frame.payload[1];
            m_lastStatus = now;
        }
    }
    return bNews;
}
