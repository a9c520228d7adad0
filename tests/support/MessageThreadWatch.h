#pragma once
// Watching whether the message thread waits. A timer on the message thread is called every few
// milliseconds; between two of its calls the message thread's time splits three ways: time on a
// processor (its own work, however long a slow or busy machine makes it), time ready to run but
// waiting for a processor (the machine's load), and the rest, time it was blocked: asleep, in a
// lock, in a system call that waits (a network or device read), or idle in the message loop until
// the next call fell due. Only the blocked part of a gap counts: a wait on the message thread
// shows as blocked time as long as the wait; work never does, since how long work takes is a
// benchmark's business, not a test's.
//
// (support/BlockedTime.h reads the figures from the kernel.)
//
// Beside the heartbeat, a plain thread of the process that only sleeps and wakes: its longest
// pause is what scheduling alone does to such a thread (the framework's timer thread, which posts
// the heartbeat's calls, is one; while it waits for a processor the idle message thread is blocked
// waiting for it), so the message thread counts as held only for blocked time beyond that.

#include "support/BlockedTime.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace varnel::testing
{
class Heartbeat final : private juce::Timer
{
public:
    explicit Heartbeat(int intervalMs = 5) { startTimer(intervalMs); }
    ~Heartbeat() override { stopTimer(); }

    // The most time the message thread spent blocked within one gap between two calls.
    juce::uint32 longestBlockedMs() const { return static_cast<juce::uint32>(longestBlocked / 1000000u); }
    // The longest gap itself, work and waits for a processor included (for the log only).
    juce::uint32 longestGapMs() const { return static_cast<juce::uint32>(longestGap / 1000000u); }
    int beats() const { return count; }

    // Waits for one more beat, so that a gap that lasts until now is measured too.
    bool awaitNextBeat()
    {
        const int before = count;
        return pumpUntil([&] { return count > before; });
    }

private:
    void timerCallback() override
    {
        const auto now = nowNs();
        const auto times = ThreadTimes::ofThisThread();
        if (count > 0)
        {
            const auto gap = now - last;
            const auto accounted = times.scheduledNs() - lastTimes.scheduledNs();
            longestGap = std::max(longestGap, gap);
            longestBlocked = std::max(longestBlocked, gap > accounted ? gap - accounted : 0u);
        }
        last = now;
        lastTimes = times;
        ++count;
    }

    static std::uint64_t nowNs()
    {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }

    std::uint64_t last = 0;
    ThreadTimes lastTimes;
    std::uint64_t longestGap = 0;
    std::uint64_t longestBlocked = 0;
    int count = 0;
};

class SchedulingProbe
{
public:
    SchedulingProbe()
        : thread([this] {
              auto last = std::chrono::steady_clock::now();
              while (!stop.load())
              {
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  const auto now = std::chrono::steady_clock::now();
                  const auto gap =
                      static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
                  longestGap.store(std::max(longestGap.load(), gap));
                  last = now;
              }
          })
    {
    }
    ~SchedulingProbe()
    {
        stop = true;
        thread.join();
    }
    SchedulingProbe(const SchedulingProbe&) = delete;
    SchedulingProbe& operator=(const SchedulingProbe&) = delete;

    juce::uint32 longestGapMs() const { return longestGap.load(); }

private:
    std::atomic<bool> stop{false};
    std::atomic<unsigned> longestGap{0};
    std::thread thread;
};

// Whether the message thread was held in the watched stretch: blocked longer, within one gap,
// than the allowed time beyond what scheduling alone did to a plain thread.
inline ::testing::AssertionResult messageThreadNotHeld(const Heartbeat& heartbeat, const SchedulingProbe& probe,
                                                       juce::uint32 allowedBlockedMs)
{
    const auto limit = allowedBlockedMs + probe.longestGapMs();
    const auto blocked = heartbeat.longestBlockedMs();
    auto result = blocked < limit ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    return result << "blocked " << blocked << " ms within one gap (limit " << limit << " ms: " << allowedBlockedMs
                  << " + a plain thread's longest pause " << probe.longestGapMs() << "); longest gap "
                  << heartbeat.longestGapMs() << " ms";
}
} // namespace varnel::testing
