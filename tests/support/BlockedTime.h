#pragma once
// How long a thread was blocked: asleep, in a wait for a lock or another thread, or in a system
// call that has to wait (a read). That is the wall time less the time the thread ran and the time
// it was ready to run but waited for a processor. A slow or busy machine stretches those two, not
// the blocked time, so a test can check that a step waits for nothing whatever the machine's
// speed: how long its work takes is a benchmark's business.
//
// The kernel keeps both figures for a thread: its processor time, and (on Linux) its time waiting
// for a processor in /proc/thread-self/schedstat. Where the second cannot be read (Windows), the
// blocked time includes it.

#include <chrono>
#include <cstdint>
#include <cstdio>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <time.h>
#endif

namespace varnel::testing
{
// The calling thread's processor time and its time ready to run but waiting for a processor, in
// nanoseconds since it started; what cannot be read is 0.
struct ThreadTimes
{
    std::uint64_t onProcessorNs = 0;
    std::uint64_t waitingForProcessorNs = 0;

    std::uint64_t scheduledNs() const { return onProcessorNs + waitingForProcessorNs; }

    static ThreadTimes ofThisThread()
    {
        ThreadTimes times;
#if defined(_WIN32)
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        {
            const auto ticks = [](const FILETIME& t) {
                return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
            };
            times.onProcessorNs = (ticks(kernel) + ticks(user)) * 100u; // 100 ns ticks
        }
#else
        timespec cpu{};
        if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0)
            times.onProcessorNs =
                static_cast<std::uint64_t>(cpu.tv_sec) * 1000000000u + static_cast<std::uint64_t>(cpu.tv_nsec);
#if defined(__linux__)
        if (auto* file = std::fopen("/proc/thread-self/schedstat", "r"))
        {
            unsigned long long running = 0, waiting = 0;
            if (std::fscanf(file, "%llu %llu", &running, &waiting) == 2)
                times.waitingForProcessorNs = waiting;
            std::fclose(file);
        }
#endif
#endif
        return times;
    }
};

// The calling thread's blocked time since the object was made (on that thread).
class BlockedTime
{
public:
    BlockedTime() : startedAt(Clock::now()), timesAtStart(ThreadTimes::ofThisThread()) {}

    std::chrono::milliseconds sinceStart() const
    {
        const auto wall = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - startedAt).count());
        const auto scheduled = ThreadTimes::ofThisThread().scheduledNs() - timesAtStart.scheduledNs();
        return std::chrono::milliseconds((wall > scheduled ? wall - scheduled : 0u) / 1000000u);
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point startedAt;
    ThreadTimes timesAtStart;
};
} // namespace varnel::testing
