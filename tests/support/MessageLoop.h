#pragma once
// Running the message loop of a GUI test for a while or until something holds.

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace varnel::testing
{
// Runs the message loop until the condition holds or the time is up.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
    return true;
}

// Runs the message loop for the given time, then delivers every message posted before that
// time was up. The loop alone returns once the time is up, even when a message arrived during
// its last idle pause (another thread's, or a timer's): it stays queued. The queue is first in,
// first out, so once a marker posted now is delivered, so is everything posted before it.
inline void pumpFor(int ms)
{
    auto* messageManager = juce::MessageManager::getInstance();
    messageManager->runDispatchLoopUntil(ms);
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    while (!*delivered && messageManager->runDispatchLoopUntil(1))
    {
    }
}
} // namespace varnel::testing
