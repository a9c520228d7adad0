#pragma once
// Running the message loop of a GUI test until something holds.
//
// A test waits for what the program does, never for a number of milliseconds: on a loaded
// machine any fixed wait is sometimes too short. The deadline is far beyond any reaction, so
// that only a real fault reaches it.

#include "support/ReactionDeadline.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace varnel::testing
{
// Runs the message loop until the condition holds or the deadline is reached; true when the
// condition holds. The condition is looked at every few milliseconds.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = reactionDeadlineMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

// Delivers every message queued so far on the message thread, and the messages that their
// handlers queue in turn, up to the given depth: a value's listeners, a box's change message, a
// posted click or command and what each of them posts. This is the program's whole reaction to
// something a test did on the message thread, so a test may then check that something did NOT
// happen. The queue is first in, first out: once a marker posted now is delivered, so is
// everything posted before it. Timers, other threads and the X server are not covered: wait
// for what they do with pumpUntil. True when every marker arrived before the deadline.
inline bool deliverQueuedMessages(int depth = 8)
{
    auto* messageManager = juce::MessageManager::getInstance();
    for (int round = 0; round < depth; ++round)
    {
        auto delivered = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(reactionDeadlineMs);
        while (!*delivered)
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            messageManager->runDispatchLoopUntil(0);
        }
    }
    return true;
}

// Runs the message loop for the given time, then delivers what was queued by then. Only for a
// test that checks that something does NOT happen within a time the program promises (a
// timer's delay, a time-out): every wait for a reaction is a pumpUntil.
inline void pumpFor(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
    deliverQueuedMessages(1);
}
} // namespace varnel::testing
