#include "zantry/serial/FeedPlan.h"
#include "zantry/serial/FrameWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Clock = CFeedPlan::Clock;

const FeedTiming TIMING{150, 50};

std::string Name(FrameKind kind, std::uint8_t value)
{
    return kind == FrameKind::NEUTRAL ? "neutral"
                                      : (kind == FrameKind::BOOST ? "boost " : "command ") + std::to_string(value);
}

// Inputs at whole milliseconds from the start: "start", "stop", "command <n>", "boost <0|1>".
using Inputs = std::multimap<int, std::string>;

// Runs a plan with hold 150 ms and a frame every 20 ms on a clock of its own, as the writer's thread
// does: it wakes at the next input or when the plan asks (lateMs after, as a thread may wake late),
// whichever comes first, and takes every frame due; tailMs is the plan's tail after a stop. The frames as runs of the
// same one, "<first ms>-<last ms>x<count> <frame>"; whether the feed ever left a gap longer than a period goes in bGap.
std::vector<std::string> Feed(const Inputs& inputs, int untilMs, bool& bGap, int tailMs = 0, int lateMs = 0)
{
    CFeedPlan plan(milliseconds(TIMING.nHoldMs), milliseconds(1000 / TIMING.nFramesPerSecond), milliseconds(tailMs));
    const Clock::time_point zero{};
    std::vector<std::string> runs;
    std::string last;
    int nFirst = 0, nLast = 0, nCount = 0, nPrevious = -1;
    bGap = false;
    auto flush = [&] {
        if (nCount > 0)
            runs.push_back(std::to_string(nFirst) + "-" + std::to_string(nLast) + "x" + std::to_string(nCount) + " " +
                           last);
    };
    Inputs::const_iterator input = inputs.begin();
    for (int nNow = 0; nNow <= untilMs;)
    {
        const Clock::time_point now = zero + milliseconds(nNow);
        for (; input != inputs.end() && input->first <= nNow; ++input)
        {
            const std::string& what = input->second;
            if (what == "start")
                plan.Start(now);
            else if (what == "stop")
                plan.Stop(now);
            else if (what.rfind("command ", 0) == 0)
                plan.Command(static_cast<std::uint8_t>(std::stoi(what.substr(8))), now);
            else
                plan.Boost(what == "boost 1");
        }
        FrameKind kind;
        std::uint8_t value;
        while (plan.Due(now, kind, value))
        {
            const std::string name = Name(kind, value);
            bGap = bGap || (nPrevious >= 0 && plan.Feeding() && nNow - nPrevious > 20);
            nPrevious = plan.Feeding() ? nNow : -1;
            if (name != last || nCount == 0)
            {
                flush();
                last = name;
                nFirst = nNow;
                nCount = 0;
            }
            nLast = nNow;
            ++nCount;
        }
        const Clock::time_point next = plan.NextAt();
        int nNext = untilMs + 1;
        if (input != inputs.end())
            nNext = input->first;
        if (next != Clock::time_point::max())
            nNext = std::min(nNext,
                             static_cast<int>(std::chrono::duration_cast<milliseconds>(next - zero).count()) + lateMs);
        nNow = std::max(nNext, nNow + 1);
    }
    flush();
    return runs;
}

TEST(FeedPlan, FeedsTheLastCommandForTheHoldThenNeutralAndStopsWithNeutral)
{
    struct Case
    {
        const char* what;
        Inputs inputs;
        int nUntilMs;
        std::vector<std::string> frames;
    } const cases[] = {
        {"a command, then neutral at the end of its hold",
         {{0, "start"}, {10, "command 3"}},
         300,
         {"0-0x1 neutral", "10-150x8 command 3", "160-300x8 neutral"}},
        {"the same command each tick lengthens the hold with no frame of its own",
         {{0, "start"}, {10, "command 3"}, {110, "command 3"}, {210, "command 3"}},
         400,
         {"0-0x1 neutral", "10-350x18 command 3", "360-400x3 neutral"}},
        {"a new command goes out at once",
         {{0, "start"}, {10, "command 3"}, {25, "command 5"}},
         200,
         {"0-0x1 neutral", "10-10x1 command 3", "25-165x8 command 5", "175-195x2 neutral"}},
        {"a boost setting alone never keeps a movement alive",
         {{0, "start"}, {10, "command 3"}, {100, "boost 1"}, {150, "boost 0"}},
         200,
         {"0-0x1 neutral", "10-90x5 command 3", "100-100x1 boost 1", "110-130x2 command 3", "150-150x1 boost 0",
          "150-150x1 command 3", "160-200x3 neutral"}},
        {"a boost the unit has sends nothing, until a neutral frame has turned it off",
         {{0, "start"},
          {10, "boost 1"},
          {10, "command 3"},
          {110, "boost 1"},
          {110, "command 3"},
          {400, "boost 1"},
          {400, "command 3"}},
         420,
         {"0-0x1 neutral", "10-10x1 boost 1", "10-250x13 command 3", "260-380x7 neutral", "400-400x1 boost 1",
          "400-420x2 command 3"}},
        {"stopping sends neutral once, then nothing, whatever comes",
         {{0, "start"}, {10, "command 3"}, {50, "stop"}, {60, "command 4"}, {70, "boost 1"}},
         200,
         {"0-0x1 neutral", "10-30x2 command 3", "50-50x1 neutral"}},
        {"nothing before the start", {{0, "command 3"}, {40, "start"}}, 200, {"40-200x9 neutral"}},
    };
    for (const Case& c : cases)
    {
        bool bGap = false;
        EXPECT_EQ(c.frames, Feed(c.inputs, c.nUntilMs, bGap)) << c.what;
        EXPECT_FALSE(bGap) << c.what << ": a gap longer than a period";
    }
}

TEST(FeedPlan, AStopWithATailFeedsNeutralForItThenNothing)
{
    bool bGap = false;
    EXPECT_EQ((std::vector<std::string>{"0-0x1 neutral", "10-30x2 command 3", "50-130x5 neutral"}),
              Feed({{0, "start"}, {10, "command 3"}, {50, "stop"}, {60, "command 4"}}, 300, bGap, 100));
    EXPECT_FALSE(bGap);
}

TEST(FeedPlan, KeepsItsRateWhenTheThreadWakesLate)
{
    bool bGap = false;
    EXPECT_EQ(std::vector<std::string>{"0-982x50 neutral"}, Feed({{0, "start"}}, 999, bGap, 0, 2));
}

// Keeps each frame and when it came; holds the first write until Release, so that frames pile up
// behind it, and fails every write once told to; counts the tries to recover, which succeed once
// the writes do again.
class CHeldSink : public CFrameSink
{
public:
    bool WriteFrame(FrameKind kind, std::uint8_t value) override
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_frames.push_back(Name(kind, value));
        m_times.push_back(Clock::now());
        m_changed.notify_all();
        m_changed.wait(guard, [this] { return m_bReleased; });
        return !m_bFails;
    }

    bool Recover(bool /*bFirst*/) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_nTries;
        return !m_bFails;
    }

    int Tries()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_nTries;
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

    std::vector<Clock::time_point> Times()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_times;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_frames;
    std::vector<Clock::time_point> m_times;
    bool m_bReleased = false;
    bool m_bFails = false;
    int m_nTries = 0;
};

TEST(FrameWriter, TheNewestCommandAndBoostWaitBoostFirst)
{
    CHeldSink sink;
    CFrameWriter writer(sink, TIMING);
    writer.Start();
    ASSERT_EQ(1u, sink.Frames(1).size());
    EXPECT_TRUE(writer.Command(2));
    EXPECT_TRUE(writer.Command(3));
    EXPECT_TRUE(writer.Boost(true));
    sink.Release();
    const std::vector<std::string> frames = sink.Frames(3);
    EXPECT_EQ((std::vector<std::string>{"neutral", "boost 1", "command 3"}),
              std::vector<std::string>(frames.begin(), frames.begin() + 3));
}

TEST(FrameWriter, NeutralEndsTheFeedAndWaitsForItToGoOut)
{
    CHeldSink sink;
    CFrameWriter writer(sink, TIMING);
    writer.Start();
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
    EXPECT_EQ((std::vector<std::string>{"neutral", "neutral"}), frames) << "neutral had gone out on return";
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(frames, sink.Frames(0)) << "nothing after the close's neutral";
}

TEST(FrameWriter, FeedsAtItsRateOnTheSystemsClock)
{
    CHeldSink sink;
    sink.Release();
    CFrameWriter writer(sink, TIMING);
    writer.Start();
    writer.Command(3);
    std::this_thread::sleep_for(milliseconds(600));
    writer.Neutral(2000);
    const std::vector<Clock::time_point> times = sink.Times();
    ASSERT_GE(times.size(), 20u);
    std::vector<long long> gaps;
    for (std::size_t i = 1; i + 1 < times.size(); ++i)
        gaps.push_back(std::chrono::duration_cast<milliseconds>(times[i] - times[i - 1]).count());
    std::sort(gaps.begin(), gaps.end());
    // One late wake on a busy machine is no fault; a coarse timer makes most of them late.
    EXPECT_LE(gaps[gaps.size() * 9 / 10], 25) << "90% of the frames within 25 ms of the one before";
}

// Waits up to a second for the writer to take commands again, or to refuse them.
bool Takes(CFrameWriter& writer, bool bTakes)
{
    for (int nTry = 0; nTry < 100 && writer.Command(6) != bTakes; ++nTry)
        std::this_thread::sleep_for(milliseconds(10));
    return writer.Command(6) == bTakes;
}

TEST(FrameWriter, AFailedWriteLosesTheUnitTriedAgainWhileOpenUntilReset)
{
    CHeldSink sink;
    CFrameWriter writer(sink, TIMING);
    sink.Release(true);
    writer.Start();
    sink.Frames(1);
    ASSERT_TRUE(Takes(writer, false)) << "lost";
    std::this_thread::sleep_for(milliseconds(600));
    const int nTries = sink.Tries();
    EXPECT_GE(nTries, 2) << "tried again while open";
    EXPECT_LE(nTries, 4) << "not more than every 250 ms";
    writer.Neutral(2000);
    std::this_thread::sleep_for(milliseconds(600));
    EXPECT_LE(sink.Tries(), nTries + 1) << "closed, it is left for the next open";
    EXPECT_TRUE(writer.Reset()) << "it was lost";
    EXPECT_FALSE(writer.Reset());
    EXPECT_TRUE(writer.Command(7));
}

TEST(FrameWriter, ALostUnitThatComesBackIsFedAgainFromNeutral)
{
    CHeldSink sink;
    CFrameWriter writer(sink, TIMING);
    sink.Release(true);
    writer.Start();
    ASSERT_TRUE(Takes(writer, false)) << "lost";
    const std::size_t nBefore = sink.Frames(0).size();
    sink.Release(false);
    ASSERT_TRUE(Takes(writer, true)) << "back within a second";
    const std::vector<std::string> frames = sink.Frames(nBefore + 2);
    ASSERT_GE(frames.size(), nBefore + 2);
    EXPECT_EQ("neutral", frames[nBefore]) << "the feed starts again with neutral";
    EXPECT_EQ("command 6", frames[nBefore + 1]);
}

} // namespace
