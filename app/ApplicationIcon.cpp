#include "app/ApplicationIcon.h"

#include "app/toolkit/Fonts.h"

namespace varnel
{
namespace
{
constexpr juce::int64 iconCacheKey = 0x5641524e454c4943; // "VARNELIC"
constexpr int iconSize = 255;

juce::Image drawIcon()
{
    juce::Image image(juce::Image::ARGB, iconSize, iconSize, true);
    juce::Graphics g(image);
    const auto area = image.getBounds().toFloat().reduced(6.0f);
    g.setColour(juce::Colour(0xff1c1f24));
    g.fillRoundedRectangle(area, 48.0f);
    g.setColour(juce::Colour(0xff2fbf71));
    g.drawRoundedRectangle(area.reduced(6.0f), 42.0f, 10.0f);

    // Three level bars, the maker's meters in miniature.
    const float barWidth = 30.0f;
    const float base = area.getBottom() - 52.0f;
    const float heights[] = {70.0f, 120.0f, 95.0f};
    for (int i = 0; i < 3; ++i)
    {
        const float x = area.getX() + 52.0f + static_cast<float>(i) * (barWidth + 24.0f);
        g.fillRoundedRectangle(x, base - heights[i], barWidth, heights[i], 6.0f);
    }
    g.setColour(juce::Colours::white);
    g.setFont(component::boldFont(46.0f));
    g.drawText("VK", area.withTrimmedBottom(150.0f).withTrimmedTop(18.0f), juce::Justification::centred);
    return image;
}
} // namespace

juce::Image applicationIcon()
{
    auto image = juce::ImageCache::getFromHashCode(iconCacheKey);
    if (image.isNull())
    {
        image = drawIcon();
        juce::ImageCache::addImageToCache(image, iconCacheKey);
    }
    return image;
}
} // namespace varnel
