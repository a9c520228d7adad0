#pragma once

// One (name, adapter) pair of the property list a tree builder hands to a group.

#include "model/Value.h"

#include <memory>

namespace varnel::tree
{

struct PropertyEntry
{
    // Takes the callables of a dev::Value of any instantiation into a new
    // heap adapter of the same instantiation.
    template <typename T, int N>
    PropertyEntry(const juce::Identifier& nameToUse, dev::Value<T, N>&& valueToTake)
        : name(nameToUse), value(std::make_unique<dev::Value<T, N>>(std::move(valueToTake)))
    {
    }

    PropertyEntry(PropertyEntry&&) noexcept = default;
    PropertyEntry& operator=(PropertyEntry&&) noexcept = default;

    // Hands the adapter over; the entry is empty afterwards. Entries arrive
    // in a std::initializer_list, whose elements are const.
    std::unique_ptr<dev::ValueInterface> takeValue() const { return std::move(value); }

    juce::Identifier name;
    mutable std::unique_ptr<dev::ValueInterface> value;
};

} // namespace varnel::tree
