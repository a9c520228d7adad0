#pragma once
// Tests of windows that also run under a window manager (the window-manager check starts one
// on the virtual display and sets VARNEL_TEST_WINDOW_MANAGER): there, windows are framed,
// placed and resized by the manager in its own time.

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::testing
{
inline bool underWindowManager()
{
    return juce::SystemStats::getEnvironmentVariable("VARNEL_TEST_WINDOW_MANAGER", {}).isNotEmpty();
}

// The window manager has framed the window (at once without a window manager).
inline bool waitUntilFramed(juce::Component& window, int timeoutMs = 10000)
{
    if (!underWindowManager())
        return true;
    return pumpUntil(
        [&window] {
            auto* peer = window.getPeer();
            const auto frame =
                peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize{};
            return frame && (*frame).getTopAndBottom() > 0;
        },
        timeoutMs);
}

// The window's frame as the system reports it; none without a window manager.
inline juce::BorderSize<int> frameOf(const juce::Component& window)
{
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return {};
}
} // namespace varnel::testing
