#pragma once
// A button that shows a colour parameter as a swatch and edits it with the
// framework's colour selector in a call-out box.

#include "app/toolkit/TextButton.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace varnel::component
{
class ColorButton : public VarnelTextButton, public ref::ListeningPropertyBinder, public juce::ChangeListener
{
public:
    using FromValue = std::function<juce::Colour(const juce::var&)>;
    using ToValue = std::function<juce::var(juce::Colour)>;

    // Without fromValue the button ignores device values; without toValue
    // it never writes.
    ColorButton(ref::PropertyPathList paths, FromValue fromValue, ToValue toValue);
    ~ColorButton() override;

    void refresh(juce::Value& value) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    juce::Colour getColour() const noexcept { return colour; }

    // The selector of the open call-out box, or null.
    juce::ColourSelector* getOpenSelector() const noexcept { return openSelector.getComponent(); }

    // Colour at top, sliders, colour space, editable colour; no alpha.
    static constexpr int selectorFlags = juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                                         | juce::ColourSelector::showColourspace | juce::ColourSelector::editableColour;

    using juce::Button::clicked;

protected:
    // Opens the colour selector pointing at the button.
    void clicked() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void valueChanged(juce::Value& value) override { refresh(value); }

private:
    juce::Colour colour{0xFF000000};
    FromValue fromValue;
    ToValue toValue;
    juce::Component::SafePointer<juce::ColourSelector> openSelector;
};
} // namespace varnel::component
