#pragma once
// Watching whether the message thread is held: a timer on the message thread that records the
// longest time between two of its calls, and a plain thread of the process that only sleeps and
// wakes. The plain thread's longest pause is what the machine's scheduling alone does to a thread
// here (a loaded machine runs neither thread for a while); the message thread counts as held only
// for a pause beyond that.

#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace varnel::testing
{
class Heartbeat final : private juce::Timer
{
public:
    explicit Heartbeat(int intervalMs = 5) { startTimer(intervalMs); }
    ~Heartbeat() override { stopTimer(); }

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
        if (last != 0)
            longestGap = std::max(longestGap, now - last);
        last = now;
        ++count;
    }

    juce::uint32 last = 0;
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
