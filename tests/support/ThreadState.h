#pragma once
// Waiting on the test's own (message) thread for another thread to get somewhere, without
// running the message loop: for tests that must keep what that thread posts from being
// delivered meanwhile (a worker that handed a job over and now waits for it). Linux only.

#include "support/MessageLoop.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace varnel::testing
{
// The kernel's id of the calling thread.
inline int kernelThreadId()
{
    return static_cast<int>(::syscall(SYS_gettid));
}

// Waits until the condition holds, looking every millisecond; no message is delivered.
inline bool waitWithoutMessages(const std::function<bool()>& condition, int timeoutMs = reactionDeadlineMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// True when the thread of this process is asleep in the kernel (blocked in a wait) or has
// ended; false while it runs or is ready to run.
inline bool isThreadBlocked(int threadId)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(threadId) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto nameEnd = text.rfind(')'); // the name may hold blanks and brackets
    if (nameEnd == std::string::npos || nameEnd + 2 >= text.size())
        return true;
    const char state = text[nameEnd + 2];
    return state == 'S' || state == 'D' || state == 'Z' || state == 'X';
}

// Waits until the thread has started (its id published by itself) and is blocked.
inline bool waitUntilThreadBlocks(const std::atomic<int>& threadId, int timeoutMs = reactionDeadlineMs)
{
    return waitWithoutMessages([&threadId] { return threadId.load() != 0 && isThreadBlocked(threadId.load()); },
                               timeoutMs);
}
} // namespace varnel::testing
