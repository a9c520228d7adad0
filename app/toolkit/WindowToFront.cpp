/*
 * Raises a top-level window, toggling always-on-top around the raise except on Linux and BSD.
 */
#include "app/toolkit/WindowToFront.h"

namespace varnel::component
{
void bringWindowToFront(juce::Component& window)
{
#if JUCE_LINUX || JUCE_BSD
    window.toFront(true);
#else
    window.setAlwaysOnTop(true);
    window.toFront(true);
    window.setAlwaysOnTop(false);
#endif
}
} // namespace varnel::component
