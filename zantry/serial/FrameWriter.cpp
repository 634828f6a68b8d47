#include "FrameWriter.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Clock = CFeedPlan::Clock;

// How often a lost unit that is open is tried again: a port plugged back in is found this soon.
const std::chrono::milliseconds RECOVER_MS(250);

// Tools find the writers by this name; Wine gives it to the Linux thread too.
void NameThisThread()
{
#ifdef _WIN32
    // Looked up: Windows before 10 has no such call.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    const auto set = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (set != nullptr)
        set(GetCurrentThread(), L"zantry-feed");
#endif
}

} // namespace

CFrameWriter::CFrameWriter(CFrameSink& sink, const FeedTiming& timing)
    : m_sink(sink),
      m_plan(std::chrono::milliseconds(timing.nHoldMs), std::chrono::milliseconds(1000 / timing.nFramesPerSecond),
             std::chrono::milliseconds(timing.nCloseTailMs))
{
}

CFrameWriter::~CFrameWriter()
{
    {
        std::lock_guard<CWaitLock> guard(m_lock);
        m_bStop = true;
    }
    m_wake.NotifyAll();
    if (m_thread.joinable())
        m_thread.join();
}

void CFrameWriter::Start()
{
    {
        std::lock_guard<CWaitLock> guard(m_lock);
        m_plan.Start(Clock::now());
        m_bOpen = true;
    }
    if (!m_thread.joinable())
        m_thread = std::thread(&CFrameWriter::Loop, this);
    m_wake.NotifyOne();
}

bool CFrameWriter::Reset()
{
    std::lock_guard<CWaitLock> guard(m_lock);
    const bool bWasLost = m_bLost;
    m_plan.Drop();
    m_bLost = false;
    return bWasLost;
}

bool CFrameWriter::Command(std::uint8_t code)
{
    bool bWake = false;
    {
        std::lock_guard<CWaitLock> guard(m_lock);
        if (m_bLost)
            return false;
        bWake = m_plan.Command(code, Clock::now());
    }
    // Waking the thread costs the caller a system call, so it is woken only for a change: the same
    // command again goes out with the feed.
    if (bWake)
        m_wake.NotifyOne();
    return true;
}

bool CFrameWriter::Boost(bool on)
{
    bool bWake = false;
    {
        std::lock_guard<CWaitLock> guard(m_lock);
        if (m_bLost)
            return false;
        bWake = m_plan.Boost(on);
    }
    if (bWake)
        m_wake.NotifyOne();
    return true;
}

void CFrameWriter::Neutral(unsigned waitMs)
{
    std::unique_lock<CWaitLock> guard(m_lock);
    m_bOpen = false;
    if (m_bLost || !m_thread.joinable())
        return;
    m_plan.Stop(Clock::now());
    m_wake.NotifyAll();
    m_sent.WaitFor(guard, std::chrono::milliseconds(waitMs),
                   [this] { return m_bLost || (m_plan.Stopped() && !m_bWriting); });
}

bool CFrameWriter::IsOpen()
{
    std::lock_guard<CWaitLock> guard(m_lock);
    return m_bOpen;
}

void CFrameWriter::Loop()
{
    NameThisThread();
    std::unique_lock<CWaitLock> guard(m_lock);
    bool bFirstTry = true;
    for (;;)
    {
        FrameKind kind = FrameKind::NEUTRAL;
        std::uint8_t value = 0;
        while (!m_bStop && !m_plan.Due(Clock::now(), kind, value))
        {
            // A close's tail ends with no frame of its own: the close waits for that.
            if (m_plan.Stopped())
                m_sent.NotifyAll();
            m_timerPeriod.Hold(m_plan.Feeding());
            if (m_bLost && m_bOpen)
            {
                if (!bFirstTry && m_wake.WaitFor(guard, RECOVER_MS, [this] { return m_bStop || !m_bLost || !m_bOpen; }))
                    continue;
                const bool bFirst = bFirstTry;
                bFirstTry = false;
                guard.unlock();
                const bool bBack = m_sink.Recover(bFirst);
                guard.lock();
                // Closed meanwhile, the unit waits for its next open.
                if (bBack && m_bLost && m_bOpen)
                {
                    m_bLost = false;
                    m_plan.Start(Clock::now());
                }
                continue;
            }
            const Clock::time_point next = m_plan.NextAt();
            if (next == Clock::time_point::max())
                m_wake.Wait(guard);
            else
                m_wake.WaitUntil(guard, next);
        }
        if (m_bStop)
            return;
        m_bWriting = true;
        guard.unlock();
        const bool bSent = m_sink.WriteFrame(kind, value);
        guard.lock();
        m_bWriting = false;
        if (!bSent)
        {
            m_bLost = true;
            bFirstTry = true;
            m_plan.Drop();
        }
        m_sent.NotifyAll();
    }
}
