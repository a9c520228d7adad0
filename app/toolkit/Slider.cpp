#include "app/toolkit/Slider.h"

namespace varnel::component
{
Slider::Slider(ref::PropertyPathList paths) : ref::ListeningPropertyBinder(std::move(paths)) {}

void Slider::bind(ref::PropertyInterface* property, std::size_t index)
{
    if (index == 0 && property != nullptr)
        getValueObject().referTo(property->getValue());
    ListeningPropertyBinder::bind(property, index);
}

juce::Rectangle<int> Slider::adjustTrackBounds(juce::Rectangle<int> localBounds) const
{
    return localBounds;
}

void Slider::valueChanged(juce::Value& value)
{
    refresh(value);
}
} // namespace varnel::component
