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
inline bool waitUntilFramed(juce::Component& window, int timeoutMs = reactionDeadlineMs)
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

// Has the window painted at once, unless a paint of it is still on its way to the display. At a
// window's first paint the framework asks the display once more for the bounds it knows; under
// a window manager those may be out of date by then (a notice of the manager's placement, read
// after the test asked for a move or a size), and the manager grants that request last,
// undoing the test's. A test that moves or resizes a new window paints it first.
inline void paintOnce(juce::Component& window)
{
    window.repaint();
    if (auto* peer = window.getPeer())
        peer->performAnyPendingRepaintsNow();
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
