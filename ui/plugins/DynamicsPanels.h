#pragma once
// The two panels of the compressor and expander editors: the row of
// threshold, ratio, attack and release knobs under the level graph, and the
// side panel with the input, middle (reduction or expansion) and output
// meters, their scales and captions, and one more knob.

#include "app/toolkit/Knob.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/Panel.h"

#include <array>

namespace varnel::component
{
class PluginKnobsPanel : public Panel
{
public:
    PluginKnobsPanel(ref::PropertyPathList thresholdPaths, ref::PropertyPathList ratioPaths,
                     ref::PropertyPathList attackPaths, ref::PropertyPathList releasePaths, double thresholdMinimum,
                     double thresholdMaximum, double ratioMinimum, double ratioMaximum, bool compressionRatioText,
                     bool holdRatioWhileDragging, double attackMinimum, double attackMaximum, double releaseMinimum,
                     double releaseMaximum);

    void resized() override;

    juce::Label& getCaption(int column) { return captions[static_cast<std::size_t>(column)]; }
    Knob& getThresholdKnob() noexcept { return thresholdKnob; }
    HackyKnob& getRatioKnob() noexcept { return ratioKnob; }
    Knob& getAttackKnob() noexcept { return attackKnob; }
    Knob& getReleaseKnob() noexcept { return releaseKnob; }

private:
    std::array<juce::Label, 4> captions; // Threshold, Ratio, Attack, Release
    Knob thresholdKnob;
    HackyKnob ratioKnob;
    Knob attackKnob;
    Knob releaseKnob;
};

class PluginInOutMetersPanel : public Panel
{
public:
    PluginInOutMetersPanel(ref::PropertyPathList inPaths, ref::PropertyPathList middlePaths,
                           ref::PropertyPathList outPaths, ImageButtonPictures inImages,
                           ImageButtonPictures middleImages, ImageButtonPictures outImages,
                           Meter::LevelSource middleLevel, Meter::LevelSource outLevel, MultiRes leftScale,
                           MultiRes rightScale, const juce::String& middleCaption, const juce::String& inCaption,
                           const juce::String& outCaption, const juce::String& knobCaption,
                           ref::PropertyPathList knobPaths, double knobMinimum, double knobMaximum,
                           const juce::String& unitText);

    void resized() override;

    juce::Label& getMiddleCaption() noexcept { return middleCaption; }
    juce::Label& getInCaption() noexcept { return inCaption; }
    juce::Label& getOutCaption() noexcept { return outCaption; }
    juce::Label& getKnobCaption() noexcept { return knobCaption; }
    Meter& getInMeter() noexcept { return inMeter; }
    Meter& getMiddleMeter() noexcept { return middleMeter; }
    Meter& getOutMeter() noexcept { return outMeter; }
    Picture& getLeftScale() noexcept { return leftScale; }
    Picture& getRightScale() noexcept { return rightScale; }
    Knob& getKnob() noexcept { return knob; }

private:
    juce::Label middleCaption;
    juce::Label inCaption;
    juce::Label outCaption;
    juce::Label knobCaption;
    Meter inMeter;
    Meter middleMeter;
    Meter outMeter;
    Picture leftScale;
    Picture rightScale;
    Knob knob;
};

// The knobs of the dynamics editors and the ducker: 112 x 112, pointer at
// radius 33, turning over the knob arc, the value in the middle.
struct DynamicsKnobStyle
{
    static constexpr float pointerRadius = 33.0f;
    static constexpr float pointerWidth = 2.7f;
};

// A knob of that style; without a formatter it shows the whole-number value over the unit.
Knob dynamicsKnob(ref::PropertyPathList paths, double minimum, double maximum, Knob::Formatter formatter,
                  const juce::String& unitText);
} // namespace varnel::component
