/*
 * Draws a bound on/off switch and keeps it in step with a boolean leaf at binder index 0. A click
 * toggles the button's state, and clicked() writes that state to the leaf through
 * writeToggleState. A change of the leaf comes back through valueChanged and refresh to
 * showToggleState, which sets the toggle state without notification. The two free helpers take the
 * binder apart from the button so other bound switches can share them.
 */
#include "app/toolkit/CapsuleToggleButton.h"

#include "app/toolkit/Palette.h"

namespace varnel::component
{
void writeToggleState(ref::ListeningPropertyBinder& binder, bool state)
{
    const auto& bound = binder.getBoundProperties();
    // With no bound leaf, or a null first entry, a click changes only what the switch shows.
    if (bound.empty() || bound.front() == nullptr)
        return;
    // Only a state that differs from the leaf's current value is written.
    if (state != binder.valueAsBool(0))
        bound.front()->getValue().setValue(state);
}

void showToggleState(juce::Button& button, const ref::ListeningPropertyBinder& binder, juce::Value& value)
{
    // Changes of leaves at other binder indices are ignored; only index 0 drives the switch.
    if (binder.indexOf(value) != 0)
        return;
    const bool on = static_cast<bool>(value.getValue());
    if (on != button.getToggleState())
        button.setToggleState(on, juce::dontSendNotification);
}

CapsuleToggleButton::CapsuleToggleButton(ref::PropertyPathList paths)
    : juce::Button(juce::String()), ref::ListeningPropertyBinder(std::move(paths))
{
    setClickingTogglesState(true);
    setToggleable(true);
}

void CapsuleToggleButton::refresh(juce::Value& value)
{
    showToggleState(*this, *this, value);
}

void CapsuleToggleButton::clicked()
{
    writeToggleState(*this, getToggleState());
}

void CapsuleToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float r = h / 2.0f;
    const bool on = getToggleState();

    if (on)
    {
        g.setColour(findColour(palette::capsuleTrackOn));
        g.fillRoundedRectangle(0.0f, 0.0f, w, h, r);
    }
    else
    {
        juce::Path outline;
        // A half-pixel inset keeps the 1-pixel stroke inside the bounds; jmax keeps a size under 1
        // from going negative.
        outline.addRoundedRectangle(0.5f, 0.5f, juce::jmax(w - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f), r);
        g.setColour(findColour(palette::capsuleTrackOutlineOff));
        g.strokePath(outline, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    g.setColour(findColour(down          ? palette::capsuleKnobDown
                           : highlighted ? palette::capsuleKnobHighlighted
                                         : palette::capsuleKnob));
    // The knob's diameter is the height, capped by the width. For w 40 and h 20: r 10, d 20, an 18
    // x 18 knob at x 21 when on and x 1 when off.
    const float d = juce::jmin(w, 2.0f * r);
    const float x = on ? w - d + 1.0f : 1.0f;
    g.fillEllipse(x, 1.0f, juce::jmax(d - 2.0f, 0.0f), juce::jmax(h - 2.0f, 0.0f));
}
} // namespace varnel::component
