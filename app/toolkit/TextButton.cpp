/*
 * Maps each VarnelTextButton style to palette ids for fill, outline and text in four states.
 * applyStyle looks those ids up and copies the colours into the button's own colour set. An empty
 * entry keeps the colour the set held before: most styles leave the on state as it was, and busy
 * sets no on entry at all. After the copy, the action style's highlighted fill gets its alpha cut.
 * TextButton keeps its own font as a heap copy, which ownFont hands to the look-and-feel, and
 * which is null until setFont is called.
 */
#include "app/toolkit/TextButton.h"

#include "app/toolkit/Palette.h"

#include <array>
#include <cmath>
#include <optional>

namespace varnel::component
{
namespace
{
// Palette ids of one style; an empty entry keeps the colour the button has.
struct StyleIds
{
    std::array<std::optional<palette::ColourId>, 4> fill;
    std::array<std::optional<palette::ColourId>, 4> outline;
    std::array<std::optional<palette::ColourId>, 4> text;
};

using Ids = std::array<std::optional<palette::ColourId>, 4>;

// Gives the id for normal, highlighted and down, and leaves the on state untouched.
constexpr Ids three(palette::ColourId id)
{
    return {id, id, id, std::nullopt};
}

// Entries in the order normal, highlighted, down, on; indexed by the style.
const std::array<StyleIds, 6> styles{{
    // standard
    {{palette::controlFill, palette::controlFillHighlighted, palette::controlFillDown, std::nullopt},
     {palette::panelFrame, palette::panelFrame, palette::greenAccent, std::nullopt},
     {palette::standardText, palette::greenAccent, palette::greenAccent, std::nullopt}},
    // action
    {{palette::greenAccent, palette::greenAccent, palette::greenButtonFillDown, std::nullopt},
     three(palette::transparent),
     three(palette::textOnGreen)},
    // back
    {{palette::darkButtonFill, palette::darkButtonFillHighlighted, palette::darkButtonFillDown, std::nullopt},
     three(palette::greenAccent),
     three(palette::greenAccent)},
    // secondary
    {{palette::darkButtonFill, palette::darkButtonFillHighlighted, palette::darkButtonFillDown, std::nullopt},
     three(palette::standardText),
     three(palette::standardText)},
    // busy
    {three(palette::fillerPanelBackground), three(palette::panelBackground), three(palette::panelBackground)},
    // toggle
    {{palette::controlFill, palette::controlFillHighlighted, palette::controlFillDown, palette::controlFillHighlighted},
     {palette::panelFrame, palette::panelFrame, palette::blueAccent, palette::blueAccent},
     {palette::standardText, palette::blueAccent, palette::blueAccent, palette::blueAccent}},
}};
} // namespace

void TextButton::setFont(const juce::Font& newFont)
{
    // Each call makes a fresh copy and releases the font held before.
    font = std::make_unique<juce::Font>(newFont);
}

VarnelTextButton::VarnelTextButton(Style style, const juce::String& text, const juce::Font& font)
    : CustomTextButton(juce::String())
{
    applyStyle(style);
    setButtonText(text);
    setFont(font);
}

void VarnelTextButton::applyStyle(Style style)
{
    const auto index = static_cast<int>(style);
    // A Style cast from an int outside 0 to 5 fails this check: no colour changes, but the button
    // still repaints.
    if (index >= 0 && index < static_cast<int>(styles.size()))
    {
        const auto& ids = styles[static_cast<std::size_t>(index)];
        auto& colours = getColours();
        // Colours are looked up once, at this call, and copied; a later change of a palette colour
        // is not followed until applyStyle runs again.
        auto apply = [this](const Ids& from, std::array<juce::Colour, 4>& to) {
            for (std::size_t i = 0; i < to.size(); ++i)
                if (from[i].has_value())
                    to[i] = findColour(*from[i]);
        };
        apply(ids.fill, colours.fill);
        apply(ids.outline, colours.outline);
        apply(ids.text, colours.text);

        // The action style's highlighted fill is the same green as its normal fill; scaling its
        // alpha by 0.8 makes hovering visible, so alpha 255 becomes 204.
        if (style == Style::action)
        {
            auto& highlighted = colours.fill[highlightedState];
            const int alpha = juce::jmin(juce::roundToInt(highlighted.getAlpha() * 0.8f), 255);
            highlighted = highlighted.withAlpha(static_cast<juce::uint8>(alpha));
        }
    }
    repaint();
}
} // namespace varnel::component
