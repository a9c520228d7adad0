/*
 * Fills a 1.5 pixel bar of the panel frame colour centred across the component, running its full
 * height when vertical or its full width otherwise.
 */
#include "app/toolkit/SeparatorLine.h"

#include "app/toolkit/Palette.h"

namespace varnel::component
{
namespace
{
constexpr float thickness = 1.5f;
}

SeparatorLine::SeparatorLine(bool isVertical) : vertical(isVertical) {}

void SeparatorLine::paint(juce::Graphics& g)
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    g.setColour(findColour(palette::panelFrame));
    // A width of 10 puts a vertical bar from x 4.25 to 5.75.
    if (vertical)
        g.fillRect(juce::Rectangle<float>((width - thickness) / 2.0f, 0.0f, thickness, height));
    else
        g.fillRect(juce::Rectangle<float>(0.0f, (height - thickness) / 2.0f, width, thickness));
}
} // namespace varnel::component
