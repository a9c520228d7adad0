#include "app/toolkit/MultiRes.h"

namespace varnel::component
{
namespace
{
bool hasTransparentCorner(const juce::Image& image)
{
    if (image.getFormat() != juce::Image::ARGB)
        return false;

    const int right = image.getWidth() - 1;
    const int bottom = image.getHeight() - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{right, 0}, std::pair{0, bottom}, std::pair{right, bottom}})
        if (image.getPixelAt(x, y).getAlpha() < 255)
            return true;
    return false;
}
} // namespace

MultiRes::MultiRes(std::initializer_list<juce::Image> list)
{
    int index = 0;
    for (const auto& image : list)
        set(image, index++);
}

void MultiRes::set(const juce::Image& image, int index)
{
    if (index < plainIndex || index > doubleIndex || !image.isValid())
        return;

    if (images.empty())
        images.resize(2);

    if (index == plainIndex)
    {
        width = image.getWidth();
        height = image.getHeight();
    }
    else if (height == 0)
    {
        width = image.getWidth() / 2;
        height = image.getHeight() / 2;
    }

    images[static_cast<std::size_t>(index)] =
        hasTransparentCorner(image) ? image : image.convertedToFormat(juce::Image::RGB);
}

void MultiRes::draw(juce::Graphics& g, float scale, juce::Rectangle<float> area, int placement) const
{
    if (images.empty())
        return;

    const bool useDouble = images[doubleIndex].isValid() && scale >= 1.1f;
    const auto& image = useDouble ? images[doubleIndex] : images[plainIndex];
    const float divisor = useDouble ? 2.0f : 1.0f;

    if (!image.isValid() || g.isClipEmpty())
        return;

    juce::AffineTransform transform;
    if (placement == stretchToFit)
    {
        transform = juce::RectanglePlacement(stretchToFit).getTransformToFit(image.getBounds().toFloat(), area);
    }
    else if (placement == logicalSizeCentred)
    {
        transform = juce::AffineTransform::scale(1.0f / divisor)
                        .translated((area.getWidth() - static_cast<float>(width)) / 2.0f + area.getX(),
                                    (area.getHeight() - static_cast<float>(height)) / 2.0f + area.getY());
    }

    drawInsideClip(g, image, transform);
}

void MultiRes::drawInsideClip(juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform)
{
    // The software renderer's cost follows the area of the image it is given, not the area that
    // is drawn again: a meter's few changed rows would cost the whole background. Only the part
    // of the image under the clip is handed over, with a margin of source pixels so that the
    // resampling at its edges reads the same neighbours as a whole draw.
    constexpr int resamplingMargin = 2;
    const auto clip = g.getClipBounds().toFloat();
    const auto whole = image.getBounds().toFloat().transformedBy(transform);
    if (clip.contains(whole) || transform.isSingularity())
    {
        g.drawImageTransformed(image, transform);
        return;
    }
    const auto part = clip.transformedBy(transform.inverted())
                          .getSmallestIntegerContainer()
                          .expanded(resamplingMargin)
                          .getIntersection(image.getBounds());
    if (part.isEmpty())
        return;
    g.drawImageTransformed(
        image.getClippedImage(part),
        juce::AffineTransform::translation(static_cast<float>(part.getX()), static_cast<float>(part.getY()))
            .followedBy(transform));
}

float physicalPixelScale(juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}
} // namespace varnel::component
