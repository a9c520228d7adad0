#pragma once
// A drawn on/off switch (a capsule with a round knob) bound to a boolean.

#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
class CapsuleToggleButton : public juce::Button, public ref::ListeningPropertyBinder
{
public:
    explicit CapsuleToggleButton(ref::PropertyPathList paths);

    void refresh(juce::Value& value) override;

    using juce::Button::clicked;

protected:
    void clicked() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void valueChanged(juce::Value& value) override { refresh(value); }
};

// Shared by the bound switches: writes the toggle state into the boolean
// leaf at index 0 when it differs, and shows the leaf's state.
void writeToggleState(ref::ListeningPropertyBinder& binder, bool state);
void showToggleState(juce::Button& button, const ref::ListeningPropertyBinder& binder, juce::Value& value);
} // namespace varnel::component
