#include "app/toolkit/EmbeddedIcons.h"

#include "app/toolkit/Fonts.h"

#include <functional>

namespace varnel::component::icons
{
namespace
{
// Draws the icon in a unit square (0..1) at both resolutions.
MultiRes drawBoth(int logicalSide, const std::function<void(juce::Graphics&, float side)>& paint)
{
    MultiRes result;
    for (const int factor : {1, 2})
    {
        const int side = logicalSide * factor;
        juce::Image image(juce::Image::ARGB, side, side, true);
        juce::Graphics g(image);
        paint(g, static_cast<float>(side));
        result.set(image, factor - 1);
    }
    return result;
}

// A glyph centred in the icon, in the icon's text colour.
void drawGlyph(juce::Graphics& g, float side, const juce::String& glyph, float top)
{
    g.setColour(juce::Colour(0xFF1F1E1E));
    g.setFont(boldFont(side * 0.75f));
    g.drawText(glyph, juce::Rectangle<float>(0.0f, side * top, side, side * (1.0f - top)),
               juce::Justification::centred, false);
}
} // namespace

MultiRes info()
{
    return drawBoth(16, [](juce::Graphics& g, float side) {
        g.setColour(juce::Colour(0xFF3D8FD6));
        g.fillEllipse(0.0f, 0.0f, side, side);
        drawGlyph(g, side, "i", 0.0f);
    });
}

MultiRes warning()
{
    return drawBoth(16, [](juce::Graphics& g, float side) {
        juce::Path triangle;
        triangle.addTriangle(side * 0.5f, side * 0.04f, side, side * 0.94f, 0.0f, side * 0.94f);
        g.setColour(juce::Colour(0xFFF0A030));
        g.fillPath(triangle);
        drawGlyph(g, side, "!", 0.18f);
    });
}

MultiRes close()
{
    return drawBoth(12, [](juce::Graphics& g, float side) {
        const float inset = side * 0.15f;
        g.setColour(juce::Colour(0xFFC0C0C0));
        g.drawLine(inset, inset, side - inset, side - inset, side * 0.14f);
        g.drawLine(side - inset, inset, inset, side - inset, side * 0.14f);
    });
}
} // namespace varnel::component::icons
