#pragma once
// The compressor and expander editors of one six-channel input: one design
// with two parameter sets. Each shows the threshold, ratio, attack and
// release knobs, the input, middle and output meters with one more knob,
// the level graph with the threshold line, and the threshold handle over
// the graph.

#include "app/toolkit/InvisibleVertSlider.h"
#include "app/toolkit/Palette.h"
#include "ui/plugins/DynamicsPanels.h"
#include "ui/plugins/PluginImages.h"
#include "ui/plugins/PluginBaseComponent.h"
#include "ui/plugins/ScrollingGraph.h"

namespace varnel::component
{
// What distinguishes the compressor editor from the expander editor.
struct DynamicsEditorSettings
{
    juce::Identifier group; // the editor's group below the input
    juce::String scope;     // preset scope
    juce::String title;     // untranslated
    double ratioMinimum;
    double ratioMaximum;
    bool compressionRatioText;   // "4:1" rather than "1:2.5"
    bool holdRatioWhileDragging; // the ratio knob ignores the device while held
    double attackMinimum;
    double attackMaximum;
    double releaseMinimum;
    double releaseMaximum;
    juce::String inputCaption; // untranslated, like every caption below
    std::vector<juce::Identifier> middlePaths;
    Meter::LevelSource middleLevel; // empty: the bound value itself
    pluginImages::MeterFill middleFill;
    juce::String middleCaption;
    juce::Identifier thirdKnobPath;
    double thirdKnobMinimum;
    double thirdKnobMaximum;
    juce::String thirdKnobCaption;
    std::vector<juce::Identifier> graphPaths;
    ScrollingGraph::TraceFunction secondTrace; // (level, gain, third traced value)
    palette::ColourId secondTraceColourId;
};

const DynamicsEditorSettings& compressorEditorSettings();
const DynamicsEditorSettings& expanderEditorSettings();

// Threshold range of the knob, the graph and the handle.
inline constexpr double dynamicsThresholdMinimum = -60.0;
inline constexpr double dynamicsThresholdMaximum = -1.0;
// The graph's scale: -66 dB at its bottom, 0 dB at its top.
inline constexpr float dynamicsGraphMinimumDb = -66.0f;
inline constexpr float dynamicsGraphMaximumDb = 0.0f;

class DynamicsComponent : public PluginBaseComponent
{
public:
    ~DynamicsComponent() override;

    void resized() override;

    PluginKnobsPanel& getKnobsPanel() noexcept { return knobsPanel; }
    PluginInOutMetersPanel& getMetersPanel() noexcept { return metersPanel; }
    ScrollingGraph& getGraph() noexcept { return graph; }
    InvisibleVertSlider& getThresholdSlider() noexcept { return thresholdSlider; }

protected:
    DynamicsComponent(const DynamicsEditorSettings& settings, ref::Identity* channel, DeviceRoot* page);

private:
    PluginKnobsPanel knobsPanel;
    PluginInOutMetersPanel metersPanel;
    ScrollingGraph graph;
    InvisibleVertSlider thresholdSlider;
};

class CompressorComponent : public DynamicsComponent
{
public:
    // channel: the input strip that opened the editor; page: the six-channel page.
    CompressorComponent(ref::Identity* channel, DeviceRoot* page);
    ~CompressorComponent() override;
};

class ExpanderComponent : public DynamicsComponent
{
public:
    ExpanderComponent(ref::Identity* channel, DeviceRoot* page);
    ~ExpanderComponent() override;
};
} // namespace varnel::component
