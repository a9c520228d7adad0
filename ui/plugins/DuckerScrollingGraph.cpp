#include "ui/plugins/DuckerScrollingGraph.h"

#include <algorithm>

namespace varnel::component
{
namespace
{
constexpr int backgroundColourId = 0xCCAD0;
constexpr int thresholdColourId = 0xCCAEC;
constexpr int levelColourId = 0xCCAF0;
constexpr int gainColourId = 0xCCAEF;
constexpr int outputColourId = 0xCCAED;

// Level, gain, left and right level feed the traces: a change of any of them
// makes the next tick take a sample at once.
constexpr int tracedValueCount = 4;
} // namespace

DuckerScrollingGraph::DuckerScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath,
                                           DeviceRoot* page, GainFunction gain, OutputFunction output, float minDb,
                                           float maxDb, float thresholdMinimumDb, float thresholdMaximumDb,
                                           MillisecondClock clockToUse)
    : ref::ListeningPropertyBinder(tracedPaths.withAdded(thresholdPath)),
      DeviceRootReferrer(page),
      levelTrace(minDb, maxDb),
      gainTrace(minDb, maxDb),
      outputTrace(minDb, maxDb),
      gainFunction(std::move(gain)),
      outputFunction(std::move(output)),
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
    gainColour = lookAndFeel.findColour(gainColourId);
    outputColour = lookAndFeel.findColour(outputColourId);

    if (root != nullptr)
        root->addTickListener(this);
}

DuckerScrollingGraph::~DuckerScrollingGraph()
{
    if (root != nullptr)
        root->removeTickListener(this);
}

void DuckerScrollingGraph::refresh(juce::Value& value)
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

void DuckerScrollingGraph::onTick()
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
    const auto left = static_cast<float>(valueAsDouble(2));
    const auto right = static_cast<float>(valueAsDouble(3));
    const auto stamp = static_cast<int>(now);
    levelTrace.addSample({stamp, level});
    if (gainFunction)
        gainTrace.addSample({stamp, gainFunction(level, gain)});
    if (outputFunction)
        outputTrace.addSample({stamp, outputFunction(gain, left, right)});
    repaint();
}

void DuckerScrollingGraph::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);

    const auto box = getLocalBounds().toFloat();
    const juce::uint32 now = clock();
    outputTrace.draw(g, box, now, outputColour, 1.5f, true, outputColour.interpolatedWith(backgroundColour, 0.75f));
    levelTrace.draw(g, box, now, levelColour, 1.0f, false, {});
    gainTrace.draw(g, box, now, gainColour, 1.0f, false, {});

    if (thresholdIndex >= 0)
        graph::drawThresholdLine(g, levelTrace, box, thresholdDb, thresholdHighlighted, thresholdColour);

    // Redraw at the display's pace so the traces move smoothly between samples.
    repaint();
}

void DuckerScrollingGraph::resized()
{
    repaint();
}

void DuckerScrollingGraph::placeThresholdSlider(InvisibleVertSlider& slider) const
{
    graph::placeThresholdSlider(*this, levelTrace, thresholdMinDb, thresholdMaxDb, slider);
}

void DuckerScrollingGraph::setThresholdHighlighted(bool highlighted)
{
    if (highlighted == thresholdHighlighted)
        return;
    thresholdHighlighted = highlighted;
    repaint();
}
} // namespace varnel::component
