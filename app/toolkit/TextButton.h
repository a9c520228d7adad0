#pragma once
// The kit's text buttons: an optional own font (TextButton), an own colour
// set that the look-and-feel draws (CustomTextButton), and the six palette
// styles of the program (VarnelTextButton).

#include "app/toolkit/LookAndFeelHooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel::component
{
class TextButton : public juce::TextButton, public OwnFontButton
{
public:
    using juce::TextButton::TextButton;

    // Replaces the own font by a copy of the argument.
    void setFont(const juce::Font& font);

    const juce::Font* ownFont() const noexcept override { return font.get(); }

private:
    std::unique_ptr<juce::Font> font;
};

class CustomTextButton : public TextButton, public ColourSetButton
{
public:
    using TextButton::TextButton;

    const ButtonColours& buttonColours() const noexcept override { return colours; }
    ButtonColours& getColours() noexcept { return colours; }

private:
    ButtonColours colours; // black fills, white outlines and texts, corner 3
};

class VarnelTextButton : public CustomTextButton
{
public:
    // The palette styles, named after what they are for.
    enum class Style : int
    {
        standard = 0,  // grey; green text and outline while pressed
        action = 1,    // green with black text: the main action of a window or page
        back = 2,      // black with a green outline and text: the wizards' Back
        secondary = 3, // black with a white outline and text: Cancel beside an action
        busy = 4,      // dark grey: a button whose action is running
        toggle = 5     // grey, blue while on: the bitfield buttons
    };

    VarnelTextButton(Style style, const juce::String& text, const juce::Font& font);

    // Sets the colour set of the style from the palette and repaints. A
    // value outside the styles changes no colour.
    void applyStyle(Style style);
};
} // namespace varnel::component
