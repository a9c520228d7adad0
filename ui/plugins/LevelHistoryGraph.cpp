/*
 * Base of the scrolling level graphs. Construction binds the traced paths plus the threshold path
 * and registers with the page's tick. Value changes flag an immediate sample or update the
 * threshold. Each tick calls the derived takeSample when the flag is set, when there are no
 * samples yet, or when the spacing has passed. Painting draws the derived traces, then the
 * threshold line, and keeps scheduling repaints.
 */
#include "ui/plugins/LevelHistoryGraph.h"

#include "app/toolkit/Palette.h"

#include <algorithm>

namespace varnel::component
{
namespace
{
// Palette ids looked up once in the constructor; the resulting colours are cached in members.
constexpr palette::ColourId backgroundColourId = palette::panelBackground;
constexpr palette::ColourId thresholdColourId = palette::graphLevelLine;
} // namespace

LevelHistoryGraph::LevelHistoryGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath,
                                     DeviceRoot* page, int tracedValues, float minDb, float maxDb,
                                     float thresholdMinimumDb, float thresholdMaximumDb, MillisecondClock clockToUse)
    : ref::ListeningPropertyBinder(tracedPaths.withAdded(thresholdPath)), DeviceRootReferrer(page),
      levelTrace(minDb, maxDb), tracedValueCount(tracedValues), thresholdIndex(getPaths().indexOf(thresholdPath)),
      thresholdMinDb(thresholdMinimumDb), thresholdMaxDb(thresholdMaximumDb), thresholdDb(thresholdMinimumDb),
      clock(std::move(clockToUse))
{
    setOpaque(true);

    // No parent yet: these are the default look-and-feel's colours.
    backgroundColour = getLookAndFeel().findColour(backgroundColourId);
    // The threshold starts at thresholdMinDb until the bound value first reports.
    thresholdColour = getLookAndFeel().findColour(thresholdColourId);

    // A null page means no tick listener, so no samples are ever taken.
    if (root != nullptr)
        root->addTickListener(this);
}

LevelHistoryGraph::~LevelHistoryGraph()
{
    if (root != nullptr)
        root->removeTickListener(this);
}

void LevelHistoryGraph::refresh(juce::Value& value)
{
    const int index = indexOf(value);
    // sampleNow starts true, so the first qualifying tick samples without waiting for the spacing.
    if (index < tracedValueCount)
        sampleNow = true;
    // When the threshold path is also a traced path, both branches run for the same value.
    if (index == thresholdIndex)
    {
        thresholdDb = static_cast<float>(static_cast<double>(value.getValue()));
        repaint();
    }
}

void LevelHistoryGraph::onTick()
{
    const juce::uint32 now = clock();
    // Unsigned subtraction stays correct across a 32-bit millisecond wrap. Example: front sample
    // at 1000 and now 1050 gives 50 < 101, so no sample is taken. At 1101 a sample is taken.
    if (!sampleNow && !levelTrace.samples.empty()
        && now - static_cast<juce::uint32>(levelTrace.samples.front().timeMs) < sampleSpacingMs)
        return;

    const auto& bound = getBoundProperties();
    // While nothing is bound yet, sampleNow is left set, so the first tick after binding samples
    // at once.
    if (std::none_of(bound.begin(), bound.end(), [](auto* property) { return property != nullptr; }))
        return;
    sampleNow = false;

    takeSample(static_cast<int>(now));
    repaint();
}

void LevelHistoryGraph::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);

    const auto box = getLocalBounds().toFloat();
    drawTraces(g, box, clock());

    // A negative index means no threshold path was bound, so no line is drawn.
    if (thresholdIndex >= 0)
        graph::drawThresholdLine(g, levelTrace, box, thresholdDb, thresholdHighlighted, thresholdColour);

    // Redraw at the display's pace so the traces move smoothly between samples.
    repaint();
}

void LevelHistoryGraph::resized()
{
    repaint();
}

void LevelHistoryGraph::placeThresholdSlider(InvisibleVertSlider& slider) const
{
    graph::placeThresholdSlider(*this, levelTrace, thresholdMinDb, thresholdMaxDb, slider);
}

void LevelHistoryGraph::setThresholdHighlighted(bool highlighted)
{
    // Skips the repaint when the state is unchanged.
    if (highlighted == thresholdHighlighted)
        return;
    thresholdHighlighted = highlighted;
    repaint();
}
} // namespace varnel::component
