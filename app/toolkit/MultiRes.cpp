#include "app/toolkit/MultiRes.h"

#include <cmath>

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

const juce::Image& MultiRes::imageFor(float scale) const
{
    static const juce::Image none;
    if (images.empty())
        return none;
    const bool useDouble = images[doubleIndex].isValid() && scale >= 1.1f;
    return useDouble ? images[doubleIndex] : images[plainIndex];
}

juce::AffineTransform MultiRes::placementTransform(const juce::Image& image, juce::Rectangle<float> area,
                                                   int placement) const
{
    if (placement == stretchToFit)
        return juce::RectanglePlacement(stretchToFit).getTransformToFit(image.getBounds().toFloat(), area);
    if (placement == logicalSizeCentred)
    {
        const float divisor = &image == &images[doubleIndex] ? 2.0f : 1.0f;
        return juce::AffineTransform::scale(1.0f / divisor)
            .translated((area.getWidth() - static_cast<float>(width)) / 2.0f + area.getX(),
                        (area.getHeight() - static_cast<float>(height)) / 2.0f + area.getY());
    }
    return {};
}

void MultiRes::draw(juce::Graphics& g, float scale, juce::Rectangle<float> area, int placement) const
{
    const auto& image = imageFor(scale);
    if (!image.isValid() || g.isClipEmpty())
        return;
    drawInsideClip(g, image, placementTransform(image, area, placement));
}

namespace
{
// True when the transform, followed by the context's scale, moves the image's pixels by whole
// device pixels without scaling them: the renderer then copies them one to one.
bool landsUnscaled(const juce::AffineTransform& transform, float scale)
{
    if (transform.mat01 != 0.0f || transform.mat10 != 0.0f)
        return false;
    if (transform.mat00 * scale != 1.0f || transform.mat11 * scale != 1.0f)
        return false;
    const float x = transform.getTranslationX() * scale;
    const float y = transform.getTranslationY() * scale;
    return x == std::floor(x) && y == std::floor(y);
}
} // namespace

bool MultiRes::coversSolidly(float scale, juce::Rectangle<float> area, int placement) const
{
    const auto& image = imageFor(scale);
    if (!image.isValid() || image.hasAlphaChannel())
        return false;
    const auto transform = placementTransform(image, area, placement);
    return landsUnscaled(transform, scale) && image.getBounds().toFloat().transformedBy(transform).contains(area);
}

void MultiRes::drawPart(juce::Graphics& g, float scale, juce::Rectangle<float> area, int placement,
                        juce::Rectangle<int> part) const
{
    const auto& image = imageFor(scale);
    if (!image.isValid() || part.isEmpty() || !g.clipRegionIntersects(part))
        return;
    const auto transform = placementTransform(image, area, placement);
    if (!landsUnscaled(transform, scale))
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(part);
        drawInsideClip(g, image, transform);
        return;
    }
    // The image as a tiled fill of the part: the renderer copies only the rectangle filled, with
    // the same pixel operations as an image draw at the same place. The rectangle stays inside
    // the image, where tiling repeats nothing.
    const auto target = image.getBounds().toFloat().transformedBy(transform).getIntersection(
        part.getIntersection(g.getClipBounds()).toFloat());
    if (target.isEmpty())
        return;
    g.setFillType(juce::FillType(image, transform));
    // Whole pixels go the renderer's cheaper way, as a list of rectangles rather than an edge table.
    const auto whole = target.toNearestInt();
    if (whole.toFloat() == target)
        g.fillRect(whole);
    else
        g.fillRect(target);
    g.setColour(juce::Colours::black); // the context's starting colour, rather than the image fill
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
