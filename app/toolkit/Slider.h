#pragma once
// The kit's slider base: a juce::Slider whose value is the bound leaf's
// value, laid out by the look-and-feel without a text box.

#include "app/toolkit/LookAndFeelHooks.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
class Slider : public juce::Slider, public ref::ListeningPropertyBinder, public OwnTrackSlider
{
public:
    explicit Slider(ref::PropertyPathList paths);

    // Index 0: the slider's value object refers to the leaf's value.
    void bind(ref::PropertyInterface* property, std::size_t index) override;

    // The area of the track within the local bounds; all of it here.
    juce::Rectangle<int> adjustTrackBounds(juce::Rectangle<int> localBounds) const override;

    using juce::Slider::valueChanged;

protected:
    // A change of a bound leaf is handled as its refresh.
    void valueChanged(juce::Value& value) override;
};
} // namespace varnel::component
