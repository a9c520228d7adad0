#include "app/toolkit/RotaryMeter.h"

#include "app/toolkit/LayoutHelpers.h"

namespace varnel::component
{
namespace
{
constexpr float radiansPerDegree = 0.017453292f;
}

RotaryMeter::RotaryMeter(ref::PropertyPathList paths, float minimumLevel, float maximumLevel,
                         palette::ColourId colourId, float ringRadius, float ringThickness, float start, float end,
                         bool growFromEnd, float referenceLevel)
    : ref::ListeningPropertyBinder(std::move(paths)), level(minimumLevel), minimum(minimumLevel), maximum(maximumLevel),
      reference(referenceLevel), radius(ringRadius), thickness(ringThickness), colour(findColour(colourId)),
      startAngle(start), endAngle(end), fromEnd(growFromEnd)
{
    setOpaque(false);
    setInterceptsMouseClicks(false, false);
}

void RotaryMeter::refresh(juce::Value& value)
{
    level = static_cast<float>(static_cast<double>(value.getValue()));
    if (reference != 0.0f)
        level = reference - level;
    repaint();
}

juce::Path RotaryMeter::segment() const
{
    juce::Path path;
    if (!proportionInRange(level, minimum, maximum))
        return path;

    const float p = (juce::jlimit(minimum, maximum, level) - minimum) / (maximum - minimum);
    if (p <= 0.0f)
        return path;

    const auto square =
        juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(getLocalBounds().toFloat().getCentre());
    const float from = (fromEnd ? endAngle : startAngle) * radiansPerDegree;
    const float to = (startAngle + (endAngle - startAngle) * p) * radiansPerDegree;
    path.addPieSegment(square, from, to, 1.0f - thickness / radius);
    return path;
}

void RotaryMeter::paint(juce::Graphics& g)
{
    const auto path = segment();
    if (path.isEmpty())
        return;
    g.setColour(colour);
    g.fillPath(path);
}
} // namespace varnel::component
