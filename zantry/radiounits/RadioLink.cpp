#include "RadioLink.h"

#include <utility>

CRadioLink::CRadioLink(const std::string& kind, const std::string& port, std::unique_ptr<CRadioProtocol> pProtocol,
                       const ChannelMap& map, const FeedTiming& timing, CJournal& journal)
    : m_kind(kind),
      m_port(port),
      m_pProtocol(std::move(pProtocol)),
      m_map(map),
      m_journal(journal),
      m_writer(*this, timing)
{
}

bool CRadioLink::Connect()
{
    std::lock_guard<std::mutex> port(m_portLock);
    // A unit that was lost is looked for afresh: its port may be back.
    if (m_writer.Reset())
        m_serial.Close();
    // Each open starts the protocol over (CRSF: the model select again); a fresh port does that itself.
    if (m_serial.IsOpen())
        m_pProtocol->Opened();
    else if (!Attach(false))
        return false;
    m_writer.Start();
    return true;
}

// The port that failed is closed first; while it stays missing each try is quiet.
bool CRadioLink::Recover(bool bFirst)
{
    std::lock_guard<std::mutex> port(m_portLock);
    if (bFirst)
        m_serial.Close();
    if (!Attach(true))
        return false;
    Event("event=recovered");
    return true;
}

bool CRadioLink::Attach(bool bRecovering)
{
    m_nJournalledFrame = -1;
    const LineSettings line = m_pProtocol->Line();
    std::string reason;
    if (!m_serial.Open(m_port, reason, line))
    {
        if (!bRecovering)
            Event("event=open_failed reason=" + reason);
        return false;
    }
    // A pty or a driver may hold another speed, or no parity (a Linux pty drops it); the unit goes
    // on, and the journal tells what the port holds.
    const std::optional<LineSettings> taken = m_serial.LineTaken();
    const std::string takenText =
        !taken ? std::string("taken_baud=unknown taken_format=unknown")
               : "taken_baud=" + (taken->nBaud != 0 ? std::to_string(taken->nBaud) : std::string("unknown")) +
                     " taken_format=" + taken->Format();
    Event("event=opened baud=" + std::to_string(line.nBaud) + " format=" + line.Format() + " " + takenText);
    if (taken && (taken->nBaud != line.nBaud || taken->Format() != line.Format()))
        Event("event=line_not_taken " + takenText);
    m_pProtocol->Opened();
    return true;
}

bool CRadioLink::Command(std::uint8_t code)
{
    return m_writer.Command(code);
}

bool CRadioLink::Boost(bool on)
{
    return m_writer.Boost(on);
}

void CRadioLink::Neutral(unsigned waitMs)
{
    m_writer.Neutral(waitMs);
}

bool CRadioLink::WriteFrame(FrameKind kind, std::uint8_t value)
{
    if (kind == FrameKind::COMMAND)
        m_nCommand = value;
    else if (kind == FrameKind::BOOST)
        m_bBoost = value != 0;
    else
    {
        // As the board takes its neutral frame: stop, boost off.
        m_nCommand = DRIVE_CODE_STOP;
        m_bBoost = false;
    }
    ChannelWidths widths;
    MapChannels(m_map, m_nCommand, m_bBoost, widths.data(), RADIO_CHANNELS);
    const int nFrame = m_nCommand << 1 | (m_bBoost ? 1 : 0);
    std::uint8_t bytes[CRadioProtocol::MAX_FRAME_SIZE];
    bool bSent = false;
    bool bNews = false;
    {
        std::lock_guard<std::mutex> port(m_portLock);
        const auto events = [this](const std::string& text) { Event("event=" + text); };
        const std::size_t size = m_pProtocol->Frame(widths, bytes);
        bSent = m_serial.IsOpen() && m_pProtocol->Tend(m_serial, CRadioProtocol::Clock::now(), events) &&
                m_serial.Write(bytes, size);
        // The feed repeats its frames many times a second: the journal tells only each change.
        bNews = !bSent || nFrame != m_nJournalledFrame;
        m_nJournalledFrame = bSent ? nFrame : -1;
    }
    if (bNews)
        Event(std::string("event=") + (bSent ? "sent" : "write_failed") +
              " drive=" + (m_nCommand == DRIVE_CODE_STOP ? "neutral" : std::to_string(m_nCommand)) +
              " boost=" + (m_bBoost ? "1" : "0") + " steering_us=" + std::to_string(widths[m_map.nSteeringChannel]) +
              " throttle_us=" + std::to_string(widths[m_map.nThrottleChannel]));
    return bSent;
}

void CRadioLink::Event(const std::string& text)
{
    m_journal.Write(m_kind + " port=" + m_port + " " + text);
}
