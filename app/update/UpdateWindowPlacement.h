#pragma once
// The shared frame of the update windows.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::update
{
// Native title bar without buttons, not resizable, 420 by 190, centred on the
// active top-level window or on the screen; then put on the desktop and shown. The
// window is built off the desktop: on it, a change of title bar or resizing would
// make a new native window and show it.
void placeUpdateWindow(juce::DocumentWindow& window);
} // namespace varnel::update
