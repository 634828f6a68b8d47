#include "SerialLink.h"

#include "firmware/core/Protocol.h"
#include "zantry/serial/AwaitedAnswer.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// How long a board that is already running takes to answer, at most.
const unsigned ANSWER_MS = 300;

std::string Hex32(std::uint32_t n)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += DIGITS[(n >> shift) & 0xF];
    return text;
}

// Whole milliseconds left, rounded up, so a wait never ends before its time.
long long MsUntil(Clock::time_point deadline)
{
    return std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

} // namespace

CSerialLink::CSerialLink(const std::string& port, const ZantrySettings& settings, CJournal& journal)
    : m_port(port),
      m_drive(settings.serialDrive),
      m_nGreetMs(static_cast<unsigned>(settings.nSerialGreetMs)),
      m_journal(journal),
      m_writer(*this,
               FeedTiming{static_cast<unsigned>(settings.nSerialHoldMs), static_cast<unsigned>(settings.nSerialFeedHz)})
{
}

CSerialLink::Result CSerialLink::Connect()
{
    std::lock_guard<std::mutex> port(m_portLock);
    // A board that was lost is looked for afresh: it may have been plugged in again.
    if (m_writer.Reset())
        m_serial.Close();
    const Result result = Attach(false);
    if (result == CONNECTED)
        m_writer.Start();
    return result;
}

// The port that failed is closed first; while it stays missing each try is quiet.
bool CSerialLink::Recover(bool bFirst)
{
    std::lock_guard<std::mutex> port(m_portLock);
    if (bFirst)
        m_serial.Close();
    if (Attach(true) != CONNECTED)
        return false;
    Event("event=recovered");
    return true;
}

CSerialLink::Result CSerialLink::Attach(bool bRecovering)
{
    m_nJournalledFrame = -1;
    bool bFresh = false;
    if (m_serial.IsOpen())
    {
        m_serial.DiscardInput();
        if (!Greet(ANSWER_MS, bRecovering))
        {
            m_serial.Close(); // perhaps another board now: open it anew
            Event("event=reopen");
        }
    }
    if (!m_serial.IsOpen())
    {
        std::string reason;
        if (!m_serial.Open(m_port, reason))
        {
            if (!bRecovering)
                Event("event=open_failed reason=" + reason);
            return PORT_FAILED;
        }
        Event("event=opened");
        bFresh = true;
    }
    if (bFresh && !Greet(m_nGreetMs, bRecovering))
        return NO_ANSWER;
    if (!Configure(m_drive))
        return NO_ANSWER;
    m_status.Restart(Clock::now());
    return CONNECTED;
}

// On the writer's thread, under m_portLock, after each frame: the board's status frames taken in
// without waiting; a board that says it is not greeted has restarted and is greeted and given the
// settings again. False when the port fails, or the board is gone or will not be greeted.
bool CSerialLink::Watch()
{
    std::uint8_t bytes[64];
    int n = 0;
    bool bNews = false;
    // Only what has come already: a board sending without end cannot hold the feed.
    do
    {
        n = m_serial.Read(bytes, sizeof(bytes), 0);
        bNews = (n > 0 && m_status.Take(bytes, static_cast<std::size_t>(n), Clock::now())) || bNews;
    } while (n == static_cast<int>(sizeof(bytes)));
    if (n < 0)
        return false;
    if (bNews)
        Event("event=status greeted=" + std::to_string(m_status.Greeted() ? 1 : 0) + " failsafe=" +
              std::to_string(m_status.Failsafe() ? 1 : 0) + " last_seq=" + std::to_string(m_status.LastSeq()));
    if (m_status.Gone(Clock::now()))
    {
        Event("event=status_missing waited_ms=" + std::to_string(CBoardStatus::TIMEOUT.count()));
        return false;
    }
    if (m_status.Greeted())
        return true;
    if (!Greet(ANSWER_MS, true) || !Configure(m_drive))
        return false;
    Event("event=regreeted");
    m_status.Restart(Clock::now());
    return true;
}

bool CSerialLink::Greet(unsigned waitMs, bool bRecovering)
{
    // A board that has just been reset misses what comes before its firmware runs: greet again until
    // the wait is over.
    // Each ask ends by the wait's end, so the whole wait is waitMs, not up to an ask more.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    // A unit closed while it is recovered is left for its next open, which must not wait for this.
    for (long long left = waitMs; left > 0 && m_serial.IsOpen() && (!bRecovering || m_writer.IsOpen());
         left = MsUntil(deadline))
    {
        std::uint8_t payload[FRAME_MAX_PAYLOAD];
        std::uint8_t size = 0;
        if (!Ask(FRAME_HELLO, nullptr, 0, FRAME_HELLO_ANSWER,
                 static_cast<unsigned>(std::min<long long>(left, ANSWER_MS)), payload, size))
            continue;
        if (size != HELLO_ANSWER_SIZE || payload[0] != PROTOCOL_VERSION)
        {
            // The user's guide gives this advice in the same words.
            Event("event=wrong_answer version=" + std::to_string(size > 0 ? payload[0] : 0) +
                  " expected=" + std::to_string(PROTOCOL_VERSION) + ": reflash the board");
            return false;
        }
        const std::uint32_t nSerialNumber =
            static_cast<std::uint32_t>(payload[1] | (payload[2] << 8) | (payload[3] << 16)) |
            (static_cast<std::uint32_t>(payload[4]) << 24);
        Event("event=greeted version=" + std::to_string(payload[0]) + " serial=" + Hex32(nSerialNumber));
        return true;
    }
    Event("event=no_answer waited_ms=" + std::to_string(waitMs));
    return false;
}

bool CSerialLink::Configure(const DriveSettings& drive)
{
    std::uint8_t data[CONFIG_PAYLOAD_SIZE];
    drive.Encode(data);
    std::uint8_t payload[FRAME_MAX_PAYLOAD];
    std::uint8_t size = 0;
    if (!Ask(FRAME_CONFIG, data, CONFIG_PAYLOAD_SIZE, FRAME_CONFIG_ANSWER, ANSWER_MS, payload, size))
    {
        Event("event=settings_unanswered");
        return false;
    }
    const bool bAccepted = size == 1 && payload[0] == CONFIG_ACCEPTED;
    Event(bAccepted ? "event=settings_accepted" : "event=settings_refused");
    return bAccepted;
}

bool CSerialLink::Ask(std::uint8_t type, const std::uint8_t* data, std::uint8_t size, std::uint8_t answerType,
                      unsigned waitMs, std::uint8_t* payload, std::uint8_t& answerSize)
{
    std::uint8_t seq = 0;
    if (!Send(type, data, size, seq))
        return false;
    CAwaitedAnswer answer;
    answer.Await(answerType, seq);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        const long long left = MsUntil(deadline);
        if (left <= 0)
            return false;
        std::uint8_t bytes[64];
        const int n = m_serial.Read(bytes, sizeof(bytes), static_cast<unsigned>(left));
        if (n < 0)
        {
            m_serial.Close();
            Event("event=read_failed");
            return false;
        }
        if (!answer.Take(bytes, static_cast<std::size_t>(n)))
            continue;
        const Frame& frame = answer.Answer();
        for (std::uint8_t k = 0; k < frame.size; ++k)
            payload[k] = frame.payload[k];
        answerSize = frame.size;
        return true;
    }
}

bool CSerialLink::Send(std::uint8_t type, const std::uint8_t* data, std::uint8_t size, std::uint8_t& seq)
{
    seq = ++m_nSeq;
    std::uint8_t frame[FRAME_MAX_SIZE];
    const std::uint8_t length = EncodeFrame(type, seq, data, size, frame);
    return m_serial.IsOpen() && m_serial.Write(frame, length);
}

bool CSerialLink::Command(std::uint8_t code)
{
    return m_writer.Command(code);
}

bool CSerialLink::Boost(bool on)
{
    return m_writer.Boost(on);
}

void CSerialLink::Neutral(unsigned waitMs)
{
    m_writer.Neutral(waitMs);
}

bool CSerialLink::WriteFrame(FrameKind kind, std::uint8_t value)
{
    const std::uint8_t type =
        kind == FrameKind::NEUTRAL ? FRAME_NEUTRAL : (kind == FrameKind::BOOST ? FRAME_BOOST : FRAME_COMMAND);
    bool bSent = false;
    bool bNews = false;
    std::uint8_t seq = 0;
    {
        std::lock_guard<std::mutex> port(m_portLock);
        bSent = Send(type, &value, type == FRAME_NEUTRAL ? 0 : 1, seq) && Watch();
        // The feed repeats its frames many times a second: the journal tells only each change.
        const int nFrame = type << 8 | value;
        bNews = !bSent || nFrame != m_nJournalledFrame;
        m_nJournalledFrame = bSent ? nFrame : -1;
    }
    if (!bNews)
        return true;
    const char* name = type == FRAME_NEUTRAL ? "neutral" : (type == FRAME_BOOST ? "boost" : "command");
    Event(std::string("event=") + (bSent ? "sent" : "write_failed") + " frame=" + name +
          (type == FRAME_NEUTRAL ? std::string() : " value=" + std::to_string(value)) + " seq=" + std::to_string(seq));
    return bSent;
}

void CSerialLink::Event(const std::string& text)
{
    m_journal.Write("serial port=" + m_port + " " + text);
}
