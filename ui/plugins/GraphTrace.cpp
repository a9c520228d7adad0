/*
 * Keeps a scrolling trace's samples, newest first, and turns them into a path that runs from the
 * right edge of the box leftwards by each sample's age. Each draw pass trims samples that have
 * scrolled past the left edge. The helpers in graph use the trace's dB mapping to draw the
 * threshold line and to place the threshold slider on it.
 */
#include "ui/plugins/GraphTrace.h"

#include "app/toolkit/InvisibleVertSlider.h"

#include <algorithm>

namespace varnel::component
{
GraphTrace::GraphTrace(float minimumDb, float maximumDb) : minDb(minimumDb), maxDb(maximumDb)
{
    samples.reserve(capacity);
}

void GraphTrace::addSample(GraphSample sample)
{
    // A full trace loses its oldest sample, at the back, before the insert, so the size never
    // exceeds 1000. Each insert at the front shifts every stored sample.
    if (samples.size() >= capacity)
        samples.resize(capacity - 1);
    samples.insert(samples.begin(), sample);
}

float GraphTrace::valueToY(float valueDb, juce::Rectangle<float> box) const noexcept
{
    // Linear from minDb at the bottom to maxDb at the top. For example, with -60 to 0 dB in a box
    // at y 0 and 100 high, -30 dB maps to y 50.
    return box.getY() + box.getHeight() - (valueDb - minDb) / (maxDb - minDb) * box.getHeight();
}

float GraphTrace::buildPath(juce::Path& path, juce::Rectangle<float> box, juce::uint32 nowMs)
{
    jassert(!samples.empty());
    const float left = box.getX();
    const float right = box.getRight();

    // The path starts at the right edge with the newest value, so that value is held flat until
    // the x of its own sample.
    path.startNewSubPath(right, valueToY(samples.front().valueDb, box));

    float x = right;
    std::size_t next = 0;
    while (next < samples.size() && x > left)
    {
        const auto& sample = samples[next++];
        // Unsigned, so the counter's wrap-around gives the right age.
        const auto ageMs = nowMs - static_cast<juce::uint32>(sample.timeMs);
        // A sample 1000 ms old lies 80 pixels left of the right edge. x is clamped to the left
        // edge, and the loop stops once it gets there.
        x = std::max(left, right - static_cast<float>(ageMs) * pixelsPerMillisecond);
        path.lineTo(x, valueToY(sample.valueDb, box));
    }

    // The sample that reached the left edge is kept, so the next frame can still draw to the edge;
    // only the samples after it are erased.
    if (next > 0 && next < samples.size())
        samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(next), samples.end());
    return x;
}

void GraphTrace::draw(juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 nowMs, juce::Colour lineColour,
                      float lineWidth, bool filled, juce::Colour fillColour)
{
    if (samples.empty())
        return;

    juce::Path path;
    const float lastX = buildPath(path, box, nowMs);
    if (filled)
    {
        // When filled, the path goes down to the bottom under its last point, across to the
        // bottom-right corner, and closes. The same path is then stroked.
        path.lineTo(lastX, box.getBottom());
        path.lineTo(box.getRight(), box.getBottom());
        path.closeSubPath();
        g.setColour(fillColour);
        g.fillPath(path);
    }
    g.setColour(lineColour);
    g.strokePath(path, juce::PathStrokeType(lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

namespace graph
{
void drawThresholdLine(juce::Graphics& g, const GraphTrace& scale, juce::Rectangle<float> box, float thresholdDb,
                       bool highlighted, juce::Colour colour)
{
    // The y is rounded to a whole row and then shifted by half a pixel, so a 1-pixel line covers
    // one row instead of blurring across two.
    const auto y = static_cast<float>(juce::roundToInt(scale.valueToY(thresholdDb, box))) - 0.5f;
    g.setColour(colour);
    g.drawLine(box.getX(), y, box.getRight(), y, highlighted ? 2.0f : 1.0f);
}

void placeThresholdSlider(const juce::Component& graph, const GraphTrace& scale, float thresholdMinDb,
                          float thresholdMaxDb, InvisibleVertSlider& slider)
{
    // The mapping uses the graph's local bounds, and the track is then offset by the graph's
    // position into the coordinates of the slider's parent.
    const auto box = juce::Rectangle<int>(graph.getWidth(), graph.getHeight()).toFloat();
    // The top of the track comes from the maximum threshold, because higher dB values map to
    // smaller y. The track is given zero width.
    const int yTop = juce::roundToInt(scale.valueToY(thresholdMaxDb, box));
    const int yBottom = juce::roundToInt(scale.valueToY(thresholdMinDb, box));
    slider.placeOnTrack({graph.getRight() - 50, graph.getY() + yTop, 0, yBottom - yTop});
}
} // namespace graph
} // namespace varnel::component
