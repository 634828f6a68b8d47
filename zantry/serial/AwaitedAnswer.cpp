#include "AwaitedAnswer.h"

void CAwaitedAnswer::Await(std::uint8_t type, std::uint8_t seq)
{
    m_nType = type;
    m_nSeq = seq;
    m_bAwaiting = true;
    m_bCome = false;
}

bool CAwaitedAnswer::Take(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size && !m_bCome; ++i)
    {
        m_parser.Push(data[i]);
        Frame frame;
        while (!m_bCome && m_parser.Next(frame))
        {
            if (m_bAwaiting && frame.type == m_nType && frame.seq == m_nSeq)
            {
                m_answer = frame;
                m_bCome = true;
            }
        }
    }
    return m_bCome;
}

bool CAwaitedAnswer::HasCome() const
{
    return m_bCome;
}

const Frame& CAwaitedAnswer::Answer() const
{
    return m_answer;
}
