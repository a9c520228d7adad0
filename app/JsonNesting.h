#pragma once
// The framework's JSON reader descends once per level of nesting: a deeply
// nested text from outside (a preset file, an update server's answer) would
// exhaust the stack. Such text is measured first and refused.

#include <juce_core/juce_core.h>

#include <optional>

namespace varnel
{
// The deepest nesting of objects and arrays in a JSON text, outside strings.
int jsonNestingDepth(const juce::String& text);

// The parsed text when it nests at most maximumNesting levels deep, holds no integer too long
// for the framework's parser and parses; none otherwise.
std::optional<juce::var> parseJsonWithinNesting(const juce::String& text, int maximumNesting);
} // namespace varnel
