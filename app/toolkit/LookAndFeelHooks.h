#pragma once
// What the look-and-feel needs to know of the kit's own widgets. The kit's
// text buttons, combo boxes and sliders implement these interfaces; the
// look-and-feel finds them with dynamic_cast and otherwise draws as the
// framework does.

#include "app/toolkit/Option.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace varnel::component
{
// Entries of a text button's colour set, in this order.
enum ButtonColourState
{
    normalState = 0,
    highlightedState = 1,
    downState = 2,
    onState = 3
};

// The colours of a text button that brings its own: rounded rectangle with
// this corner size, outline 1.0 thick.
struct ButtonColours
{
    float cornerSize = 3.0f;
    std::array<juce::Colour, 4> fill{juce::Colour(0xFF000000), juce::Colour(0xFF000000), juce::Colour(0xFF000000),
                                     juce::Colour(0xFF000000)};
    std::array<juce::Colour, 4> outline{juce::Colour(0xFFFFFFFF), juce::Colour(0xFFFFFFFF), juce::Colour(0xFFFFFFFF),
                                        juce::Colour(0xFFFFFFFF)};
    std::array<juce::Colour, 4> text{juce::Colour(0xFFFFFFFF), juce::Colour(0xFFFFFFFF), juce::Colour(0xFFFFFFFF),
                                     juce::Colour(0xFFFFFFFF)};
};

// A text button that may hold its own font (the kit's base text button).
class OwnFontButton
{
public:
    virtual ~OwnFontButton() = default;
    // The button's own font, or null to use the look-and-feel's.
    virtual const juce::Font* ownFont() const noexcept = 0;
};

// A text button drawn from its own colour set.
class ColourSetButton
{
public:
    virtual ~ColourSetButton() = default;
    virtual const ButtonColours& buttonColours() const noexcept = 0;
};

// A combo box whose options may carry icons.
class IconOptionsBox
{
public:
    virtual ~IconOptionsBox() = default;
    virtual const OptionList& boxOptions() const noexcept = 0;
    virtual bool hasIcons() const noexcept = 0;
    // The widest logical icon width among the options; 0 without icons.
    virtual int iconWidth() const noexcept = 0;
    // The icon's logical size in component pixels.
    virtual juce::Point<int> iconSize(const MultiRes& icon) const = 0;
    // Draws the icon at its logical size into the area, in the resolution
    // that suits the display.
    virtual void drawIcon(juce::Graphics& g, const MultiRes& icon, juce::Rectangle<int> area) const = 0;
};

// A slider that lays out its own track and has no text box.
class OwnTrackSlider
{
public:
    virtual ~OwnTrackSlider() = default;
    virtual juce::Rectangle<int> adjustTrackBounds(juce::Rectangle<int> localBounds) const = 0;
};
} // namespace varnel::component
