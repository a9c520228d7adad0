#pragma once
// Layout helpers of the kit's widgets.

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
// The largest rectangle inside r whose edges lie on device pixels at the
// physical pixel scale s.
juce::Rectangle<float> snapToPhysicalPixels(juce::Rectangle<float> r, float s);

// Places the label at the area's top left, as wide as the area and as high
// as its borders plus its font height rounded up.
void fitLabelHeight(juce::Label& label, juce::Rectangle<int> area);
} // namespace varnel::component
