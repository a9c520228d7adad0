#include "app/toolkit/Overlays.h"

#include "app/toolkit/Fonts.h"

#include <cmath>

namespace varnel::component
{
namespace
{
constexpr int darkColourId = 0xCCAF5;
constexpr float overlayCorner = 3.0f;
} // namespace

void DarkOverlay::paint(juce::Graphics& g)
{
    g.fillAll(findColour(darkColourId));
}

DarkOverlayWithLabel::DarkOverlayWithLabel(const juce::String& textToKeep)
    : text(textToKeep), label(std::make_unique<juce::Label>(textToKeep, juce::String()))
{
    label->setFont(regularFont(15.0f));
    addAndMakeVisible(*label);
}

void DarkOverlayWithLabel::setText(const juce::String& newText)
{
    const int width = static_cast<int>(std::ceil(label->getFont().getStringWidthFloat(newText)));
    label->setText(newText, juce::dontSendNotification);
    label->centreWithSize(width, 15);
}

void DarkOverlayWithLabel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(darkColourId));
}

ButtonDisabledOverlay::ButtonDisabledOverlay(tooltips::TooltipKey key) : tooltipKey(key) {}

void ButtonDisabledOverlay::paint(juce::Graphics& g)
{
    g.setColour(findColour(0xCCAF7));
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
    g.setColour(findColour(0xCCACE));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), overlayCorner);
}
} // namespace varnel::component
