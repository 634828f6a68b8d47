#pragma once

#include "zantry/serial/FeedPlan.h"
#include "zantry/serial/FrameKind.h"
#include "zantry/serial/TimerPeriod.h"
#include "zantry/serial/WaitCondition.h"
#include "zantry/serial/WaitLock.h"

#include <chrono>
#include <cstdint>
#include <thread>

// Writes one frame the way its kind of unit takes it; false once it can no longer be written.
class CFrameSink
{
public:
    virtual bool WriteFrame(FrameKind kind, std::uint8_t value) = 0;
    // Tried now and then while an open unit is lost: true once it can be fed again. bFirst: the
    // first try since the unit was lost.
    virtual bool Recover(bool bFirst) = 0;

protected:
    ~CFrameSink() = default;
};

// How a unit is fed: the hold after each drive command, the frames a second, and how long the feed
// goes on with neutral after the close (0: one neutral frame).
struct FeedTiming
{
    unsigned nHoldMs;
    unsigned nFramesPerSecond;
    unsigned nCloseTailMs = 0;
};

// The feeding thread of a unit fed by frames, by a CFeedPlan: from Start on, a frame every period,
// the newest command for the hold time after it, neutral after that. Command and boost only leave a
// value for the thread and return, so a unit that has stopped reading never holds the caller. A
// frame that cannot be written loses the unit: its calls fail while the thread tries, every
// RECOVER_MS, to get it back, as long as it is open (from Start to Neutral); Reset finds it too.
class CFrameWriter
{
public:
    CFrameWriter(CFrameSink& sink, const FeedTiming& timing);
    ~CFrameWriter();
    CFrameWriter(const CFrameWriter&) = delete;
    CFrameWriter& operator=(const CFrameWriter&) = delete;

    // Starts feeding, with neutral, the thread at the first call.
    void Start();
    // Drops whatever waits and finds a lost unit again; true if it was lost.
    bool Reset();
    // False, leaving nothing to write, once a write has failed.
    bool Command(std::uint8_t code);
    bool Boost(bool on);
    // Ends the feed with neutral, for the close's tail, and waits up to waitMs for it to go out: a
    // program that exits next still leaves its tail on the line.
    void Neutral(unsigned waitMs);
    // From Start to Neutral.
    bool IsOpen();

private:
    void Loop();

    CFrameSink& m_sink;
    CWaitLock m_lock; // guards what follows; never held while a frame is written
    CWaitCondition m_wake;
    CWaitCondition m_sent;
    CFeedPlan m_plan;
    bool m_bWriting = false;
    bool m_bLost = false;
    bool m_bOpen = false; // from Start to Neutral
    bool m_bStop = false;
    CTimerPeriod m_timerPeriod; // the writer's thread's alone
    std::thread m_thread;
};
