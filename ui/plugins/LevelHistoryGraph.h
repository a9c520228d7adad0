#pragma once
// What both scrolling level graphs share: the bindings (traced values followed by
// the threshold), membership in the page's tick listeners from construction to
// destruction, the 101 ms sampling gate, the threshold line and its slider. A
// derived graph decides what one sample records and how its traces are drawn.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/MillisecondClock.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/plugins/GraphTrace.h"

namespace varnel::component
{
class InvisibleVertSlider;

class LevelHistoryGraph : public juce::Component,
                          public ref::ListeningPropertyBinder,
                          public Distributor::Listener,
                          public DeviceRootReferrer
{
public:
    // Least spacing of samples while no traced value changes.
    static constexpr juce::uint32 sampleSpacingMs = 101;

    ~LevelHistoryGraph() override;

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
    int getThresholdIndex() const noexcept { return thresholdIndex; }
    float getThresholdDb() const noexcept { return thresholdDb; }
    bool isThresholdHighlighted() const noexcept { return thresholdHighlighted; }

protected:
    // Binds the traced paths followed by the threshold path (unless it is one of
    // them) and joins the page's tick listeners; the page must outlive the graph.
    // A change of one of the first `tracedValueCount` values makes the next tick
    // take a sample at once.
    LevelHistoryGraph(ref::PropertyPathList tracedPaths, const ref::PropertyPath& thresholdPath, DeviceRoot* page,
                      int tracedValueCount, float minDb, float maxDb, float thresholdMinDb, float thresholdMaxDb,
                      MillisecondClock clock);

    // Records one sample taken at `stamp` into the traces.
    virtual void takeSample(int stamp) = 0;
    // Draws the traces over the background, below the threshold line.
    virtual void drawTraces(juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 now) = 0;

    juce::Colour backgroundColour;
    GraphTrace levelTrace;

private:
    juce::Colour thresholdColour;
    int tracedValueCount;
    bool sampleNow = true;
    int thresholdIndex;
    float thresholdMinDb;
    float thresholdMaxDb;
    float thresholdDb;
    bool thresholdHighlighted = false;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LevelHistoryGraph)
};
} // namespace varnel::component
