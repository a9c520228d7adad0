#pragma once
// The level history of a compressor or expander: the stage's input level and
// one value computed from its bound properties, scrolling from right to left,
// with the threshold as a horizontal line. The graph samples on the page's
// poll tick as one of its tick listeners, from construction to destruction.

#include "app/toolkit/Palette.h"
#include "ui/plugins/LevelHistoryGraph.h"

#include <functional>

namespace varnel::component
{
class ScrollingGraph : public LevelHistoryGraph
{
public:
    // (level, gain, third traced value) -> the second trace's value.
    using TraceFunction = std::function<float(float, float, float)>;

    // Binds the traced paths followed by the threshold path (unless it is one
    // of them) and joins the page's tick listeners. The page must outlive the
    // graph.
    ScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath, DeviceRoot* page,
                   TraceFunction traceFunction, float minDb, float maxDb, float thresholdMinDb, float thresholdMaxDb,
                   palette::ColourId secondColourId, MillisecondClock clock = systemMillisecondClock());

    const GraphTrace& getSecondTrace() const noexcept { return secondTrace; }

private:
    void takeSample(int stamp) override;
    void drawTraces(juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 now) override;

    GraphTrace secondTrace;
    juce::Colour levelColour;
    juce::Colour secondColour;
    TraceFunction traceFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScrollingGraph)
};
} // namespace varnel::component
