#include "app/toolkit/LayoutHelpers.h"

#include <cmath>

namespace varnel::component
{
juce::Rectangle<float> snapToPhysicalPixels(juce::Rectangle<float> r, float s)
{
    const float left = std::ceil(r.getX() * s) / s;
    const float top = std::ceil(r.getY() * s) / s;
    const float right = std::floor(r.getRight() * s) / s;
    const float bottom = std::floor(r.getBottom() * s) / s;
    // A rectangle narrower than one device pixel has no such rectangle: it
    // becomes empty rather than negative (which would mirror a stretched image).
    return {left, top, juce::jmax(right - left, 0.0f), juce::jmax(bottom - top, 0.0f)};
}

void fitLabelHeight(juce::Label& label, juce::Rectangle<int> area)
{
    const auto border = label.getBorderSize();
    const int fontHeight = static_cast<int>(std::ceil(label.getFont().getHeight()));
    label.setBounds(area.getX(), area.getY(), area.getWidth(), border.getTop() + border.getBottom() + fontHeight);
}
} // namespace varnel::component
