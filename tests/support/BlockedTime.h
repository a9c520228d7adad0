#pragma once
// How long the calling thread has been blocked since the object was made: asleep in the kernel,
// in a sleep, a wait for a lock or another thread, or a read that has to wait. That is the wall
// time less the time the thread ran and the time it was ready to run but waited for a processor,
// both from the kernel's scheduler statistics. A slow or busy machine stretches those two, not the
// blocked time, so a test can check that a step waits for nothing whatever the machine's speed.
// Linux; where the statistics cannot be read, the whole wall time counts as blocked.

#include <algorithm>
#include <chrono>
#include <fstream>

namespace varnel::testing
{
class BlockedTime
{
public:
    BlockedTime() : startedAt(Clock::now()), scheduledAtStart(scheduled()) {}

    std::chrono::milliseconds sinceStart() const
    {
        const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - startedAt);
        const auto blocked = wall - (scheduled() - scheduledAtStart);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::max(blocked, std::chrono::nanoseconds(0)));
    }

private:
    using Clock = std::chrono::steady_clock;

    // The thread's time on a processor plus its time waiting for one, in total.
    static std::chrono::nanoseconds scheduled()
    {
        long long running = 0;
        long long waiting = 0;
        std::ifstream statistics("/proc/thread-self/schedstat");
        if (!(statistics >> running >> waiting))
            return std::chrono::nanoseconds(0);
        return std::chrono::nanoseconds(running + waiting);
    }

    Clock::time_point startedAt;
    std::chrono::nanoseconds scheduledAtStart;
};
} // namespace varnel::testing
