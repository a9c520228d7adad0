#include "app/toolkit/TextButton.h"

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
    std::array<std::optional<int>, 4> fill;
    std::array<std::optional<int>, 4> outline;
    std::array<std::optional<int>, 4> text;
};

using Ids = std::array<std::optional<int>, 4>;

constexpr Ids three(int id)
{
    return {id, id, id, std::nullopt};
}

// Entries in the order normal, highlighted, down, on.
const std::array<StyleIds, 6> styles{{
    {{0xCCAD8, 0xCCAD9, 0xCCADA, std::nullopt},
     {0xCCADE, 0xCCADE, 0xCCAED, std::nullopt},
     {0xCCAD2, 0xCCAED, 0xCCAED, std::nullopt}},
    {{0xCCAED, 0xCCAED, 0xCCAEE, std::nullopt}, three(0xCCACE), three(0xCCAD4)},
    {{0xCCADB, 0xCCADC, 0xCCADD, std::nullopt}, three(0xCCAED), three(0xCCAED)},
    {{0xCCADB, 0xCCADC, 0xCCADD, std::nullopt}, three(0xCCAD2), three(0xCCAD2)},
    {three(0xCCAD1), three(0xCCAD0), three(0xCCAD0)},
    {{0xCCAD8, 0xCCAD9, 0xCCADA, 0xCCAD9}, {0xCCADE, 0xCCADE, 0xCCAF0, 0xCCAF0}, {0xCCAD2, 0xCCAF0, 0xCCAF0, 0xCCAF0}},
}};
} // namespace

void TextButton::setFont(const juce::Font& newFont)
{
    font = std::make_unique<juce::Font>(newFont);
}

VarnelTextButton::VarnelTextButton(int style, const juce::String& text, const juce::Font& font)
    : CustomTextButton(juce::String())
{
    applyStyle(style);
    setButtonText(text);
    setFont(font);
}

void VarnelTextButton::applyStyle(int style)
{
    if (style >= 0 && style < static_cast<int>(styles.size()))
    {
        const auto& ids = styles[static_cast<std::size_t>(style)];
        auto& colours = getColours();
        auto apply = [this](const Ids& from, std::array<juce::Colour, 4>& to) {
            for (std::size_t i = 0; i < to.size(); ++i)
                if (from[i].has_value())
                    to[i] = findColour(*from[i]);
        };
        apply(ids.fill, colours.fill);
        apply(ids.outline, colours.outline);
        apply(ids.text, colours.text);

        if (style == 1)
        {
            auto& highlighted = colours.fill[highlightedState];
            const int alpha = juce::jmin(juce::roundToInt(highlighted.getAlpha() * 0.8f), 255);
            highlighted = highlighted.withAlpha(static_cast<juce::uint8>(alpha));
        }
    }
    repaint();
}
} // namespace varnel::component
