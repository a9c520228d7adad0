#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace varnel::ref
{

// What a binder sees of a tree leaf: its juce::Value. Writing the value
// notifies every listener at once; a writable leaf passes it on to its device.
struct PropertyInterface
{
    virtual ~PropertyInterface() = default;
    virtual juce::Value& getValue() = 0;
};

} // namespace varnel::ref
