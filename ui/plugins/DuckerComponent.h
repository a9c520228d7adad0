#pragma once
// The ducker editor of one shared channel strip of the six-channel page (aux
// input, mobile input, or a playback pair): threshold, gain reduction,
// attack and release knobs; the key-source, reduction and output meters;
// the key-source switches (bits of DuckerButtons); the level graph with the
// key level, the gain and the output level; the threshold handle.

#include "app/toolkit/InvisibleVertSlider.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/Panel.h"
#include "app/toolkit/ToggleTextButtons.h"
#include "ui/plugins/DuckerScrollingGraph.h"
#include "ui/plugins/PluginBaseComponent.h"

#include <array>
#include <cstdint>

namespace varnel::component
{
// The shared channel strips, by the number the page gives each.
enum class DuckerChannel
{
    auxIn = 1,
    mobileIn = 2,
    out12 = 3,
    out34 = 4,
    out56 = 5,
    out78 = 6
};

// One key source of a ducker: the switch's text and its bits in DuckerButtons
// (VRN::Marsk::APIv1::DuckerKeyMask).
struct DuckerKeySource
{
    const char* text;
    std::uint8_t mask;
};

// In the order of the switches: "Input 1", "Input 2", "Aux in", "Mobile in".
const std::array<DuckerKeySource, 4>& duckerKeySources();

// Whether the ducker of that strip offers the key source: a strip never keys
// its own ducker (no "Aux in" on the aux input, no "Mobile in" on the mobile input).
bool offersKeySource(int channelNumber, std::size_t keySource);

class DuckerKnobsPanel : public Panel
{
public:
    DuckerKnobsPanel(ref::PropertyPathList thresholdPaths, ref::PropertyPathList reductionPaths,
                     ref::PropertyPathList attackPaths, ref::PropertyPathList releasePaths, double thresholdMinimum,
                     double thresholdMaximum, double reductionMinimum, double reductionMaximum, double attackMinimum,
                     double attackMaximum, double releaseMinimum, double releaseMaximum);

    void resized() override;

    juce::Label& getCaption(int column) { return captions[static_cast<std::size_t>(column)]; }
    Knob& getThresholdKnob() noexcept { return thresholdKnob; }
    Knob& getReductionKnob() noexcept { return reductionKnob; }
    Knob& getAttackKnob() noexcept { return attackKnob; }
    Knob& getReleaseKnob() noexcept { return releaseKnob; }

private:
    std::array<juce::Label, 4> captions; // Threshold, Gain reduction, Attack, Release
    Knob thresholdKnob;
    Knob reductionKnob;
    Knob attackKnob;
    Knob releaseKnob;
};

class DuckerMeterPanel : public Panel
{
public:
    DuckerMeterPanel(ref::PropertyPathList keyPaths, ref::PropertyPathList reductionPaths,
                     ref::PropertyPathList outPaths, ImageButtonPictures keyImages, ImageButtonPictures reductionImages,
                     ImageButtonPictures outImages, Meter::LevelSource reductionLevel, Meter::LevelSource outLevel,
                     MultiRes leftScale, MultiRes rightScale, const juce::String& metersCaption,
                     const juce::String& keyCaption, const juce::String& outCaption, const juce::String& buttonsCaption,
                     int channelNumber, std::array<ref::PropertyPathList, 4> buttonPaths);

    void resized() override;

    juce::Label& getMetersCaption() noexcept { return metersCaption; }
    juce::Label& getKeyCaption() noexcept { return keyCaption; }
    juce::Label& getOutCaption() noexcept { return outCaption; }
    juce::Label& getButtonsCaption() noexcept { return buttonsCaption; }
    Meter& getKeyMeter() noexcept { return keyMeter; }
    Meter& getReductionMeter() noexcept { return reductionMeter; }
    Meter& getOutMeter() noexcept { return outMeter; }
    Picture& getLeftScale() noexcept { return leftScale; }
    Picture& getRightScale() noexcept { return rightScale; }
    // In the order of duckerKeySources().
    VarnelBitfieldButton& getKeySourceButton(std::size_t keySource) { return *keySourceButtons[keySource]; }

    static constexpr int buttonWidth = 80;
    static constexpr int buttonHeight = 25;

private:
    juce::Label metersCaption;
    juce::Label keyCaption;
    juce::Label outCaption;
    juce::Label buttonsCaption;
    Meter keyMeter;
    Meter reductionMeter;
    Meter outMeter;
    Picture leftScale;
    Picture rightScale;
    std::array<std::unique_ptr<VarnelBitfieldButton>, 4> keySourceButtons;
};

class DuckerComponent : public PluginBaseComponent
{
public:
    // channel: the shared strip that opened the editor; page: the six-channel
    // page; channelNumber: the strip's number (DuckerChannel).
    DuckerComponent(ref::Identity* channel, DeviceRoot* page, int channelNumber);
    ~DuckerComponent() override;

    void resized() override;

    int getChannelNumber() const noexcept { return channelNumber; }
    DuckerKnobsPanel& getKnobsPanel() noexcept { return knobsPanel; }
    DuckerMeterPanel& getMeterPanel() noexcept { return meterPanel; }
    DuckerScrollingGraph& getGraph() noexcept { return graph; }
    InvisibleVertSlider& getThresholdSlider() noexcept { return thresholdSlider; }

    // The graph's output trace: the strip's mean level after the gain, or
    // -100 dB (below the graph) while either side is at or below -60 dB.
    static float outputTrace(float gain, float left, float right);

private:
    int channelNumber;
    DuckerKnobsPanel knobsPanel;
    DuckerMeterPanel meterPanel;
    DuckerScrollingGraph graph;
    InvisibleVertSlider thresholdSlider;
};
} // namespace varnel::component
