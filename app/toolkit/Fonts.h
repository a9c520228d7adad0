#pragma once
// The fonts of the program's own screens. Every screen makes its fonts
// through these helpers, so the typeface is chosen in one place.

#include <juce_graphics/juce_graphics.h>

namespace varnel::component
{
// "Arial"; "DengXian" while a Chinese translation is installed on a system
// whose language is Chinese. Evaluated anew on every call.
juce::String uiTypefaceName();

// The ui typeface, plain, style "Regular".
juce::Font regularFont(float height);

// The ui typeface, bold.
juce::Font boldFont(float height);

// The ui typeface, 14 high, underlined (links).
juce::Font linkFont();

// The installed family that draws a requested typeface: the family itself
// when it is installed, else a metric-compatible or otherwise fitting
// substitute (Liberation Sans for Arial and Helvetica on Linux), else an
// empty text, meaning the framework's default sans-serif face.
juce::String installedTypefaceFor(const juce::String& requestedFamily);
} // namespace varnel::component
