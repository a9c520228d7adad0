#include "ui/plugins/ScrollingGraph.h"

#include <algorithm>

namespace varnel::component
{
namespace
{
constexpr int backgroundColourId = 0xCCAD0;
constexpr int thresholdColourId = 0xCCAEC;
constexpr int levelColourId = 0xCCAED;

// Level, gain and the third value feed the traces: a change of one of them
// makes the next tick take a sample at once.
constexpr int tracedValueCount = 3;
} // namespace

ScrollingGraph::ScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath,
                               DeviceRoot* page, TraceFunction function, float minDb, float maxDb,
                               float thresholdMinimumDb, float thresholdMaximumDb, int secondColourId,
                               MillisecondClock clockToUse)
    : ref::ListeningPropertyBinder(tracedPaths.withAdded(thresholdPath)),
      DeviceRootReferrer(page),
      levelTrace(minDb, maxDb),
      secondTrace(minDb, maxDb),
      traceFunction(std::move(function)),
      thresholdIndex(getPaths().indexOf(thresholdPath)),
      thresholdMinDb(thresholdMinimumDb),
      thresholdMaxDb(thresholdMaximumDb),
      thresholdDb(thresholdMinimumDb),
      clock(std::move(clockToUse))
{
    setOpaque(true);

    // No parent yet: these are the default look-and-feel's colours.
    auto& lookAndFeel = getLookAndFeel();
    backgroundColour = lookAndFeel.findColour(backgroundColourId);
    thresholdColour = lookAndFeel.findColour(thresholdColourId);
    levelColour = lookAndFeel.findColour(levelColourId);
    secondColour = lookAndFeel.findColour(secondColourId);

    if (root != nullptr)
        root->addTickListener(this);
}

ScrollingGraph::~ScrollingGraph()
{
    if (root != nullptr)
        root->removeTickListener(this);
}

void ScrollingGraph::refresh(juce::Value& value)
{
    const int index = indexOf(value);
    if (index < tracedValueCount)
        sampleNow = true;
    if (index == thresholdIndex)
    {
        thresholdDb = static_cast<float>(static_cast<double>(value.getValue()));
        repaint();
    }
}

void ScrollingGraph::onTick()
{
    const juce::uint32 now = clock();
    if (!sampleNow && !levelTrace.samples.empty() &&
        now - static_cast<juce::uint32>(levelTrace.samples.front().timeMs) < sampleSpacingMs)
        return;

    const auto& bound = getBoundProperties();
    if (std::none_of(bound.begin(), bound.end(), [](auto* property) { return property != nullptr; }))
        return;
    sampleNow = false;

    const auto level = static_cast<float>(valueAsDouble(0));
    const auto gain = static_cast<float>(valueAsDouble(1));
    const auto third = static_cast<float>(valueAsDouble(2));
    const auto stamp = static_cast<int>(now);
    levelTrace.addSample({stamp, level});
    if (traceFunction)
        secondTrace.addSample({stamp, traceFunction(level, gain, third)});
    repaint();
}

void ScrollingGraph::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);

    const auto box = getLocalBounds().toFloat();
    const juce::uint32 now = clock();
    levelTrace.draw(g, box, now, levelColour, 1.5f, true, levelColour.interpolatedWith(backgroundColour, 0.75f));
    secondTrace.draw(g, box, now, secondColour, 1.0f, false, {});

    if (thresholdIndex >= 0)
        graph::drawThresholdLine(g, levelTrace, box, thresholdDb, thresholdHighlighted, thresholdColour);

    // Redraw at the display's pace so the traces move smoothly between samples.
    repaint();
}

void ScrollingGraph::resized()
{
    repaint();
}

void ScrollingGraph::placeThresholdSlider(InvisibleVertSlider& slider) const
{
    graph::placeThresholdSlider(*this, levelTrace, thresholdMinDb, thresholdMaxDb, slider);
}

void ScrollingGraph::setThresholdHighlighted(bool highlighted)
{
    if (highlighted == thresholdHighlighted)
        return;
    thresholdHighlighted = highlighted;
    repaint();
}
} // namespace varnel::component
