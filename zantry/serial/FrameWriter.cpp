#include "FrameWriter.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// After a frame the thread looks for the next every POLL_MS for POLL_FOR_MS (a few of the program's
// 100 ms ticks), then sleeps until woken.
const unsigned POLL_MS = 10;
const unsigned POLL_FOR_MS = 500;

} // namespace

CFrameWriter::CFrameWriter(CFrameSink& sink) : m_sink(sink)
{
}

CFrameWriter::~CFrameWriter()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CFrameWriter::Start()
{
    if (!m_thread.joinable())
        m_thread = std::thread(&CFrameWriter::Loop, this);
}

bool CFrameWriter::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const bool bWasLost = m_bLost;
    m_nPending = 0;
    m_bLost = false;
    return bWasLost;
}

bool CFrameWriter::Command(std::uint8_t code)
{
    return Leave(PENDING_COMMAND, code);
}

bool CFrameWriter::Boost(bool on)
{
    return Leave(PENDING_BOOST, on ? 1 : 0);
}

bool CFrameWriter::Leave(int pending, std::uint8_t value)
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
        // Waking the thread costs the caller a system call (under Wine, a round trip to its
        // server), so only a thread that is asleep is woken: one that has work, is writing or is
        // polling looks again by itself.
        bWake = m_nPending == 0 && !m_bWriting && !m_bPolling;
        m_nPending |= pending;
    }
    if (bWake)
        m_wake.notify_one();
    return true;
}

void CFrameWriter::Neutral(unsigned waitMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_bLost || !m_thread.joinable())
        return;
    m_nPending = PENDING_NEUTRAL;
    m_wake.notify_all();
    m_sent.wait_for(guard, std::chrono::milliseconds(waitMs),
                    [this] { return m_bLost || (m_nPending == 0 && !m_bWriting); });
}

void CFrameWriter::Loop()
{
    std::unique_lock<std::mutex> guard(m_lock);
    Clock::time_point pollUntil = Clock::now();
    for (;;)
    {
        // While frames keep coming the thread polls, so the callers need not wake it each time.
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
        FrameKind kind = FrameKind::NEUTRAL;
        std::uint8_t value = 0;
        if (m_nPending & PENDING_NEUTRAL)
            m_nPending = 0;
        else if (m_nPending & PENDING_BOOST)
        {
            kind = FrameKind::BOOST;
            value = m_bBoost ? 1 : 0;
            m_nPending &= ~PENDING_BOOST;
        }
        else
        {
            kind = FrameKind::COMMAND;
            value = m_nCommand;
            m_nPending &= ~PENDING_COMMAND;
        }
        m_bWriting = true;
        guard.unlock();
        const bool bSent = m_sink.WriteFrame(kind, value);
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
