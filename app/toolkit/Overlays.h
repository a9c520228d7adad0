#pragma once
// Overlays laid over other widgets: the darkening behind the firmware
// banner (with or without a centred text), and the covers of buttons that
// are disabled or must catch the clicks on their area.

#include "app/Tooltips.h"
#include "app/toolkit/Component.h"

#include <memory>

namespace varnel::component
{
// Fills its area with palette::darkOverlay (translucent black).
class DarkOverlay : public Component
{
public:
    DarkOverlay() = default;
    void paint(juce::Graphics& g) override;
};

// A DarkOverlay with a centred label that stays empty until setText.
class DarkOverlayWithLabel : public Component
{
public:
    // The text becomes the label's component name.
    explicit DarkOverlayWithLabel(const juce::String& text);

    // Shows the text in a label exactly as wide as the text, centred.
    void setText(const juce::String& text);

    void paint(juce::Graphics& g) override;

    const juce::String& getInitialText() const noexcept { return text; }
    juce::Label& getLabel() noexcept { return *label; }

private:
    juce::String text;
    std::unique_ptr<juce::Label> label;
};

// Greys out the control below it (rounded, in palette::disabledButtonOverlay)
// and shows that control's tooltip.
class ButtonDisabledOverlay : public Component
{
public:
    explicit ButtonDisabledOverlay(tooltips::TooltipKey key);

    void paint(juce::Graphics& g) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

private:
    tooltips::TooltipKey tooltipKey;
};

// Invisible, but takes the clicks on its area.
class ButtonTransparentOverlay : public Component
{
public:
    ButtonTransparentOverlay() = default;
    void paint(juce::Graphics& g) override;
};
} // namespace varnel::component
