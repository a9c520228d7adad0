/*
 * Paints count dots in one colour, centred as a row; the first filled are solid, the rest 1-pixel
 * outlines.
 */
#include "app/toolkit/Dots.h"

namespace varnel::component
{
Dots::Dots(float dotRadius, float dotSpacing) : radius(dotRadius), spacing(dotSpacing) {}

void Dots::setColour(juce::Colour colourToUse)
{
    colour = colourToUse;
    repaint();
}

void Dots::paint(juce::Graphics& g)
{
    const float diameter = 2.0f * radius;
    // Count diameters and count − 1 gaps: radius 3, spacing 4 and count 3 give 26, so a width of
    // 100 starts the row at 37.
    const float total = (diameter + spacing) * static_cast<float>(count) - spacing;
    const float x0 = (static_cast<float>(getWidth()) - total) / 2.0f;
    const float y = (static_cast<float>(getHeight()) - diameter) / 2.0f;

    g.setColour(colour);
    for (int i = 0; i < count; ++i)
    {
        const float x = x0 + static_cast<float>(i) * (diameter + spacing);
        if (i < filled)
            g.fillEllipse(x, y, diameter, diameter);
        else
            g.drawEllipse(x, y, diameter, diameter, 1.0f);
    }
}
} // namespace varnel::component
