/*
 * Shows a colour as a swatch over the text button's face and edits it with a ColourSelector in a
 * call-out box. Device values come in through refresh and fromValue. clicked opens a selector the
 * button listens to, and each colour it broadcasts is stored, written to the leaf at index 0
 * through toValue, and repainted. openSelector follows the open selector so the listener can be
 * removed when the button goes or a newer box opens.
 */
#include "app/toolkit/ColorButton.h"

#include "app/toolkit/Fonts.h"

namespace varnel::component
{
ColorButton::ColorButton(ref::PropertyPathList paths, FromValue from, ToValue to)
    : VarnelTextButton(Style::standard, juce::String(), regularFont(13.0f)), ref::ListeningPropertyBinder(
                                                                                 std::move(paths)),
      fromValue(std::move(from)), toValue(std::move(to))
{
}

ColorButton::~ColorButton()
{
    // The call-out box may outlive the button: its selector must not call
    // a listener that is gone.
    if (auto* selector = openSelector.getComponent())
        selector->removeChangeListener(this);
}

void ColorButton::refresh(juce::Value& value)
{
    if (!fromValue)
        return;
    colour = fromValue(value.getValue());
    repaint();
}

void ColorButton::clicked()
{
    // Each click makes a fresh selector, handed to the call-out box when it launches.
    auto selector = std::make_unique<juce::ColourSelector>(selectorFlags);
    selector->setName("Color");
    selector->setCurrentColour(colour, juce::dontSendNotification);
    selector->addChangeListener(this);
    // A default juce::Colour is transparent black, so the selector paints no background of its
    // own.
    selector->setColour(juce::ColourSelector::backgroundColourId, juce::Colour());
    selector->setSize(300, 400);

    // Stops listening to a selector from an earlier box, so only the newest selector writes.
    if (auto* previous = openSelector.getComponent())
        previous->removeChangeListener(this);
    // The SafePointer becomes null once the box deletes the selector.
    openSelector = selector.get();
    juce::CallOutBox::launchAsynchronously(std::move(selector), getScreenBounds(), nullptr);
}

void ColorButton::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*>(source);
    if (selector == nullptr)
        return;

    colour = selector->getCurrentColour();
    // Without showAlphaChannel in selectorFlags the colour is made fully opaque, so an alpha that
    // cannot be edited is never written.
    if ((selectorFlags & juce::ColourSelector::showAlphaChannel) == 0)
        colour = colour.withAlpha(static_cast<juce::uint8>(255));

    const auto& bound = getBoundProperties();
    // Unbound, or without toValue, only the swatch changes.
    if (!bound.empty() && bound.front() != nullptr && toValue)
        bound.front()->getValue().setValue(toValue(colour));
    repaint();
}

void ColorButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    auto& lookAndFeel = getLookAndFeel();
    const auto background =
        findColour(getToggleState() ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    lookAndFeel.drawButtonBackground(g, *this, background, highlighted, down);
    lookAndFeel.drawButtonText(g, *this, highlighted, down);

    g.setColour(colour);
    // The swatch is inset 5.5 on each side. A 60 x 24 button gets a 49 x 13 swatch.
    g.fillRoundedRectangle(5.5f, 5.5f, juce::jmax(static_cast<float>(getWidth()) - 11.0f, 0.0f),
                           juce::jmax(static_cast<float>(getHeight()) - 11.0f, 0.0f), 1.7f);
}
} // namespace varnel::component
