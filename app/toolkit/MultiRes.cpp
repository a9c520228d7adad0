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

    g.drawImageTransformed(image, transform);
}

float physicalPixelScale(juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}
} // namespace varnel::component
