/*
 * Holds an image, tooltip key and placement. paint gives drawPart the whole local bounds as both
 * area and part, at the context's physical scale, and relies on being the first drawing in a
 * paint. placeCentred sizes the component to the image's logical size.
 */
#include "app/toolkit/Picture.h"

namespace varnel::component
{
// Delegates with noTooltip, so hovering shows nothing.
Picture::Picture(MultiRes imageToShow, bool opaque, int placementToUse)
    : Picture(tooltips::noTooltip, std::move(imageToShow), opaque, placementToUse)
{
}

Picture::Picture(tooltips::TooltipKey key, MultiRes imageToShow, bool opaque, int placementToUse)
    : tooltipKey(key), image(std::move(imageToShow)), placement(placementToUse)
{
    setOpaque(opaque);
}

void Picture::mouseEnter(const juce::MouseEvent&)
{
    tooltips::showTooltip(this, tooltipKey);
}

void Picture::mouseExit(const juce::MouseEvent&)
{
    tooltips::clearTooltip(this, tooltipKey);
}

void Picture::paint(juce::Graphics& g)
{
    if (image.isEmpty())
        return;
    image.drawPart(g, physicalPixelScale(g), getLocalBounds().toFloat(), placement, getLocalBounds());
}

void Picture::placeCentred(juce::Rectangle<int> area)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    // Integer division truncates: area width 101 and image width 40 give an x offset of 30; a
    // larger image gets a negative offset.
    setBounds((area.getWidth() - w) / 2 + area.getX(), (area.getHeight() - h) / 2 + area.getY(), w, h);
}
} // namespace varnel::component
