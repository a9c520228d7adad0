#pragma once
// Rotary knobs over a bound slider: a face image, a pointer turned between
// two angles, and optionally a value text in the middle and a caption (the
// unit) below it.

#include "app/Tooltips.h"
#include "app/toolkit/KnobArc.h"
#include "app/toolkit/MultiRes.h"
#include "app/toolkit/Slider.h"

#include <functional>
#include <memory>

namespace varnel::component
{
// What a knob's formatter makes of a value: the number text and a unit.
struct ValueText
{
    explicit ValueText(juce::String valueText) : value(std::move(valueText)) {}
    ValueText(juce::String valueText, juce::String unitText) : value(std::move(valueText)), unit(std::move(unitText)) {}

    juce::String value;
    juce::String unit; // empty: the caption keeps its text
};

class Knob : public Slider
{
public:
    using Formatter = std::function<ValueText(double)>;
    using Transform = std::function<double(double)>;

    // Angles in degrees, clockwise from straight up. The formatter and the
    // display transform may be empty; the range must not be.
    Knob(tooltips::TooltipKey key, ref::PropertyPathList paths, MultiRes face, double minimum, double maximum,
         float pointerRadius, float pointerWidth, float startAngle, float endAngle, bool withLabels,
         const juce::Font& valueFont, Formatter formatter, const juce::String& caption, Transform displayTransform);

    // The same arguments by name: Knob({.paths = ..., .face = ..., .minimum = ..., ...}). Those with a
    // default may be left out: no tooltip, the knob arc, no labels, formatter, caption or transform.
    struct Spec
    {
        tooltips::TooltipKey key = tooltips::noTooltip;
        ref::PropertyPathList paths;
        MultiRes face;
        double minimum;
        double maximum;
        float pointerRadius;
        float pointerWidth;
        float startAngle = knobArc.start;
        float endAngle = knobArc.end;
        bool withLabels = false;
        juce::Font valueFont = {};
        Formatter formatter = {};
        juce::String caption = {};
        Transform displayTransform = {};
    };
    explicit Knob(Spec spec);

    // Shows the value of the leaf at index 0 as text.
    void refresh(juce::Value& value) override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // The pointer's angle in degrees for the current value.
    float pointerAngle() const;

    // The face image; its size is the knob's size for layout.
    const MultiRes& getFace() const noexcept { return face; }
    juce::Label* getValueLabel() const noexcept { return valueLabel.get(); }
    juce::Label* getCaptionLabel() const noexcept { return captionLabel.get(); }
    const tooltips::TooltipKey& getTooltipKey() const noexcept { return tooltipKey; }

    static constexpr float pointerLength = 10.0f;

protected:
    // Sets the value and caption texts for the value x.
    void updateText(double x);

private:
    void createLabels(const juce::Font& valueFont, const juce::String& caption);

    tooltips::TooltipKey tooltipKey;
    MultiRes face;
    float pointerRadius;
    float pointerWidth;
    juce::Colour pointerColour;
    float startAngle;
    float endAngle;
    Formatter formatter;
    std::unique_ptr<juce::Label> valueLabel;
    std::unique_ptr<juce::Label> captionLabel;
    Transform displayTransform;

    friend class HackyKnob;
};

// A knob that can be decoupled from its leaf: the knob then writes the leaf
// itself and ignores device values while the user drags it and for 200 ms
// after, so that values still in flight do not make it jump back.
class HackyKnob : public Knob, private juce::Slider::Listener, private juce::Timer
{
public:
    // As Knob, but the labels are always made.
    HackyKnob(tooltips::TooltipKey key, ref::PropertyPathList paths, MultiRes face, double minimum, double maximum,
              float pointerRadius, float pointerWidth, float startAngle, float endAngle, bool withLabels,
              const juce::Font& valueFont, Formatter formatter, const juce::String& caption,
              Transform displayTransform);
    explicit HackyKnob(Spec spec);
    ~HackyKnob() override;

    // Set by the owner before the binding pass.
    bool decoupled = false;

    void bind(ref::PropertyInterface* property, std::size_t index) override;
    void refresh(juce::Value& value) override;

    bool isUserBusy() const noexcept { return userBusy; }

    static constexpr int settleMilliseconds = 200;

    // The slider callbacks (public for the owner's tests of the timing).
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;
    void timerCallback() override;

    using juce::Timer::getTimerInterval;
    using juce::Timer::isTimerRunning;

private:
    bool userBusy = false;
    bool listening = false;
    juce::uint32 releasedAt = 0; // millisecond counter at the end of the last drag
};
} // namespace varnel::component
