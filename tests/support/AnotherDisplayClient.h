#pragma once
// Another program on the same display, as a window manager is one: it changes this program's
// windows through a connection of its own. Each call returns once the display has carried the
// request out (with a window manager running, the manager answers it in its own time).

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::testing
{
// Asks for the peer's native window to take that size; false when there is no display.
bool resizeFromAnotherClient(juce::ComponentPeer& peer, int width, int height);
} // namespace varnel::testing
