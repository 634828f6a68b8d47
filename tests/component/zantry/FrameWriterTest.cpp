#include "zantry/serial/FrameWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Keeps each frame as "command 3", "boost 1", "neutral"; holds the first write until Release, so
// that frames pile up behind it, and fails every write once told to.
class CHeldSink : public CFrameSink
{
public:
    bool WriteFrame(FrameKind kind, std::uint8_t value) override
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_frames.push_back(kind == FrameKind::NEUTRAL
                               ? "neutral"
                               : (kind == FrameKind::BOOST ? "boost " : "command ") + std::to_string(value));
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return m_bReleased; });
        return !m_bFails;
    }

    void Release(bool bFails = false)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bReleased = true;
        m_bFails = bFails;
        m_changed.notify_all();
    }

    // The frames once there are n of them, or what there is after a second.
    std::vector<std::string> Frames(std::size_t n)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, milliseconds(1000), [&] { return m_frames.size() >= n; });
        return m_frames;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_frames;
    bool m_bReleased = false;
    bool m_bFails = false;
};

TEST(FrameWriter, TheNewestCommandAndBoostWaitBoostFirst)
{
    CHeldSink sink;
    CFrameWriter writer(sink);
    writer.Start();
    ASSERT_TRUE(writer.Command(1));
    ASSERT_EQ(1u, sink.Frames(1).size());
    EXPECT_TRUE(writer.Command(2));
    EXPECT_TRUE(writer.Command(3));
    EXPECT_TRUE(writer.Boost(true));
    sink.Release();
    EXPECT_EQ((std::vector<std::string>{"command 1", "boost 1", "command 3"}), sink.Frames(3));
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(3u, sink.Frames(3).size()) << "nothing is written twice";
}

TEST(FrameWriter, NeutralTakesThePlaceOfWhatWaitsAndWaitsForItToGoOut)
{
    CHeldSink sink;
    CFrameWriter writer(sink);
    writer.Start();
    writer.Command(1);
    ASSERT_EQ(1u, sink.Frames(1).size());
    writer.Command(2);
    writer.Boost(true);
    std::thread release([&sink] {
        std::this_thread::sleep_for(milliseconds(50));
        sink.Release();
    });
    writer.Neutral(2000);
    const std::vector<std::string> frames = sink.Frames(0);
    release.join();
    EXPECT_EQ((std::vector<std::string>{"command 1", "neutral"}), frames) << "neutral had gone out on return";
}

TEST(FrameWriter, AFailedWriteLosesTheUnitUntilReset)
{
    CHeldSink sink;
    CFrameWriter writer(sink);
    writer.Start();
    sink.Release(true);
    ASSERT_TRUE(writer.Command(5));
    sink.Frames(1);
    for (int nTry = 0; nTry < 100 && writer.Boost(true); ++nTry)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_FALSE(writer.Command(6)) << "lost";
    writer.Neutral(2000);
    EXPECT_TRUE(writer.Reset()) << "it was lost";
    EXPECT_FALSE(writer.Reset());
    EXPECT_TRUE(writer.Command(7));
}

} // namespace
