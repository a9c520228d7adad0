#pragma once
// The level history of the ducker: the key level, the gain and the output
// level, scrolling from right to left, with the threshold as a horizontal
// line. Samples on the page's poll tick like ScrollingGraph.

#include "ui/plugins/LevelHistoryGraph.h"

#include <functional>

namespace varnel::component
{
class DuckerScrollingGraph : public LevelHistoryGraph
{
public:
    // (level, gain) -> the gain trace's value.
    using GainFunction = std::function<float(float, float)>;
    // (gain, left level, right level) -> the output trace's value.
    using OutputFunction = std::function<float(float, float, float)>;

    // Traced paths: level, gain, left level, right level. Binds them followed
    // by the threshold path and joins the page's tick listeners. The page must
    // outlive the graph.
    DuckerScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath, DeviceRoot* page,
                         GainFunction gainFunction, OutputFunction outputFunction, float minDb, float maxDb,
                         float thresholdMinDb, float thresholdMaxDb, MillisecondClock clock = systemMillisecondClock());

    const GraphTrace& getGainTrace() const noexcept { return gainTrace; }
    const GraphTrace& getOutputTrace() const noexcept { return outputTrace; }

private:
    void takeSample(int stamp) override;
    void drawTraces(juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 now) override;

    GraphTrace gainTrace;
    GraphTrace outputTrace;
    juce::Colour levelColour;
    juce::Colour gainColour;
    juce::Colour outputColour;
    GainFunction gainFunction;
    OutputFunction outputFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DuckerScrollingGraph)
};
} // namespace varnel::component
