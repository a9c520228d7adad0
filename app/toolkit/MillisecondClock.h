#pragma once
// The time source of the countdown widgets: the framework's millisecond
// counter (timeGetTime on Windows, guarded against running backwards).
// Tests pass their own.

#include <juce_core/juce_core.h>

#include <functional>

namespace varnel::component
{
using MillisecondClock = std::function<juce::uint32()>;

inline MillisecondClock systemMillisecondClock()
{
    return [] { return juce::Time::getMillisecondCounter(); };
}

// Seconds between two counter readings; the unsigned difference survives the
// counter's wrap-around.
inline float elapsedSeconds(juce::uint32 start, juce::uint32 now) noexcept
{
    return static_cast<float>(now - start) / 1000.0f;
}
} // namespace varnel::component
