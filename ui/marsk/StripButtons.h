#pragma once
// The image buttons of the MARSK channel strips, made from rows of their strip's button table:
// images, bound path, inversion, toggling, tooltip number and text with its style.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::component::marsk
{
// How a button shows its text.
enum class ButtonLook
{
    plain,     // no text; text colours normal only
    plainText, // a centred text in the regular font 12, the normal colour in every state
    stageText, // a centred text in the regular font 12, accent green while pressed, pointed at or on
    autosetup, // "Autosetup": bold font 13 from x 42, accent green while pressed, pointed at or on
};

struct StripButtonRow
{
    const char* name; // for table errors and tests
    std::string_view images;
    const juce::Identifier* group; // with leaf: the path group/leaf; null: the path is leaf alone
    const juce::Identifier* leaf;  // null: bound to nothing
    bool toggles;
    bool inverted;
    int tip;          // relative to the strip's tooltip base; 0: no tooltip
    const char* text; // translated when the button is made; null: no text
    ButtonLook look;
};

// The button of the row; its tooltip is section.single(tip).
std::unique_ptr<Button> makeStripButton(const StripButtonRow& row, const tooltips::TooltipKey& section);

// The row's bound path (empty list for an unbound button).
ref::PropertyPathList pathsOf(const StripButtonRow& row);

// The buttons of a table, in row order.
std::vector<std::unique_ptr<Button>> makeStripButtons(std::span<const StripButtonRow> rows,
                                                      const tooltips::TooltipKey& section);

// Checks a strip's button table once (WidgetTableCheck): every image set known, a text exactly
// where the look shows one, a binding exactly on toggling buttons, tooltip numbers inside the
// strip's block (two buttons may share a number). Throws std::logic_error naming the strip and
// the button.
void checkButtonRows(const char* strip, std::span<const StripButtonRow> rows, int tipLimit);

// A strip's button table with the widget each row makes, in the same order.
template <typename Widget>
class StripButtonTable
{
public:
    // Checks the rows (checkButtonRows): throws std::logic_error for a faulty table.
    StripButtonTable(const char* stripName, std::span<const StripButtonRow> rowsToUse,
                     std::span<const Widget> widgetsToUse, int tipLimit)
        : strip(stripName), tableRows(rowsToUse), widgets(widgetsToUse)
    {
        checkButtonRows(strip, tableRows, tipLimit);
    }

    std::span<const StripButtonRow> rows() const noexcept { return tableRows; }

    std::vector<std::unique_ptr<Button>> makeButtons(const tooltips::TooltipKey& section) const
    {
        return makeStripButtons(tableRows, section);
    }

    // The row of the widget's button; std::logic_error for a widget that is no button.
    std::size_t indexOf(Widget which) const
    {
        for (std::size_t i = 0; i < widgets.size(); ++i)
            if (widgets[i] == which)
                return i;
        throw std::logic_error(std::string("MARSK ") + strip + ": widget " + std::to_string(static_cast<int>(which))
                               + " is no button");
    }

private:
    const char* strip;
    std::span<const StripButtonRow> tableRows;
    std::span<const Widget> widgets;
};
} // namespace varnel::component::marsk
