#pragma once
// The preset file format: the payload of a group of the parameter tree as a
// JSON object, its text form and the safe replacement of a file on disk.
//
// A payload holds, in the tree's child order, the current value of every
// writable leaf and one object per sub-group, keyed by identifier. Applying
// a payload writes its values back into a group's juce::ValueTree; the leaves
// listening to it pass every real change on to the device.

#include "model/TreeNodes.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace varnel::component
{
// Preset texts larger than this are not read: presets of the whole device
// take a few tens of kilobytes.
inline constexpr juce::int64 maximumPresetFileSize = 1024 * 1024;

// Deeper nesting than this is refused before parsing; presets nest four levels.
inline constexpr int maximumPresetNesting = 64;

// The writable leaves and the sub-groups of group, leaving out every child
// whose identifier is among leaveOut, at every level.
juce::DynamicObject::Ptr collectPayload(tree::Group& group, const std::vector<juce::Identifier>& leaveOut);

// Writes the payload's members into node: objects into the child trees of
// the same name, values into the properties the node has (converted to the
// property's type between numbers and bools, unchanged between equal types).
// Anything else is skipped.
void applyPayload(juce::ValueTree node, juce::DynamicObject& payload);

// Converts value into target's type when both are numbers or bools (doubles
// truncated toward zero, out-of-range numbers limited to the target's range,
// any non-zero number true) and stores it in target. False, target
// unchanged, when the value has no such form (not a number, not finite for
// an integer target).
bool assignKeepingType(juce::var& target, const juce::var& value);

// int, 64-bit int, double or bool.
bool isNumericOrBool(const juce::var& value);

// The object as the framework's JSON writer puts it: two spaces per level,
// CR LF line breaks, no line break at the end.
juce::String toPresetJson(juce::DynamicObject& object);

// Writes the text's UTF-8 bytes as the whole content of file; true when the
// stream reported no error.
bool writeTextToFile(const juce::File& file, const juce::String& text);

// Writes the text into a temporary file beside file and moves it over file
// only when that succeeded; the temporary file never stays behind.
bool replaceFileWithText(const juce::File& file, const juce::String& text);

// The top-level object of the text; null for anything else (malformed text,
// an array, nesting deeper than maximumPresetNesting).
juce::DynamicObject::Ptr parseJsonObject(const juce::String& text);

// A JSON number or bool as int (truncated, limited to the int range), a
// decimal text of up to nine digits as its number; 0 for anything else.
int readInteger(const juce::var& value);
} // namespace varnel::component
