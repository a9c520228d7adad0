/*
 * Standard panel painting: the whole area takes the frame colour, a body inset by one pixel takes
 * the given colour, then the outline is drawn again. Panel prefers its image and falls back to
 * this background only when opaque; EmptyPanel always paints it in the filler colour.
 */
#include "app/toolkit/Panel.h"

namespace varnel::component
{
void paintStandardPanelBackground(juce::Graphics& g, const juce::Component& component, palette::ColourId colourId)
{
    const int width = component.getWidth();
    const int height = component.getHeight();
    const auto frame = component.findColour(palette::panelFrame);

    g.fillAll(frame);
    g.setColour(component.findColour(colourId));
    // Clamped so a component under 2 pixels wide or high shows only the frame colour.
    g.fillRect(1, 1, juce::jmax(width - 2, 0), juce::jmax(height - 2, 0));
    g.setColour(frame);
    g.drawRect(0, 0, width, height, 1);
}

Panel::Panel(MultiRes image, bool opaque)
    : Picture(std::move(image), opaque, MultiRes::stretchToFit), opaqueBackground(opaque)
{
}

void Panel::paint(juce::Graphics& g)
{
    if (!getImage().isEmpty())
        Picture::paint(g);
    else if (opaqueBackground)
        paintStandardPanelBackground(g, *this, palette::panelBackground);
}

void EmptyPanel::paint(juce::Graphics& g)
{
    paintStandardPanelBackground(g, *this, colourId);
}
} // namespace varnel::component
