#pragma once
// Long waits of the device layer (device restarts, download polling) go through a replaceable
// sleep so that tests need not wait.

#include <chrono>
#include <functional>
#include <thread>

namespace VRN
{

using SleepFunction = std::function<void(std::chrono::milliseconds)>;

inline void standardSleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

} // namespace VRN
