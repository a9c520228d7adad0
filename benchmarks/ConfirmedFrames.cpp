// Compiled on its own: the framework's X11 declarations come in with its headers only when
// JUCE_GUI_BASICS_INCLUDE_XHEADERS is set for this file (see benchmarks/CMakeLists.txt).
#include "benchmarks/ConfirmedFrames.h"

namespace varnel::benchmarks
{
bool awaitConfirmedFrames(juce::Component& window, int deadlineMs)
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return true;
    const auto handle = reinterpret_cast<::Window>(peer->getNativeHandle());
    auto* x11 = juce::XWindowSystem::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(deadlineMs);
    for (;;)
    {
        // Takes the display's confirmations that have come in (the framework does this itself
        // only before the frame of a refresh).
        x11->processPendingPaintsForWindow(handle);
        if (x11->getNumPaintsPendingForWindow(handle) == 0)
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
#else
    (void)window;
    (void)deadlineMs;
    return true;
#endif
}
} // namespace varnel::benchmarks
