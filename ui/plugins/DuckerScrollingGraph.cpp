/*
 * Turns the four bound values the ducker graph reads (key level, gain, left and right level) into
 * three traces on each sample, and draws them. The level goes into the level trace unchanged. The
 * gain and output traces get their values from the functions passed to the constructor, and a
 * trace whose function is empty gets no samples at all. Drawing puts the filled output trace
 * first, so the level and gain lines stay on top of it.
 */
#include "ui/plugins/DuckerScrollingGraph.h"

#include "app/toolkit/Palette.h"

namespace varnel::component
{
namespace
{
// The colours are looked up once, in the constructor, and kept in members; later draws use the
// stored values.
constexpr palette::ColourId levelColourId = palette::blueAccent;
constexpr palette::ColourId gainColourId = palette::orangeAccent;
constexpr palette::ColourId outputColourId = palette::greenAccent;

// Level, gain, left and right level feed the traces.
constexpr int tracedValuesOfThisGraph = 4;
} // namespace

// The gain and output traces use the same dB range as the graph. The level trace is not built
// here; the constructor only passes the count of traced values, 4, with the paths to the base.
DuckerScrollingGraph::DuckerScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath,
                                           DeviceRoot* page, GainFunction gain, OutputFunction output, float minDb,
                                           float maxDb, float thresholdMinimumDb, float thresholdMaximumDb,
                                           MillisecondClock clockToUse)
    : LevelHistoryGraph(std::move(tracedPaths), thresholdPath, page, tracedValuesOfThisGraph, minDb, maxDb,
                        thresholdMinimumDb, thresholdMaximumDb, std::move(clockToUse)),
      gainTrace(minDb, maxDb), outputTrace(minDb, maxDb), levelColour(getLookAndFeel().findColour(levelColourId)),
      gainColour(getLookAndFeel().findColour(gainColourId)), outputColour(getLookAndFeel().findColour(outputColourId)),
      gainFunction(std::move(gain)), outputFunction(std::move(output))
{
}

void DuckerScrollingGraph::takeSample(int stamp)
{
    // Index i reads the i-th bound path, so the order of tracedPaths must be level, gain, left,
    // right. All three traces use the same stamp.
    const auto level = static_cast<float>(valueAsDouble(0));
    const auto gain = static_cast<float>(valueAsDouble(1));
    const auto left = static_cast<float>(valueAsDouble(2));
    const auto right = static_cast<float>(valueAsDouble(3));
    levelTrace.addSample({stamp, level});
    if (gainFunction)
        gainTrace.addSample({stamp, gainFunction(level, gain)});
    if (outputFunction)
        outputTrace.addSample({stamp, outputFunction(gain, left, right)});
}

void DuckerScrollingGraph::drawTraces(juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 now)
{
    // The output trace has width 1.5 and a fill of its colour blended 75% toward the background.
    // The level and gain lines, at width 1.0 with no fill, are drawn over it.
    outputTrace.draw(g, box, now, outputColour, 1.5f, true, outputColour.interpolatedWith(backgroundColour, 0.75f));
    levelTrace.draw(g, box, now, levelColour, 1.0f, false, {});
    gainTrace.draw(g, box, now, gainColour, 1.0f, false, {});
}
} // namespace varnel::component
