#pragma once
// Entries of the choice boxes: a device value, its text and an optional icon.

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace varnel::component
{
class MultiRes; // the kit's two-resolution image

struct Option
{
    int id = -1; // the parameter value; -1 marks an entry that is not offered
    juce::String label;
    std::shared_ptr<MultiRes> icon; // empty when the entry has no icon
};

// Options in menu order.
class OptionList : public std::vector<Option>
{
public:
    using std::vector<Option>::vector;

    // The first entry with this id, or null.
    const Option* find(int id) const noexcept;

    // The position of the first entry with this id, or -1.
    int indexOf(int id) const noexcept;
};
} // namespace varnel::component
