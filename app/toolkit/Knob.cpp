/*
 * Draws a rotary knob over a bound slider: a face image and a pointer turned between two angles,
 * with optional value and caption labels updated from the bound leaf. HackyKnob adds a decoupled
 * mode. In that mode it listens to its own slider, writes leaf 0 itself and ignores incoming
 * values while the user drags. It keeps ignoring them until a settle timer has run for
 * settleMilliseconds after release. The drag callbacks, the timer and refresh share the userBusy
 * flag and the release time.
 */
#include "app/toolkit/Knob.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"

#include <cmath>

namespace varnel::component
{
namespace
{
// The label's full height: its top and bottom borders plus the font height rounded up.
int labelHeight(const juce::Label& label)
{
    const auto border = label.getBorderSize();
    return border.getTop() + border.getBottom() + static_cast<int>(std::ceil(label.getFont().getHeight()));
}
} // namespace

Knob::Knob(tooltips::TooltipKey key, ref::PropertyPathList paths, MultiRes faceImage, double minimum, double maximum,
           float radius, float width, float start, float end, bool withLabels, const juce::Font& valueFont,
           Formatter formatterToUse, const juce::String& caption, Transform transform)
    : Slider(std::move(paths)), tooltipKey(key), face(std::move(faceImage)), pointerRadius(radius), pointerWidth(width),
      pointerColour(findColour(palette::knobIndicator)), startAngle(start), endAngle(end),
      formatter(std::move(formatterToUse)), displayTransform(std::move(transform))
{
    // No text box and vertical dragging. The labels are the knob's own child components instead.
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    // An interval of 0 gives a continuous value.
    setRange(minimum, maximum, 0.0);
    // No notification: a change message arriving after the binding would
    // write this start value into the leaf.
    setValue(minimum, juce::dontSendNotification);

    // Without labels, valueLabel stays null and updateText and resized do nothing.
    if (withLabels)
        createLabels(valueFont, caption);
}

Knob::Knob(Spec spec)
    : Knob(spec.key, std::move(spec.paths), std::move(spec.face), spec.minimum, spec.maximum, spec.pointerRadius,
           spec.pointerWidth, spec.startAngle, spec.endAngle, spec.withLabels, spec.valueFont,
           std::move(spec.formatter), spec.caption, std::move(spec.displayTransform))
{
}

void Knob::createLabels(const juce::Font& valueFont, const juce::String& caption)
{
    // The labels do not take mouse clicks, so drags on them reach the knob. A horizontal scale of
    // 1 means their text is never squeezed.
    auto setUp = [this](juce::Label& label, const juce::Font& font, palette::ColourId textColourId) {
        addAndMakeVisible(label);
        label.setFont(font);
        label.setJustificationType(juce::Justification::centred);
        label.setInterceptsMouseClicks(false, false);
        label.setColour(juce::Label::textColourId, findColour(textColourId));
        label.setColour(juce::Label::backgroundColourId, findColour(palette::transparent));
        label.setMinimumHorizontalScale(1.0f);
        label.setEditable(false, false, false);
    };

    valueLabel = std::make_unique<juce::Label>();
    setUp(*valueLabel, valueFont, palette::standardText);

    captionLabel = std::make_unique<juce::Label>();
    setUp(*captionLabel, regularFont(13.0f), palette::knobUnitText);
    captionLabel->setText(caption, juce::dontSendNotification);
}

// Does nothing until leaf 0 is bound to a property.
void Knob::refresh(juce::Value&)
{
    const auto& bound = getBoundProperties();
    if (bound.empty() || bound.front() == nullptr)
        return;
    updateText(valueAsDouble(0));
}

void Knob::updateText(double x)
{
    if (valueLabel == nullptr)
        return;

    // The transform applies before formatting. Without a formatter the number is rounded: a shown
    // value of 3.6 reads "4".
    const double shown = displayTransform ? displayTransform(x) : x;
    if (formatter)
    {
        const auto text = formatter(shown);
        valueLabel->setText(text.value, juce::dontSendNotification);
        // An empty unit leaves the caption's own text in place.
        if (captionLabel != nullptr && text.unit.isNotEmpty())
            captionLabel->setText(text.unit, juce::dontSendNotification);
    }
    else
    {
        valueLabel->setText(juce::String(juce::roundToInt(shown)), juce::dontSendNotification);
    }
}

void Knob::mouseEnter(const juce::MouseEvent& event)
{
    tooltips::showTooltip(this, tooltipKey);
    juce::Slider::mouseMove(event);
}

void Knob::mouseExit(const juce::MouseEvent& event)
{
    tooltips::clearTooltip(this, tooltipKey);
    juce::Slider::mouseExit(event);
}

// A linear map from range to angles, after the display transform. For example, with range 0–10,
// angles -135 to 135 and value 5, the angle is 0. The range must not be empty, since its length is
// the divisor.
float Knob::pointerAngle() const
{
    double v = getValue();
    if (displayTransform)
        v = displayTransform(v);
    const auto range = getRange();
    const double proportion = (v - range.getStart()) / (range.getEnd() - range.getStart());
    return startAngle + (endAngle - startAngle) * static_cast<float>(proportion);
}

void Knob::paint(juce::Graphics& g)
{
    // The face is drawn at its logical size, centred in the knob.
    face.drawPart(g, physicalPixelScale(g), getLocalBounds().toFloat(), MultiRes::logicalSizeCentred, getLocalBounds());

    const float centreX = static_cast<float>(getWidth()) / 2.0f;
    const float centreY = static_cast<float>(getHeight()) / 2.0f;

    juce::Path pointer;
    // The pointer starts pointerRadius above the centre and runs pointerLength down, with round
    // ends. At angle 0 it points straight up.
    pointer.addRoundedRectangle(centreX - pointerWidth / 2.0f, centreY - pointerRadius, pointerWidth, pointerLength,
                                pointerWidth / 2.0f);
    pointer.applyTransform(juce::AffineTransform::rotation(juce::degreesToRadians(pointerAngle()), centreX, centreY));
    g.setColour(pointerColour);
    g.fillPath(pointer);
}

void Knob::resized()
{
    juce::Slider::resized();
    if (valueLabel == nullptr)
        return;

    // The value label is centred vertically. The caption starts 12 px below the middle, and
    // fitLabelHeight gives it its height.
    const int h = labelHeight(*valueLabel);
    valueLabel->setBounds(0, (getHeight() - h) / 2, getWidth(), h);
    if (captionLabel != nullptr)
        fitLabelHeight(*captionLabel, {0, getHeight() / 2 + 12, getWidth(), 0});
}

// The withLabels argument is ignored; true is always passed on.
HackyKnob::HackyKnob(tooltips::TooltipKey key, ref::PropertyPathList paths, MultiRes faceImage, double minimum,
                     double maximum, float radius, float width, float start, float end, bool,
                     const juce::Font& valueFont, Formatter formatterToUse, const juce::String& caption,
                     Transform transform)
    : Knob(key, std::move(paths), std::move(faceImage), minimum, maximum, radius, width, start, end, true, valueFont,
           std::move(formatterToUse), caption, std::move(transform))
{
}

HackyKnob::HackyKnob(Spec spec)
    : HackyKnob(spec.key, std::move(spec.paths), std::move(spec.face), spec.minimum, spec.maximum, spec.pointerRadius,
                spec.pointerWidth, spec.startAngle, spec.endAngle, spec.withLabels, spec.valueFont,
                std::move(spec.formatter), spec.caption, std::move(spec.displayTransform))
{
}

// The knob removes itself as a listener only if bind added it.
HackyKnob::~HackyKnob()
{
    if (listening)
        removeListener(this);
}

// When coupled, the knob binds as an ordinary slider. When decoupled, it only listens to the leaf,
// and the knob registers as its own slider listener once, however often leaf 0 is bound again.
void HackyKnob::bind(ref::PropertyInterface* property, std::size_t index)
{
    if (!decoupled)
    {
        Slider::bind(property, index);
        return;
    }

    ListeningPropertyBinder::bind(property, index);
    if (index == 0 && !listening)
    {
        addListener(this);
        listening = true;
    }
}

void HackyKnob::refresh(juce::Value& value)
{
    // Decoupled values for leaf 0 are shown here; the other indices go to Knob::refresh.
    if (decoupled && indexOf(value) == 0)
    {
        // While the user drags or the settle time runs, values from the device are dropped, so the
        // knob does not jump back.
        if (userBusy)
            return;
        // Shown without a notification: only the user's changes reach the leaf.
        const double x = value.getValue();
        setValue(x, juce::dontSendNotification);
        updateText(x);
        return;
    }
    Knob::refresh(value);
}

// In decoupled mode the knob writes the user's value straight into leaf 0, then updates its text.
void HackyKnob::sliderValueChanged(juce::Slider*)
{
    const double x = getValue();
    const auto& bound = getBoundProperties();
    if (!bound.empty() && bound.front() != nullptr)
        bound.front()->getValue().setValue(x);
    updateText(x);
}

void HackyKnob::sliderDragStarted(juce::Slider*)
{
    // A settling time still running from the previous release must not end
    // this drag's busy time.
    stopTimer();
    userBusy = true;
}

void HackyKnob::sliderDragEnded(juce::Slider*)
{
    // userBusy stays true here; only timerCallback clears it once the settle time has passed since
    // this moment.
    releasedAt = juce::Time::getMillisecondCounter();
    startTimer(settleMilliseconds);
}

void HackyKnob::timerCallback()
{
    // The framework's timer thread charges a new timer with the time it sat
    // idle, so the first callback can come well before the interval.
    const auto sinceRelease = juce::Time::getMillisecondCounter() - releasedAt;
    // For example, after a release at 1000, a callback at 1050 gives 50, so the timer restarts for
    // the 150 ms left. The unsigned subtraction stays correct when the counter wraps.
    if (sinceRelease < static_cast<juce::uint32>(settleMilliseconds))
    {
        startTimer(settleMilliseconds - static_cast<int>(sinceRelease));
        return;
    }
    stopTimer();
    userBusy = false;
}
} // namespace varnel::component
