#pragma once
// What the settings store checks in a settings file's text before the
// framework's XML reader and properties loader see it, and what it salvages
// from a file they cannot read.

#include <juce_core/juce_core.h>

namespace varnel::settings_text
{
// More entries than the program ever writes: a file holding more is not one
// of ours (the framework's loader takes time growing with the square of the
// count).
inline constexpr int mostEntries = 4096;

// Deeper than a settings file ever nests: the framework's XML reader recurses
// once per level and would run out of stack.
inline constexpr int deepestNesting = 32;

// True when the framework's properties loader can read the text without
// hanging or crashing: no processing instruction below the declaration, no
// reference but the well-formed ones the framework writes, no nesting deeper than deepestNesting, at
// most mostEntries entries, and no entry whose elements the loader cannot
// turn back into text.
bool isSafeToLoad(const juce::String& text);

// The complete <VALUE .../> entries of a text that does not load as a whole
// (typically a file cut off while being written), at most mostEntries of
// them; entries that are not safe to read are left out. Takes time in
// proportion to the text's length.
juce::StringPairArray salvageEntries(const juce::String& text);
} // namespace varnel::settings_text
