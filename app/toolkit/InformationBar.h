#pragma once
// The one-line message bar of the wizards and measurement windows: an
// optional info or warning sign, the text, and an optional close button that
// hides the bar. The bar paints no background of its own.

#include "app/toolkit/Button.h"
#include "app/toolkit/Component.h"
#include "app/toolkit/Picture.h"

namespace varnel::component
{
class InformationBar : public Component
{
public:
    // Kinds of message: the sign shown before the text.
    enum class MessageKind : int
    {
        plain = 0,
        info = 1,
        warning = 2
    };

    explicit InformationBar(bool withCloseButton);

    // Shows the text with the sign of the kind; an empty text hides the bar.
    void setMessage(const juce::String& text, MessageKind kind);

    // The bar at its own height (23), centred vertically in the area.
    void placeIn(juce::Rectangle<int> area);

    const Picture& getInfoIcon() const noexcept { return infoIcon; }
    const Picture& getWarningIcon() const noexcept { return warningIcon; }
    const juce::Label& getText() const noexcept { return text; }
    Button& getCloseButton() noexcept { return closeButton; }

    void resized() override;

private:
    int barHeight = 23;
    Picture infoIcon;
    Picture warningIcon;
    juce::Label text;
    Button closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InformationBar)
};
} // namespace varnel::component
