#pragma once
// The kit's image button: four images (default, pressed, hover, active), an
// optional text and a tooltip; bound to a boolean leaf, optionally inverted. Disabled, it is
// drawn at half strength.

#include "app/Tooltips.h"
#include "app/toolkit/MultiRes.h"
#include "app/toolkit/Palette.h"
#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace varnel::component
{
struct ButtonImageSet
{
    MultiRes defaultImage;
    MultiRes pressed; // may be empty, like the two below
    MultiRes hover;
    MultiRes active;
};

class Button : public juce::Button, public ref::ListeningPropertyBinder
{
public:
    // Text colour ids: normal, down, hover, on; for the last three
    // palette::transparent means "none given". A text inset of 0 centres the text, a larger one
    // places it left-aligned at that x.
    Button(tooltips::TooltipKey key, ref::PropertyPathList paths, ButtonImageSet images, bool toggleable, bool inverted,
           const juce::String& text, std::array<palette::ColourId, 4> textColourIds, const juce::Font& font,
           int textInset);

    // The same arguments by name: Button({.paths = ..., .images = ..., .toggleable = true, ...}). Those
    // with a default may be left out: no tooltip, no binding, not inverted, no text (in the normal
    // text colour only), a centred text.
    struct Spec
    {
        tooltips::TooltipKey key = tooltips::noTooltip;
        ref::PropertyPathList paths = {};
        ButtonImageSet images;
        bool toggleable;
        bool inverted = false;
        juce::String text = {};
        std::array<palette::ColourId, 4> textColourIds{palette::standardText, palette::transparent,
                                                       palette::transparent, palette::transparent};
        juce::Font font = {};
        int textInset = 0;
    };
    explicit Button(Spec spec);

    void refresh(juce::Value& value) override;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    // Bounds at the default image's logical size, centred in the area.
    void placeCentred(juce::Rectangle<int> area);

    // The image and the text colour id the button shows in a state.
    const MultiRes& imageFor(bool highlighted, bool down) const;
    palette::ColourId textColourIdFor(bool highlighted, bool down) const;

    const ButtonImageSet& getImages() const noexcept { return images; }
    const tooltips::TooltipKey& getTooltipKey() const noexcept { return tooltipKey; }

    using juce::Button::clicked;

protected:
    void clicked() override;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void valueChanged(juce::Value& value) override { refresh(value); }

private:
    // The image and the text of the state, at full strength.
    void paintFace(juce::Graphics& g, bool highlighted, bool down);

    tooltips::TooltipKey tooltipKey;
    ButtonImageSet images;
    juce::String text;
    std::array<palette::ColourId, 4> textColourIds;
    juce::Font font;
    int textInset;
    bool inverted;
};
} // namespace varnel::component
