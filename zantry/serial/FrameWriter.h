#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// What a unit that is fed by frames writes: the newest command, the newest boost, or neutral.
enum class FrameKind
{
    COMMAND,
    BOOST,
    NEUTRAL
};

// Writes one frame the way its kind of unit takes it; false once it can no longer be written.
class CFrameSink
{
public:
    virtual bool WriteFrame(FrameKind kind, std::uint8_t value) = 0;

protected:
    ~CFrameSink() = default;
};

// The feeding thread of a unit fed by frames. Command, boost and neutral only leave a frame for the
// thread and return: the newest command and the newest boost wait there, older ones give way, so a
// unit that has stopped reading never holds the caller. A frame that cannot be written loses the
// unit until Reset.
class CFrameWriter
{
public:
    explicit CFrameWriter(CFrameSink& sink);
    ~CFrameWriter();
    CFrameWriter(const CFrameWriter&) = delete;
    CFrameWriter& operator=(const CFrameWriter&) = delete;

    // The thread starts at the first call and runs until the writer goes.
    void Start();
    // Drops whatever waits and finds a lost unit again; true if it was lost.
    bool Reset();
    // False, leaving nothing to write, once a write has failed.
    bool Command(std::uint8_t code);
    bool Boost(bool on);
    // Leaves a neutral frame in place of anything waiting and waits up to waitMs for it to go out.
    void Neutral(unsigned waitMs);

private:
    enum Pending
    {
        PENDING_BOOST = 1,
        PENDING_COMMAND = 2,
        PENDING_NEUTRAL = 4
    };

    bool Leave(int pending, std::uint8_t value);
    void Loop();

    CFrameSink& m_sink;
    std::mutex m_lock; // guards what follows; never held while a frame is written
    std::condition_variable m_wake;
    std::condition_variable m_sent;
    int m_nPending = 0;
    std::uint8_t m_nCommand = 0;
    bool m_bBoost = false;
    bool m_bWriting = false;
    bool m_bPolling = false;
    bool m_bLost = false;
    bool m_bStop = false;
    std::thread m_thread;
};
