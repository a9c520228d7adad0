#pragma once
// The panel of one master mix of the MARSK ("Mix A" or "Mix B"): the mix's editable name, the
// "Maximizer" switch, and the maximizer amount knob inside two level rings, the maximizer's
// input level and its gain, all four over one square.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/NamedPanel.h"
#include "app/toolkit/RotaryMeter.h"
#include "model/Identity.h"

namespace varnel::component::marsk
{
class MixerPanel : public NamedPanel, public ref::Identity
{
public:
    static constexpr int width = 157;
    static constexpr int height = 288;

    // The page passes the mix's block of tooltip numbers, its group (MixerA or MixerB) and its
    // translated default name; the panel sizes itself to 157 x 288 at its position.
    MixerPanel(tooltips::TooltipKey section, ref::PropertyPathList paths, const juce::String& defaultName);

    void resized() override;

    Button& getMaximizerSwitch() noexcept { return maximizerSwitch; }
    Knob& getAmountKnob() noexcept { return amountKnob; }
    RotaryMeter& getInputLevelRing() noexcept { return inputLevelRing; }
    RotaryMeter& getGainRing() noexcept { return gainRing; }

private:
    // What lies beneath the gain ring, which draws the whole square: the panel, the knob and the
    // input ring, in the gain ring's coordinates.
    void paintBeneathGainRing(juce::Graphics& g);

    Button maximizerSwitch;
    Knob amountKnob;
    RotaryMeter inputLevelRing;
    RotaryMeter gainRing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixerPanel)
};
} // namespace varnel::component::marsk
