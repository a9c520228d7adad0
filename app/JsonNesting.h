#pragma once
// The framework's JSON reader descends once per level of nesting: a deeply
// nested text from outside (a preset file, an update server's answer) would
// exhaust the stack. Such text is measured first and refused.

#include <juce_core/juce_core.h>

#include <optional>

namespace varnel
{
// The framework's JSON reader looks every member of an object up among those before it, so
// reading takes time growing with the square of their number. Neither presets nor update
// answers hold more than a few dozen.
inline constexpr int maximumJsonMembers = 4096;

// The deepest nesting of objects and arrays in a JSON text, outside strings.
int jsonNestingDepth(const juce::String& text);

// The number of object members (their colons) in a JSON text, outside strings of either quote.
int jsonMemberCount(const juce::String& text);

// The parsed text when it nests at most maximumNesting levels deep, holds at most
// maximumJsonMembers members, no integer too long for the framework's parser and parses; none
// otherwise.
std::optional<juce::var> parseJsonWithinNesting(const juce::String& text, int maximumNesting);
} // namespace varnel
