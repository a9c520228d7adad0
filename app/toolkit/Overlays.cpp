/*
 * Thin components that paint one palette colour. DarkOverlayWithLabel keeps the text it was built
 * with but puts it into the label's component name, so the label shows nothing until setText. The
 * button overlays fill rounded areas with the 3-pixel corner below; the disabled one also shows
 * and clears its tooltip as the mouse enters and leaves.
 */
#include "app/toolkit/Overlays.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

#include <cmath>

namespace varnel::component
{
namespace
{
constexpr float overlayCorner = 3.0f;
} // namespace

void DarkOverlay::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::darkOverlay));
}

DarkOverlayWithLabel::DarkOverlayWithLabel(const juce::String& textToKeep)
    : text(textToKeep), label(std::make_unique<juce::Label>(textToKeep, juce::String()))
{
    label->setFont(regularFont(15.0f));
    addAndMakeVisible(*label);
}

void DarkOverlayWithLabel::setText(const juce::String& newText)
{
    // Rounded up so the label is never narrower than the measured text; it is 15 high to match the
    // font.
    const int width = static_cast<int>(std::ceil(label->getFont().getStringWidthFloat(newText)));
    label->setText(newText, juce::dontSendNotification);
    // Centres within the overlay's current size and is not redone on resize, so the overlay needs
    // its final bounds before this call.
    label->centreWithSize(width, 15);
}

void DarkOverlayWithLabel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::darkOverlay));
}

ButtonDisabledOverlay::ButtonDisabledOverlay(tooltips::TooltipKey key) : tooltipKey(key) {}

void ButtonDisabledOverlay::paint(juce::Graphics& g)
{
    g.setColour(findColour(palette::disabledButtonOverlay));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), overlayCorner);
}

void ButtonDisabledOverlay::mouseEnter(const juce::MouseEvent&)
{
    tooltips::showTooltip(this, tooltipKey);
}

void ButtonDisabledOverlay::mouseExit(const juce::MouseEvent&)
{
    tooltips::clearTooltip(this, tooltipKey);
}

void ButtonTransparentOverlay::paint(juce::Graphics& g)
{
    g.setColour(findColour(palette::transparent));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), overlayCorner);
}
} // namespace varnel::component
