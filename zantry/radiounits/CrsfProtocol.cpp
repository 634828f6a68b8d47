#include "CrsfProtocol.h"

#include "zantry/radio/CrsfFrame.h"

#include <cstring>

CCrsfProtocol::CCrsfProtocol(unsigned nBaud, std::uint8_t byModelId) : m_nBaud(nBaud), m_byModelId(byModelId)
{
}

LineSettings CCrsfProtocol::Line() const
{
    return LineSettings{m_nBaud, LineSettings::NO_PARITY, 1};
}

std::size_t CCrsfProtocol::Frame(const ChannelWidths& widths, std::uint8_t* bytes) const
{
    const CCrsfFrame frame = CCrsfFrame::Channels(widths);
    std::memcpy(bytes, frame.Bytes(), frame.Size());
    return frame.Size();
}

void CCrsfProtocol::Opened()
{
    m_replies = CCrsfReplyParser();
    m_bLinked = false;
    m_bSelectDue = true;
}

bool CCrsfProtocol::Tend(CSerialPort& port, Clock::time_point now, const Events& events)
{
    if (!Read(port))
        return false;
    CrsfLinkStatistics link{};
    if (m_replies.TakeLinkStatistics(link))
    {
        m_bLinked = true;
        if (now >= m_nextLinkJournal)
        {
            m_nextLinkJournal = now + LINK_JOURNAL_EVERY;
            events("link rssi_dbm=" + std::to_string(link.uplinkRssiDbm) +
                   " lq=" + std::to_string(link.uplinkLinkQuality) + " snr_db=" + std::to_string(link.uplinkSnrDb) +
                   " down_rssi_dbm=" + std::to_string(link.downlinkRssiDbm) +
                   " down_lq=" + std::to_string(link.downlinkLinkQuality));
        }
    }
    if (m_bLinked || !(m_bSelectDue || now >= m_nextSelect))
        return true;
    m_bSelectDue = false;
    m_nextSelect = now + MODEL_SELECT_EVERY;
    const CCrsfFrame select = CCrsfFrame::ModelSelect(m_byModelId);
    if (!port.Write(select.Bytes(), select.Size()))
        return false;
    events("model_select model=" + std::to_string(m_byModelId));
    return true;
}

// Whatever is there, without waiting.
bool CCrsfProtocol::Read(CSerialPort& port)
{
    std::uint8_t bytes[128];
    int n = 0;
    while ((n = port.Read(bytes, sizeof bytes, 0)) > 0)
        m_replies.Push(bytes, static_cast<std::size_t>(n));
    return n == 0;
}
