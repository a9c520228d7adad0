/*
 * Turns the rows of a strip's button table into toolkit Buttons and checks such a table.
 * makeStripButtons maps each row, in order, through makeStripButton, which builds one Button::Spec
 * from the row: its tooltip key, translated text, font, text inset and text colours follow from
 * the row's look, its images from stripImages, and its bound path from pathsOf. checkButtonRows
 * reports faulty rows through WidgetTableCheck, labelled with the strip's name.
 */
#include "ui/marsk/StripButtons.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/WidgetTableCheck.h"
#include "ui/marsk/StripImages.h"

#include <string>

namespace varnel::component::marsk
{
namespace
{
// Text heights and inset in pixels: 12 for the plain looks, 13 with a 42-pixel inset for the
// autosetup look only.
constexpr float textHeight = 12.0f;
constexpr float autosetupTextHeight = 13.0f;
constexpr int autosetupTextInset = 42;

// Four text colours, the first the normal one; the plain looks leave the other three transparent,
// the accent looks set all three to green.
constexpr std::array<palette::ColourId, 4> plainColours{palette::standardText, palette::transparent,
                                                        palette::transparent, palette::transparent};
constexpr std::array<palette::ColourId, 4> accentColours{palette::standardText, palette::greenAccent,
                                                         palette::greenAccent, palette::greenAccent};
} // namespace

// A null leaf means no binding even when a group is set; a leaf without a group becomes a path of
// its own, and a leaf with a group becomes the path group/leaf.
ref::PropertyPathList pathsOf(const StripButtonRow& row)
{
    if (row.leaf == nullptr)
        return {};
    if (row.group == nullptr)
        return ref::PropertyPathList(*row.leaf);
    return ref::PropertyPathList(ref::PropertyPath(*row.group, *row.leaf));
}

std::unique_ptr<Button> makeStripButton(const StripButtonRow& row, const tooltips::TooltipKey& section)
{
    // Tip 0 gives no tooltip; any other number is taken relative to the section, as
    // section.single(tip).
    const auto key = row.tip != 0 ? section.single(row.tip) : tooltips::noTooltip;
    const auto text = row.text != nullptr ? juce::translate(row.text) : juce::String();
    // Only stageText and autosetup get the green accent colours; plain and plainText keep the
    // plain set.
    const bool accent = row.look == ButtonLook::stageText || row.look == ButtonLook::autosetup;
    const auto font = row.look == ButtonLook::autosetup ? boldFont(autosetupTextHeight) : regularFont(textHeight);
    const int inset = row.look == ButtonLook::autosetup ? autosetupTextInset : 0;
    return std::make_unique<Button>(Button::Spec{.key = key,
                                                 .paths = pathsOf(row),
                                                 .images = stripImages::buttonImages(row.images),
                                                 .toggleable = row.toggles,
                                                 .inverted = row.inverted,
                                                 .text = text,
                                                 .textColourIds = accent ? accentColours : plainColours,
                                                 .font = font,
                                                 .textInset = inset});
}

std::vector<std::unique_ptr<Button>> makeStripButtons(std::span<const StripButtonRow> rows,
                                                      const tooltips::TooltipKey& section)
{
    std::vector<std::unique_ptr<Button>> buttons;
    for (const auto& row : rows)
        buttons.push_back(makeStripButton(row, section));
    return buttons;
}

void checkButtonRows(const char* strip, std::span<const StripButtonRow> rows, int tipLimit)
{
    WidgetTableCheck check(std::string("MARSK ") + strip + " buttons", tipLimit);
    for (const auto& row : rows)
    {
        (void)stripImages::table.buttonSpecOf(row.images);
        // A row's text must be non-null exactly when its look is not plain: a plainText row with a
        // null text fails, and so does a plain row with text.
        check.require(row.name, (row.text != nullptr) == (row.look != ButtonLook::plain),
                      "a text exactly on the buttons that show one");
        // A switch toggles its bound flag; a button that opens something binds nothing.
        check.boundIff(row.name, row.leaf != nullptr, row.toggles);
        // Inversion needs a bound flag to act on, so an inverted row with a null leaf fails.
        check.require(row.name, !row.inverted || row.leaf != nullptr, "inverted without a binding");
        check.sharedTip(row.name, row.tip);
    }
}
} // namespace varnel::component::marsk
