#pragma once
// Brings a top-level window before every other program's windows, with keyboard focus.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
// Sets the window always on top, brings it to the front and clears always on top again, so
// that the system lets it come before the active program's windows. An X11 window cannot
// change that in place (the framework would make a new native window for each change, and a
// window manager place it anew): there the window is only brought to the front.
void bringWindowToFront(juce::Component& window);
} // namespace varnel::component
