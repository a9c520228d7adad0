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

// Liberation Sans, built into the program (Arial's metrics, SIL Open Font License), plain or
// bold: the typeface of the interface wherever the system does not supply it (see
// usesBuiltInTypeface). Made once from the embedded font file, without the system's fonts.
juce::Typeface::Ptr builtInTypeface(bool bold);

// True where the interface is drawn with the built-in typeface: on every system but Windows, which
// has Arial, unless the interface is Chinese ("DengXian" then comes from the system's fonts).
bool usesBuiltInTypeface();

// Where the built-in typeface is used, keeps the framework from scanning the system's font
// folders: it builds its list of the system's fonts before it loads any font, even one from
// memory, and that scan opens every font file of the system. Call before any text is measured
// or drawn; a JUCE_FONT_PATH of the user's own is left alone.
void useBuiltInFontsOnly();

// The installed family that draws a requested typeface: the family itself
// when it is installed, else a metric-compatible or otherwise fitting
// substitute (Liberation Sans for Arial and Helvetica on Linux), else an
// empty text, meaning the framework's default sans-serif face.
juce::String installedTypefaceFor(const juce::String& requestedFamily);
} // namespace varnel::component
