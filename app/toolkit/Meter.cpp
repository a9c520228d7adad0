#include "app/toolkit/Meter.h"

#include "app/toolkit/FrameCollector.h"
#include "app/toolkit/LayoutHelpers.h"

namespace varnel::component
{
Meter::Meter(ref::PropertyPathList paths, float minimumLevel, float maximumLevel, ImageButtonPictures images,
             LevelSource source, bool fromTop)
    : ref::ListeningPropertyBinder(std::move(paths)), level(minimumLevel), minimum(minimumLevel), maximum(maximumLevel),
      background(std::move(images.first)), foreground(std::move(images.second)), levelSource(std::move(source)),
      fillFromTop(fromTop)
{
    setOpaque(true);
    // Both images are drawn within the meter's bounds and nothing else: the framework (and the
    // page's painter) need not narrow the clip to the meter before painting it, a saving that
    // counts for thirty meters in every frame.
    setPaintingIsUnclipped(true);
    setInterceptsMouseClicks(false, false);
}

Meter::Meter(Spec spec)
    : Meter(std::move(spec.paths), spec.minimum, spec.maximum, std::move(spec.images), std::move(spec.levelSource),
            spec.fillFromTop)
{
}

void Meter::refresh(juce::Value& value)
{
    const auto before = foregroundArea();
    level = levelSource ? levelSource(*this) : static_cast<float>(static_cast<double>(value.getValue()));
    // A page's meters change on every poll tick: only the rows that change are drawn again, with
    // the page's next frame.
    if (const auto changed = changedArea(before, foregroundArea()); !changed.isEmpty())
        repaintInFrame(*this, changed);
}

juce::Rectangle<int> Meter::changedArea(juce::Rectangle<int> before, juce::Rectangle<int> after)
{
    if (before == after)
        return {};
    const auto both = before.getIntersection(after);
    const auto either = before.isEmpty() ? after : after.isEmpty() ? before : before.getUnion(after);
    if (both.isEmpty())
        return either;
    return both.getY() > either.getY() ? either.withBottom(both.getY()) : either.withTop(both.getBottom());
}

juce::Rectangle<int> Meter::foregroundArea() const
{
    if (!proportionInRange(level, minimum, maximum))
        return {};
    const float v = juce::jlimit(minimum, maximum, level);
    const float top = (1.0f - (v - minimum) / (maximum - minimum)) * static_cast<float>(getHeight());
    const int t = static_cast<int>(top);
    if (fillFromTop)
        return {0, 0, getWidth(), juce::jmax(t, 0)};
    const int y0 = juce::jmin(getHeight(), t);
    return {0, y0, getWidth(), getHeight() - y0};
}

void Meter::paint(juce::Graphics& g)
{
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const float scale = physicalPixelScale(g);
    const auto whole = getLocalBounds().toFloat();
    const auto region = foregroundArea();
    // The rows that change between frames lie wholly on one side of the level: each side is one
    // image copy of its own rows. Under a foreground that lets the background show through, the
    // background is drawn whole, as the foreground blends over it.
    auto backgroundArea = getLocalBounds();
    if (!region.isEmpty() && foreground.coversSolidly(scale, whole, MultiRes::stretchToFit))
        backgroundArea =
            fillFromTop ? backgroundArea.withTop(region.getBottom()) : backgroundArea.withBottom(region.getY());
    background.drawPart(g, scale, whole, MultiRes::stretchToFit, backgroundArea);
    foreground.drawPart(g, scale, whole, MultiRes::stretchToFit, region);
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
}
} // namespace varnel::component
