// Compiled on its own: the framework's X11 declarations come in with its headers only when
// JUCE_GUI_BASICS_INCLUDE_XHEADERS is set for this file (see app/CMakeLists.txt).
#include "app/shell/QueuedEventWake.h"

namespace varnel
{
#if JUCE_LINUX || JUCE_BSD

QueuedEventWake::QueuedEventWake(juce::Component& owner) : window(owner)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return; // no display: no events
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        wakeType = juce::X11Symbols::getInstance()->xInternAtom(display, "VARNEL_EVENT_WAKE", False);
    }
}

void QueuedEventWake::wakeIfEventsWait()
{
    auto* peer = window.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (peer == nullptr || display == nullptr || wakeType == 0)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (x11->xEventsQueued(display, QueuedAlready) == 0)
        return;

    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = reinterpret_cast<::Window>(peer->getNativeHandle());
    wake.xclient.message_type = wakeType;
    wake.xclient.format = 32;
    // No event mask: the display sends it to the window's own client, that is back to us.
    x11->xSendEvent(display, wake.xclient.window, False, NoEventMask, &wake);
    x11->xFlush(display);
}

#else

QueuedEventWake::QueuedEventWake(juce::Component& owner) : window(owner) {}
void QueuedEventWake::wakeIfEventsWait() {}

#endif
} // namespace varnel
