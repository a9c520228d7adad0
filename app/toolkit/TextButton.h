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
    // Styles 0 to 5; see applyStyle.
    VarnelTextButton(int style, const juce::String& text, const juce::Font& font);

    // Sets the colour set of the style from the palette and repaints. A
    // style outside 0..5 changes no colour.
    void applyStyle(int style);
};
} // namespace varnel::component
