#include "app/toolkit/RotaryMeter.h"

#include "app/toolkit/FrameCollector.h"
#include "app/toolkit/LayoutHelpers.h"

#include <array>
#include <cmath>

namespace varnel::component
{
namespace
{
constexpr float arcClipMargin = 3.0f; // how far the cutting pie reaches past the ring
} // namespace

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

RotaryMeter::RotaryMeter(Spec spec)
    : RotaryMeter(std::move(spec.paths), spec.minimum, spec.maximum, spec.colourId, spec.radius, spec.thickness,
                  spec.startAngle, spec.endAngle, spec.fromEnd, spec.reference)
{
}

void RotaryMeter::refresh(juce::Value& value)
{
    const float before = level;
    level = static_cast<float>(static_cast<double>(value.getValue()));
    if (reference != 0.0f)
        level = reference - level;
    // Levels change on every poll tick: only the part of the ring that changes is drawn again,
    // with the page's next frame.
    if (const auto changed = changedArea(before, level); !changed.isEmpty())
        repaintInFrame(*this, changed);
}

float RotaryMeter::movingEnd(float shownLevel) const
{
    const float fixedEnd = fromEnd ? endAngle : startAngle;
    const auto p = proportionInRange(shownLevel, minimum, maximum);
    if (!p)
        return fixedEnd;
    // The arc runs from the fixed end to the level's place on the ring, whichever end it grows
    // from: it follows the level without a jump at either end of the range.
    return startAngle + (endAngle - startAngle) * static_cast<float>(*p);
}

juce::Rectangle<float> RotaryMeter::ringSquare() const
{
    return juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(getLocalBounds().toFloat().getCentre());
}

juce::Rectangle<int> RotaryMeter::changedArea(float before, float after) const
{
    const float a = movingEnd(before);
    const float b = movingEnd(after);
    if (a == b)
        return {};
    // The bounds of the ring between the two positions: the ends of both edges at either angle,
    // and the outer edge's farthest points at the quarter turns it passes.
    const auto centre = ringSquare().getCentre();
    const float from = juce::jmin(a, b);
    const float to = juce::jmax(a, b);
    const auto at = [centre](float ringRadius, float degrees) {
        return centre.getPointOnCircumference(ringRadius, juce::degreesToRadians(degrees));
    };
    std::array<juce::Point<float>, 8> points{}; // four ends, and at most four quarter turns
    std::size_t count = 0;
    for (const float end : {from, to})
    {
        points[count++] = at(radius, end);
        points[count++] = at(radius - thickness, end);
    }
    for (float quarter = std::ceil(from / 90.0f) * 90.0f; quarter < to && count < points.size(); quarter += 90.0f)
        points[count++] = at(radius, quarter);
    const auto area = juce::Rectangle<float>::findAreaContainingPoints(points.data(), static_cast<int>(count));
    // A pixel of margin for the edges' antialiasing.
    return area.getSmallestIntegerContainer().expanded(2).getIntersection(getLocalBounds());
}

juce::Path RotaryMeter::segment() const
{
    juce::Path path;
    const float from = fromEnd ? endAngle : startAngle;
    const float to = movingEnd(level);
    if (to == from)
        return path;
    path.addPieSegment(ringSquare(), juce::degreesToRadians(from), juce::degreesToRadians(to),
                       1.0f - thickness / radius);
    return path;
}

void RotaryMeter::setUnderlay(std::function<void(juce::Graphics&)> painter)
{
    underlay = std::move(painter);
    setOpaque(underlay != nullptr);
    repaint();
}

void RotaryMeter::updatePaths(float end)
{
    const auto square = ringSquare();
    if (ring.isEmpty() || square != ringBuiltFor)
    {
        ring.clear();
        ring.addPieSegment(square, juce::degreesToRadians(startAngle), juce::degreesToRadians(endAngle),
                           1.0f - thickness / radius);
        ringBuiltFor = square;
        arcBuiltFor.reset();
    }
    if (arcBuiltFor != end)
    {
        arc.clear();
        arc.addPieSegment(square.expanded(arcClipMargin), juce::degreesToRadians(fromEnd ? endAngle : startAngle),
                          juce::degreesToRadians(end), 0.0f);
        arcBuiltFor = end;
    }
}

void RotaryMeter::paint(juce::Graphics& g)
{
    if (underlay)
    {
        juce::Graphics::ScopedSaveState state(g);
        underlay(g);
    }
    const float fixedEnd = fromEnd ? endAngle : startAngle;
    const float end = movingEnd(level);
    if (end == fixedEnd)
        return;
    // The whole ring, cut to the arc by a pie that reaches past it: the ring's curved edges are
    // drawn the same at every level, so a level change redraws only the part near the moving end.
    updatePaths(end);
    // Where the arc does not reach (a change of the other ring's level), nothing is filled.
    if (!g.reduceClipRegion(arc))
        return;
    g.setColour(colour);
    g.fillPath(ring);
}
} // namespace varnel::component
