// Compiled on its own: the framework's X11 declarations come in with its headers only when
// JUCE_GUI_BASICS_INCLUDE_XHEADERS is set for this file (see tests/CMakeLists.txt). GoogleTest
// comes first: X11's macros (None) would break its own declarations.
#include <gtest/gtest.h>

#include "support/TopLevelWindowWatch.h"

#include "support/WindowManager.h"

#include <cstdint>
#include <map>
#include <vector>

namespace varnel::testing
{
namespace
{
// The number the next native window will take, read from one made and dropped at once
// (never shown); 0 without a display.
juce::uint32 readNextPeerNumber()
{
    juce::Component probe;
    probe.setSize(1, 1);
    probe.addToDesktop(0);
    juce::uint32 next = 0;
    if (auto* peer = probe.getPeer())
        next = peer->getUniqueID() + 2;
    probe.removeFromDesktop();
    return next;
}
} // namespace

#if JUCE_LINUX || JUCE_BSD

// A connection of its own to the display, listening to the root window's children: their
// creation, changes of place and size, and mapping. Other test programs may share the display:
// only the watched window's own events are judged.
class TopLevelWindowWatch::DisplayRecord
{
public:
    struct Mapping
    {
        ::Window window;
        juce::Rectangle<int> bounds;
    };

    DisplayRecord()
    {
        if (underWindowManager())
            return;
        auto* x11 = juce::X11Symbols::getInstance();
        display = x11->xOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        x11->xSelectInput(display, x11->xDefaultRootWindow(display), SubstructureNotifyMask);
        x11->xSync(display, False);
    }

    ~DisplayRecord()
    {
        if (display != nullptr)
            juce::X11Symbols::getInstance()->xCloseDisplay(display);
    }

    bool isRecording() const { return display != nullptr; }

    // Everything the display did so far: what the program asked of it is sent first.
    const std::vector<Mapping>& mappings()
    {
        auto* x11 = juce::X11Symbols::getInstance();
        if (auto* programDisplay = juce::XWindowSystem::getInstance()->getDisplay())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            x11->xSync(programDisplay, False);
        }
        x11->xSync(display, False);
        while (x11->xPending(display) > 0)
        {
            XEvent event{};
            x11->xNextEvent(display, &event);
            take(event);
        }
        return mapped;
    }

private:
    void take(const XEvent& event)
    {
        switch (event.type)
        {
            case CreateNotify:
                bounds[event.xcreatewindow.window] = {event.xcreatewindow.x, event.xcreatewindow.y,
                                                      event.xcreatewindow.width, event.xcreatewindow.height};
                break;
            case ConfigureNotify:
                bounds[event.xconfigure.window] = {event.xconfigure.x, event.xconfigure.y, event.xconfigure.width,
                                                   event.xconfigure.height};
                break;
            case MapNotify: mapped.push_back({event.xmap.window, bounds[event.xmap.window]}); break;
            default: break;
        }
    }

    ::Display* display = nullptr;
    std::map<::Window, juce::Rectangle<int>> bounds;
    std::vector<Mapping> mapped;
};

#else

class TopLevelWindowWatch::DisplayRecord
{
public:
    struct Mapping
    {
        std::uintptr_t window;
        juce::Rectangle<int> bounds;
    };
    bool isRecording() const { return false; }
    const std::vector<Mapping>& mappings() { return mapped; }

private:
    std::vector<Mapping> mapped;
};

#endif

TopLevelWindowWatch::TopLevelWindowWatch()
    : nextPeerNumber(readNextPeerNumber()), display(std::make_unique<DisplayRecord>())
{
}

TopLevelWindowWatch::~TopLevelWindowWatch() = default;

::testing::AssertionResult TopLevelWindowWatch::shownOnceAsConfigured(const juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr || nextPeerNumber == 0)
        return ::testing::AssertionFailure() << "the window has no native window";
    if (!window.isVisible())
        return ::testing::AssertionFailure() << "the window is not shown";
    const auto made = peer->getUniqueID() < nextPeerNumber ? 0 : (peer->getUniqueID() - nextPeerNumber) / 2 + 1;
    if (made != 1)
        return ::testing::AssertionFailure() << made << " native windows were made for the window";
    if (!display->isRecording())
        return ::testing::AssertionSuccess();

    const auto own = reinterpret_cast<std::uintptr_t>(peer->getNativeHandle());
    const auto expected = juce::Desktop::getInstance().getDisplays().logicalToPhysical(window.getScreenBounds());
    int ownMappings = 0;
    for (const auto& mapping : display->mappings())
    {
        if (static_cast<std::uintptr_t>(mapping.window) != own)
            continue;
        ++ownMappings;
        if (mapping.bounds != expected)
            return ::testing::AssertionFailure() << "the window was mapped at " << mapping.bounds.toString()
                                                 << ", not at its bounds " << expected.toString();
    }
    if (ownMappings != 1)
        return ::testing::AssertionFailure() << "the window was mapped " << ownMappings << " times";
    return ::testing::AssertionSuccess();
}
} // namespace varnel::testing
