// Waiting for the display to take a window's frames. Under X11 the framework hands a frame to the
// display and draws no further frame into that window until the display has confirmed it: a
// measured frame must start with none unconfirmed.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::benchmarks
{
// Runs the message loop until the display has confirmed every frame drawn into the window (on
// the desktop); false at the deadline. Elsewhere than under X11 it returns true at once.
bool awaitConfirmedFrames(juce::Component& window, int deadlineMs = 20000);
} // namespace varnel::benchmarks
