#pragma once
// Clicks for the UI tests, delivered at once.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::testing
{
// The framework's click (the one a mouse click or triggerClick leads to), delivered now rather
// than through the message queue, so that a test sees what the click alone sent.
inline void clickNow(juce::Button& button)
{
    constexpr int frameworkClickMessage = 0x2f3f4f99; // juce::Button's own click message id
    static_cast<juce::Component&>(button).handleCommandMessage(frameworkClickMessage);
}
} // namespace varnel::testing
