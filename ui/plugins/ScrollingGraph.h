#pragma once
// The level history of a compressor or expander: the stage's input level and
// one value computed from its bound properties, scrolling from right to left,
// with the threshold as a horizontal line. The graph samples on the page's
// poll tick as one of its tick listeners, from construction to destruction.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/MillisecondClock.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/plugins/GraphTrace.h"

#include <functional>

namespace varnel::component
{
class InvisibleVertSlider;

class ScrollingGraph : public juce::Component,
                       public ref::ListeningPropertyBinder,
                       public Distributor::Listener,
                       public DeviceRootReferrer
{
public:
    // (level, gain, third traced value) -> the second trace's value.
    using TraceFunction = std::function<float(float, float, float)>;

    // Least spacing of samples while no traced value changes.
    static constexpr juce::uint32 sampleSpacingMs = 101;

    // Binds the traced paths followed by the threshold path (unless it is one
    // of them) and joins the page's tick listeners. The page must outlive the
    // graph.
    ScrollingGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath, DeviceRoot* page,
                   TraceFunction traceFunction, float minDb, float maxDb, float thresholdMinDb,
                   float thresholdMaxDb, int secondColourId, MillisecondClock clock = systemMillisecondClock());
    ~ScrollingGraph() override;

    void onTick() override;
    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override { refresh(value); }

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Places the editor's threshold slider (a sibling) over the graph.
    void placeThresholdSlider(InvisibleVertSlider& slider) const;
    // Draws the threshold line 2 px wide while the slider's handle is held.
    void setThresholdHighlighted(bool highlighted);

    const GraphTrace& getLevelTrace() const noexcept { return levelTrace; }
    const GraphTrace& getSecondTrace() const noexcept { return secondTrace; }
    int getThresholdIndex() const noexcept { return thresholdIndex; }
    float getThresholdDb() const noexcept { return thresholdDb; }
    bool isThresholdHighlighted() const noexcept { return thresholdHighlighted; }

private:
    GraphTrace levelTrace;
    GraphTrace secondTrace;
    juce::Colour backgroundColour;
    juce::Colour thresholdColour;
    juce::Colour levelColour;
    juce::Colour secondColour;
    TraceFunction traceFunction;
    bool sampleNow = true;
    int thresholdIndex;
    float thresholdMinDb;
    float thresholdMaxDb;
    float thresholdDb;
    bool thresholdHighlighted = false;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScrollingGraph)
};
} // namespace varnel::component
