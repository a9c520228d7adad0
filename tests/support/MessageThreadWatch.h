#pragma once
// Watching whether the message thread is held: a timer on the message thread that records the
// longest time between two of its calls, less the time the message thread spent ready to run but
// waiting for a processor (on Linux; elsewhere nothing is taken off), and a plain thread of the
// process that only sleeps and wakes. What remains of a gap is time the message thread was busy or
// blocked, which a wait on it is; a busy machine only stretches it by the waits for a processor.
// The plain thread's longest pause is what scheduling does to a thread that only sleeps and wakes
// (the framework's timer thread, which calls the heartbeat, is one); the message thread counts as
// held only for a gap beyond that.

#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace varnel::testing
{
class Heartbeat final : private juce::Timer
{
public:
    explicit Heartbeat(int intervalMs = 5) { startTimer(intervalMs); }
    ~Heartbeat() override { stopTimer(); }

    // The longest gap less the time the message thread waited for a processor in it.
    juce::uint32 longestGapMs() const { return longestGap; }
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
        const auto now = juce::Time::getMillisecondCounter();
        const auto waited = runQueueWaitMs();
        if (last != 0)
        {
            const auto gap = now - last;
            const auto waitedInGap = waited - lastWaited;
            longestGap = std::max(longestGap, gap > waitedInGap ? gap - waitedInGap : 0u);
        }
        last = now;
        lastWaited = waited;
        ++count;
    }

    // The calling thread's total time ready to run but not running, from the kernel's scheduler
    // statistics; 0 where they cannot be read.
    static juce::uint32 runQueueWaitMs()
    {
#if defined(__linux__)
        if (auto* file = std::fopen("/proc/thread-self/schedstat", "r"))
        {
            unsigned long long running = 0, waiting = 0;
            const bool read = std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
            std::fclose(file);
            if (read)
                return static_cast<juce::uint32>(waiting / 1000000ull);
        }
#endif
        return 0;
    }

    juce::uint32 last = 0;
    juce::uint32 lastWaited = 0;
    juce::uint32 longestGap = 0;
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
} // namespace varnel::testing
