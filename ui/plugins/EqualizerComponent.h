#pragma once
// The equalizer editor of one six-channel input: the response graph with its
// four band handles over the grid of the background picture, four band
// columns (enable switch, name, filter type) and a side panel with the In
// and Out meters and the overall gain knob. Frequency, gain and Q of a band
// are edited on the graph only.

#include "app/toolkit/Button.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/Panel.h"
#include "model/Identity.h"
#include "ui/plugins/PluginBaseComponent.h"
#include "ui/plugins/ResponseGraph.h"

#include <array>
#include <memory>

namespace varnel::component
{
// The six band types in the order the type selectors offer them, each with
// its device value (VRN::Marsk::APIv1::EqualizerFilterType), translated text
// and icon. Built on first use.
const OptionList& equalizerFilterTypeOptions();

// One band's column; its place is "Channel1" .. "Channel4" below the editor.
class EqualizerBandPanel : public Component, public ref::Identity
{
public:
    EqualizerBandPanel(ref::PropertyPath place, const juce::String& name);

    void resized() override;

    Button& getEnableButton() noexcept { return enableButton; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    ComboBox& getTypeSelector() noexcept { return typeSelector; }

    static constexpr int blockWidth = 125;

private:
    Button enableButton;
    juce::Label nameLabel;
    ComboBox typeSelector;
};

// The four band columns side by side.
class EqualizerBandsPanel : public Panel
{
public:
    EqualizerBandsPanel();

    void resized() override;

    EqualizerBandPanel& getBand(int band) { return *bands[static_cast<std::size_t>(band)]; }

private:
    std::array<std::unique_ptr<EqualizerBandPanel>, 4> bands;
};

// The In and Out meters with the dB scale between them and the gain knob below.
class EqualizerInOutMetersPanel : public Panel
{
public:
    EqualizerInOutMetersPanel(ref::PropertyPath inPath, ref::PropertyPath outPath, const juce::String& inText,
                              const juce::String& outText, const juce::String& gainText, ref::PropertyPath gainPath,
                              double minimumGain, double maximumGain, const juce::String& unitText);

    void resized() override;

    juce::Label& getInLabel() noexcept { return inLabel; }
    juce::Label& getOutLabel() noexcept { return outLabel; }
    juce::Label& getGainLabel() noexcept { return gainLabel; }
    Meter& getInMeter() noexcept { return inMeter; }
    Meter& getOutMeter() noexcept { return outMeter; }
    Picture& getScale() noexcept { return scale; }
    Knob& getGainKnob() noexcept { return gainKnob; }

    static constexpr int meterBlockWidth = 111;

private:
    juce::Label inLabel;
    juce::Label outLabel;
    juce::Label gainLabel;
    Meter inMeter;
    Meter outMeter;
    Picture scale;
    Knob gainKnob;
};

class EqualizerComponent : public PluginBaseComponent
{
public:
    // channel: the input strip that opened the editor; page: the six-channel page.
    EqualizerComponent(ref::Identity* channel, DeviceRoot* page);

    void resized() override;

    EqualizerBandsPanel& getBandsPanel() noexcept { return bandsPanel; }
    EqualizerInOutMetersPanel& getMetersPanel() noexcept { return metersPanel; }
    ResponseGraph& getGraph() noexcept { return graph; }

private:
    EqualizerBandsPanel bandsPanel;
    EqualizerInOutMetersPanel metersPanel;
    ResponseGraph graph;
};
} // namespace varnel::component
