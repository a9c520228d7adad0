#pragma once
// The standard panel: its background image, or a one-pixel frame around a
// body of the panel colour.

#include "app/toolkit/Palette.h"
#include "app/toolkit/Picture.h"

namespace varnel::component
{
// Fills the component with a body of the colour id inside a one-pixel
// frame of palette::panelFrame.
void paintStandardPanelBackground(juce::Graphics& g, const juce::Component& component, palette::ColourId colourId);

class Panel : public Picture
{
public:
    // The image is stretched over the panel; without one, the opaque
    // background flag decides between the standard background and nothing.
    Panel(MultiRes image, bool opaqueBackground);

    void paint(juce::Graphics& g) override;

private:
    bool opaqueBackground;
};

// A filler panel in palette::fillerPanelBackground.
class EmptyPanel : public Component
{
public:
    EmptyPanel() = default;
    void paint(juce::Graphics& g) override;

private:
    palette::ColourId colourId = palette::fillerPanelBackground;
};
} // namespace varnel::component
