#pragma once
// Conversion of version-1 preset files, whose flat keys ("input1", "volume",
// "compressor.threshold", "equalizer.ch1Freq", ...) predate the parameter
// tree, into the current layout of tree identifiers and nested groups. The
// conversion only reads the old object and builds a new one; files on disk
// are never rewritten.

#include "model/PropertyPath.h"

#include <juce_core/juce_core.h>

#include <map>

namespace varnel::component
{
// Version-1 key -> path of tree identifiers below the level where the key
// stood. Built on first use, sorted by key text (letter case significant).
const std::map<juce::String, ref::PropertyPath>& legacyPresetKeys();

// The converted copy of a version-1 preset object (top level). In an
// editor's store (path ending in the editor's group, e.g. .../Compressor)
// keys of that group land at the level where they stood; in the header's
// store (empty path) they keep their group.
juce::DynamicObject::Ptr convertLegacyPreset(juce::DynamicObject::Ptr oldObject, const ref::PropertyPath& storePath);

// Converts the members of one level of source into target, descending into
// object values. scopeName is the store's group name, or empty.
void convertLegacyProperties(juce::DynamicObject& source, juce::DynamicObject& target,
                             const juce::Identifier& scopeName);

// Stores value under the nested names (at least one), creating the missing
// objects on the way. A member on the way that holds no object is replaced
// by a new object in its place.
void setAtPath(juce::DynamicObject& object, const std::vector<juce::Identifier>& names, const juce::var& value);

// The object held under name; a new empty one stored under name when the
// name is absent or holds something else.
juce::DynamicObject& getOrCreateChildObject(juce::DynamicObject& object, const juce::Identifier& name);
} // namespace varnel::component
