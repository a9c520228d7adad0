/*
 * Keeps the juce::Slider and the leaf at index 0 in step. Binding refers leafValue to the leaf and
 * shows its value, a leaf change is shown without a notification, and a notified slider change is
 * written back to the leaf.
 */
#include "app/toolkit/Slider.h"

namespace varnel::component
{
Slider::Slider(ref::PropertyPathList paths) : ref::ListeningPropertyBinder(std::move(paths)) {}

void Slider::bind(ref::PropertyInterface* property, std::size_t index)
{
    // Only index 0 is the shown leaf; every index still goes to the base binder.
    if (index == 0 && property != nullptr)
    {
        leafValue.referTo(property->getValue());
        leafBound = true;
        showLeafValue();
    }
    ListeningPropertyBinder::bind(property, index);
}

juce::Rectangle<int> Slider::adjustTrackBounds(juce::Rectangle<int> localBounds) const
{
    return localBounds;
}

void Slider::valueChanged()
{
    if (!leafBound)
        return;
    const double shown = getValue();
    // A notified change that leaves the value where the leaf already has it writes nothing.
    if (static_cast<double>(leafValue.getValue()) != shown)
        leafValue.setValue(shown);
}

void Slider::valueChanged(juce::Value& value)
{
    if (leafBound && leafValue.refersToSameSourceAs(value))
        showLeafValue();
    // refresh runs for every bound value, the leaf included, after the leaf is shown.
    refresh(value);
}

void Slider::showLeafValue()
{
    // Without a notification: what the device holds is shown, not written.
    juce::Slider::setValue(static_cast<double>(leafValue.getValue()), juce::dontSendNotification);
}
} // namespace varnel::component
