#pragma once
// Watches what becomes of native windows while a test builds a top-level window, and checks
// that the window went on the desktop once, configured.
//
// A window put on the desktop before its title bar, resizing or constrainer are set is made
// again for each change (the framework gives it a new native window) and brought to the front,
// which shows it: the user sees windows flash by, and tools that look for the program's windows
// find some that are gone a moment later. Two views of that:
//  - the framework's: each native window (a peer) takes the next number of one sequence, two
//    apart, so a number read before the build tells how many were made for the window;
//  - the display's, on a display without a window manager: another client of the display sees
//    each time the window's native window is mapped (shown), and at which bounds. With a window
//    manager, windows are mapped inside its frames and only the first view holds.
// Nothing else may make native windows while the window is built (a test builds nothing else).

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace varnel::testing
{
class TopLevelWindowWatch
{
public:
    TopLevelWindowWatch();
    ~TopLevelWindowWatch();

    // The window is built and shown: one native window was made for it (none before it), and
    // the display saw that window mapped once, at the window's bounds.
    ::testing::AssertionResult shownOnceAsConfigured(const juce::Component& window);

private:
    class DisplayRecord;

    juce::uint32 nextPeerNumber = 0;
    std::unique_ptr<DisplayRecord> display;
};
} // namespace varnel::testing
