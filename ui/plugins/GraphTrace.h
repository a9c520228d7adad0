#pragma once
// One trace of a scrolling level graph: its samples, newest first, and how
// they map onto the graph. The traces scroll from right to left at a fixed
// speed; the newest value is held from its sample to the right edge.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <vector>

namespace varnel::component
{
class InvisibleVertSlider;

struct GraphSample
{
    int timeMs = 0; // the millisecond counter at the tick that took the sample
    float valueDb = 0.0f;
};

struct GraphTrace
{
    static constexpr std::size_t capacity = 1000;
    static constexpr float pixelsPerMillisecond = 0.08f;

    GraphTrace(float minimumDb, float maximumDb);

    // Inserts the sample at the front, dropping the oldest one of a full trace.
    void addSample(GraphSample sample);

    // The y of a value in the box: minDb at its bottom, maxDb at its top.
    // Values outside the range land outside the box.
    float valueToY(float valueDb, juce::Rectangle<float> box) const noexcept;

    // Appends the trace, from the right edge leftwards, to the path and returns
    // the x of its last point. Samples beyond the left edge are dropped, which
    // keeps the trace as short as what the graph shows. The trace must not be
    // empty.
    float buildPath(juce::Path& path, juce::Rectangle<float> box, juce::uint32 nowMs);

    // Strokes the trace; filled, it also fills the area below it. Nothing for
    // an empty trace.
    void draw(juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 nowMs, juce::Colour lineColour,
              float lineWidth, bool filled, juce::Colour fillColour);

    float minDb;
    float maxDb;
    std::vector<GraphSample> samples; // newest first
};

namespace graph
{
// The threshold line across the whole box at the value's y (to the nearest
// pixel row), 2 px wide when highlighted, else 1 px.
void drawThresholdLine(juce::Graphics& g, const GraphTrace& scale, juce::Rectangle<float> box, float thresholdDb,
                       bool highlighted, juce::Colour colour);

// Places the threshold slider, a sibling of the graph, so that its track spans
// the threshold range on the graph's scale and its handle's centre lies on the
// threshold line 50 px left of the graph's right edge.
void placeThresholdSlider(const juce::Component& graph, const GraphTrace& scale, float thresholdMinDb,
                          float thresholdMaxDb, InvisibleVertSlider& slider);
} // namespace graph
} // namespace varnel::component
