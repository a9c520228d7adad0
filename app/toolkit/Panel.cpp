#include "app/toolkit/Panel.h"

namespace varnel::component
{
namespace
{
constexpr int frameColourId = 0xCCADE;
constexpr int panelColourId = 0xCCAD0;
} // namespace

void paintStandardPanelBackground(juce::Graphics& g, const juce::Component& component, int colourId)
{
    const int width = component.getWidth();
    const int height = component.getHeight();
    const auto frame = component.findColour(frameColourId);

    g.fillAll(frame);
    g.setColour(component.findColour(colourId));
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
        paintStandardPanelBackground(g, *this, panelColourId);
}

void EmptyPanel::paint(juce::Graphics& g)
{
    paintStandardPanelBackground(g, *this, colourId);
}
} // namespace varnel::component
