#pragma once
// The shared frame of the update windows.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::update
{
// Native title bar without buttons, not resizable, 420 by 190, centred on the
// active top-level window or on the screen; shown.
void placeUpdateWindow(juce::DocumentWindow& window);
} // namespace varnel::update
