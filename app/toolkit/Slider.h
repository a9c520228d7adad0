#pragma once
// The kit's slider base: a juce::Slider that shows the bound leaf's value,
// laid out by the look-and-feel without a text box.

#include "app/toolkit/LookAndFeelHooks.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
// The slider keeps a value of its own: a leaf value outside the slider's
// range is shown clamped but never written back. Only a change with a
// notification (the user's drag, wheel or keys, or an owner's deliberate
// setValue with a notification) writes the leaf.
class Slider : public juce::Slider, public ref::ListeningPropertyBinder, public OwnTrackSlider
{
public:
    explicit Slider(ref::PropertyPathList paths);

    // Index 0: the leaf whose value the slider shows and writes.
    void bind(ref::PropertyInterface* property, std::size_t index) override;

    // The area of the track within the local bounds; all of it here.
    juce::Rectangle<int> adjustTrackBounds(juce::Rectangle<int> localBounds) const override;

    // The framework slider's change callback: writes the value into the leaf.
    void valueChanged() override;

protected:
    // A change of a bound leaf is shown, then handled as its refresh.
    void valueChanged(juce::Value& value) override;

private:
    void showLeafValue();

    juce::Value leafValue; // refers to the leaf's value once bound
    bool leafBound = false;
};
} // namespace varnel::component
