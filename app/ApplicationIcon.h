#pragma once
// The program's icon (tray icon, update windows' logo), 255 by 255 pixels.

#include <juce_graphics/juce_graphics.h>

namespace varnel
{
// The embedded icon image, decoded once and kept in the framework's image cache.
juce::Image applicationIcon();
} // namespace varnel
