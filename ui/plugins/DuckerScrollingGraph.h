#pragma once
// The level history of the ducker: the key level, the gain and the output
// level, scrolling from right to left, with the threshold as a horizontal
// line. Samples on the page's poll tick like ScrollingGraph.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/MillisecondClock.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/plugins/GraphTrace.h"

#include <functional>

namespace varnel::component
{
class InvisibleVertSlider;

class DuckerScrollingGraph : public juce::Component,
                             public ref::ListeningPropertyBinder,
                             public Distributor::Listener,
                             public DeviceRootReferrer
{
public:
    // (level, gain) -> the gain trace's value.
    using GainFunction = std::function<float(float, float)>;
    // (gain, left level, right level) -> the output trace's value.
    using OutputFunction = std::function<float(float, float, float)>;

    static constexpr juce::uint32 sampleSpacingMs = 101;

    // Traced paths: level, gain, left level, right level. Binds them followed
    // by the threshold path and joins the page's tick listeners. The page must
    // outlive the graph.
    DuckerScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath,
                         DeviceRoot* page, GainFunction gainFunction, OutputFunction outputFunction, float minDb,
                         float maxDb, float thresholdMinDb, float thresholdMaxDb,
                         MillisecondClock clock = systemMillisecondClock());
    ~DuckerScrollingGraph() override;

    void onTick() override;
    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override { refresh(value); }

    void paint(juce::Graphics& g) override;
    void resized() override;

    void placeThresholdSlider(InvisibleVertSlider& slider) const;
    void setThresholdHighlighted(bool highlighted);

    const GraphTrace& getLevelTrace() const noexcept { return levelTrace; }
    const GraphTrace& getGainTrace() const noexcept { return gainTrace; }
    const GraphTrace& getOutputTrace() const noexcept { return outputTrace; }
    int getThresholdIndex() const noexcept { return thresholdIndex; }
    float getThresholdDb() const noexcept { return thresholdDb; }
    bool isThresholdHighlighted() const noexcept { return thresholdHighlighted; }

private:
    GraphTrace levelTrace;
    GraphTrace gainTrace;
    GraphTrace outputTrace;
    juce::Colour backgroundColour;
    juce::Colour thresholdColour;
    juce::Colour levelColour;
    juce::Colour gainColour;
    juce::Colour outputColour;
    GainFunction gainFunction;
    OutputFunction outputFunction;
    bool sampleNow = true;
    int thresholdIndex;
    float thresholdMinDb;
    float thresholdMaxDb;
    float thresholdDb;
    bool thresholdHighlighted = false;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DuckerScrollingGraph)
};
} // namespace varnel::component
