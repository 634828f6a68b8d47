#include "SerialLink.h"

#include "firmware/core/FrameParser.h"
#include "firmware/core/Protocol.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// How long a board that is already running takes to answer, at most.
const unsigned ANSWER_MS = 300;
// After a frame the writer looks for the next every POLL_MS for POLL_FOR_MS (a few of the program's
// 100 ms ticks), then sleeps until woken.
const unsigned POLL_MS = 10;
const unsigned POLL_FOR_MS = 500;

std::string Hex32(std::uint32_t n)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += DIGITS[(n >> shift) & 0xF];
    return text;
}

} // namespace

CSerialLink::CSerialLink(const std::string& port, CJournal& journal) : m_port(port), m_journal(journal)
{
}

CSerialLink::~CSerialLink()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

CSerialLink::Result CSerialLink::Connect(const DriveSettings& drive, unsigned greetMs, std::uint32_t& nSerialNumber)
{
    std::lock_guard<std::mutex> port(m_portLock);
    bool bFresh = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_nPending = 0;
        // A board that was lost is looked for afresh: it may have been plugged in again.
        if (m_bLost)
            m_serial.Close();
        m_bLost = false;
    }
    if (m_serial.IsOpen())
    {
        m_serial.DiscardInput();
        if (!Greet(ANSWER_MS, nSerialNumber))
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
            Event("event=open_failed reason=" + reason);
            return PORT_FAILED;
        }
        Event("event=opened");
        bFresh = true;
    }
    if (bFresh && !Greet(greetMs, nSerialNumber))
        return NO_ANSWER;
    if (!Configure(drive))
        return NO_ANSWER;
    if (!m_writer.joinable())
        m_writer = std::thread(&CSerialLink::WriterLoop, this);
    return CONNECTED;
}

bool CSerialLink::Greet(unsigned waitMs, std::uint32_t& nSerialNumber)
{
    // A board that has just been reset misses what comes before its firmware runs: greet again until
    // the wait is over.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    do
    {
        std::uint8_t payload[FRAME_MAX_PAYLOAD];
        std::uint8_t size = 0;
        if (!Ask(FRAME_HELLO, nullptr, 0, FRAME_HELLO_ANSWER, ANSWER_MS, payload, size))
            continue;
        if (size != HELLO_ANSWER_SIZE || payload[0] != PROTOCOL_VERSION)
        {
            Event("event=wrong_answer version=" + std::to_string(size > 0 ? payload[0] : 0) +
                  " expected=" + std::to_string(PROTOCOL_VERSION));
            return false;
        }
        nSerialNumber = static_cast<std::uint32_t>(payload[1] | (payload[2] << 8) | (payload[3] << 16)) |
                        (static_cast<std::uint32_t>(payload[4]) << 24);
        Event("event=greeted version=" + std::to_string(payload[0]) + " serial=" + Hex32(nSerialNumber));
        return true;
    } while (Clock::now() < deadline && m_serial.IsOpen());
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
    CFrameParser parser;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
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
        for (int i = 0; i < n; ++i)
        {
            parser.Push(bytes[i]);
            Frame frame;
            while (parser.Next(frame))
            {
                if (frame.type != answerType || frame.seq != seq)
                    continue;
                for (std::uint8_t k = 0; k < frame.size; ++k)
                    payload[k] = frame.payload[k];
                answerSize = frame.size;
                return true;
            }
        }
    }
}

bool CSerialLink::Send(std::uint8_t type, const std::uint8_t* data, std::uint8_t size, std::uint8_t& seq)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        seq = ++m_nSeq;
    }
    std::uint8_t frame[FRAME_MAX_SIZE];
    const std::uint8_t length = EncodeFrame(type, seq, data, size, frame);
    return m_serial.IsOpen() && m_serial.Write(frame, length);
}

bool CSerialLink::Command(std::uint8_t code)
{
    return Leave(PENDING_COMMAND, code);
}

bool CSerialLink::Boost(bool on)
{
    return Leave(PENDING_BOOST, on ? 1 : 0);
}

bool CSerialLink::Leave(int pending, std::uint8_t value)
{
    bool bWake = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bLost)
            return false;
        if (pending == PENDING_COMMAND)
            m_nCommand = value;
        else
            m_bBoost = value != 0;
        // Waking the writer costs the caller a system call (under Wine, a round trip to its
        // server), so only a writer that is asleep is woken: one that has work, is writing or is
        // polling looks again by itself.
        bWake = m_nPending == 0 && !m_bWriting && !m_bPolling;
        m_nPending |= pending;
    }
    if (bWake)
        m_wake.notify_one();
    return true;
}

void CSerialLink::Neutral(unsigned waitMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_bLost || !m_writer.joinable())
        return;
    m_nPending = PENDING_NEUTRAL;
    m_wake.notify_all();
    m_sent.wait_for(guard, std::chrono::milliseconds(waitMs),
                    [this] { return m_bLost || (m_nPending == 0 && !m_bWriting); });
}

bool CSerialLink::IsLost() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bLost;
}

void CSerialLink::WriterLoop()
{
    std::unique_lock<std::mutex> guard(m_lock);
    Clock::time_point pollUntil = Clock::now();
    for (;;)
    {
        // While frames keep coming the writer polls, so the callers need not wake it each time.
        while (!m_bStop && (m_nPending == 0 || m_bLost))
        {
            m_bPolling = Clock::now() < pollUntil && !m_bLost;
            if (m_bPolling)
                m_wake.wait_for(guard, std::chrono::milliseconds(POLL_MS));
            else
                m_wake.wait(guard);
        }
        m_bPolling = false;
        if (m_bStop)
            return;
        // Boost first, as the program sends it before the command it goes with.
        std::uint8_t type = FRAME_NEUTRAL;
        std::uint8_t value = 0;
        if (m_nPending & PENDING_NEUTRAL)
            m_nPending = 0;
        else if (m_nPending & PENDING_BOOST)
        {
            type = FRAME_BOOST;
            value = m_bBoost ? 1 : 0;
            m_nPending &= ~PENDING_BOOST;
        }
        else
        {
            type = FRAME_COMMAND;
            value = m_nCommand;
            m_nPending &= ~PENDING_COMMAND;
        }
        m_bWriting = true;
        guard.unlock();
        bool bSent = false;
        std::uint8_t seq = 0;
        {
            std::lock_guard<std::mutex> port(m_portLock);
            bSent = Send(type, &value, type == FRAME_NEUTRAL ? 0 : 1, seq);
        }
        const char* name = type == FRAME_NEUTRAL ? "neutral" : (type == FRAME_BOOST ? "boost" : "command");
        Event(std::string("event=") + (bSent ? "sent" : "write_failed") + " frame=" + name +
              (type == FRAME_NEUTRAL ? std::string() : " value=" + std::to_string(value)) +
              " seq=" + std::to_string(seq));
        guard.lock();
        m_bWriting = false;
        pollUntil = Clock::now() + std::chrono::milliseconds(POLL_FOR_MS);
        if (!bSent)
        {
            m_bLost = true;
            m_nPending = 0;
        }
        m_sent.notify_all();
    }
}

void CSerialLink::Event(const std::string& text)
{
    m_journal.Write("serial port=" + m_port + " " + text);
}
