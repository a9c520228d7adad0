/*
 * Keeps a scrolling history of two traces for the graph. On each sample it reads the three bound
 * values by index as level, gain and a third value. It adds the level to the inherited level trace
 * and, when a trace function is set, adds the function's result to the second trace. The base
 * graph is told there are three traced values. drawTraces paints the level trace first and the
 * second trace over it.
 */
#include "ui/plugins/ScrollingGraph.h"

namespace varnel::component
{
namespace
{
constexpr palette::ColourId graphLevelColourId = palette::greenAccent;

// Level, gain and the third value feed the traces.
constexpr int tracedValuesOfLevelGraph = 3;
} // namespace

// Both colours are looked up once here and stored by value. The second trace gets the same dB
// range as the base graph's traces.
ScrollingGraph::ScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath,
                               DeviceRoot* page, TraceFunction function, float minDb, float maxDb,
                               float thresholdMinimumDb, float thresholdMaximumDb, palette::ColourId secondColourId,
                               MillisecondClock clockToUse)
    : LevelHistoryGraph(std::move(tracedPaths), thresholdPath, page, tracedValuesOfLevelGraph, minDb, maxDb,
                        thresholdMinimumDb, thresholdMaximumDb, std::move(clockToUse)),
      secondTrace(minDb, maxDb), levelColour(getLookAndFeel().findColour(graphLevelColourId)),
      secondColour(getLookAndFeel().findColour(secondColourId)), traceFunction(std::move(function))
{
}

void ScrollingGraph::takeSample(int stamp)
{
    const auto level = static_cast<float>(valueAsDouble(0));
    const auto gain = static_cast<float>(valueAsDouble(1));
    const auto third = static_cast<float>(valueAsDouble(2));
    levelTrace.addSample({stamp, level});
    // Without a trace function only the level trace grows, and the second trace stays empty.
    if (traceFunction)
        secondTrace.addSample({stamp, traceFunction(level, gain, third)});
}

void ScrollingGraph::drawTraces(juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 now)
{
    // The level colour mixed three quarters of the way toward the background is the level trace's
    // second colour. The second trace gets no such colour and a thinner line.
    levelTrace.draw(g, box, now, levelColour, 1.5f, true, levelColour.interpolatedWith(backgroundColour, 0.75f));
    secondTrace.draw(g, box, now, secondColour, 1.0f, false, {});
}
} // namespace varnel::component
