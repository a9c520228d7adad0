#pragma once
// A caption with an editable text field beside it: the rows of the parameter
// tree's display form.

#include "app/toolkit/Component.h"

namespace varnel::component
{
class LabelAndEdit : public Component
{
public:
    // The text is not shown: the field starts empty.
    LabelAndEdit(const juce::String& captionText, const juce::String& text);

    juce::Label& getCaption() noexcept { return caption; }
    juce::Label& getField() noexcept { return field; }

    // Caption in the left half, field in the right half.
    void resized() override;

private:
    juce::Label caption;
    juce::Label field;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LabelAndEdit)
};
} // namespace varnel::component
