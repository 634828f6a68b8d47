#include "SettingsProbe.h"

void CSettingsProbe::Restart(Clock::time_point now)
{
    m_parser = CFrameParser();
    m_next = now + PROBE_MS;
    m_bAsked = false;
    m_bAnswered = false;
}

void CSettingsProbe::Take(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
    {
        m_parser.Push(data[i]);
        Frame frame;
        while (m_parser.Next(frame))
            m_bAnswered = m_bAnswered || (m_bAsked && frame.type == FRAME_CONFIG_ANSWER && frame.seq == m_nSeq);
    }
}

bool CSettingsProbe::Due(Clock::time_point now) const
{
    return now >= m_next;
}

void CSettingsProbe::Sent(std::uint8_t seq, Clock::time_point now)
{
    m_nSeq = seq;
    m_bAsked = true;
    m_bAnswered = false;
    m_next = now + PROBE_MS;
}

bool CSettingsProbe::Missed() const
{
    return m_bAsked && !m_bAnswered;
}
