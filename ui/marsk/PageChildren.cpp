/*
 * Holds the one table of the page's channel and mix panels and checks it before any caller sees
 * it. Both panels and panel go through ensureChecked, so a bad row throws std::logic_error on
 * first use, naming its region through tableError. Rows run in ascending tooltip order.
 */
#include "ui/marsk/PageChildren.h"

#include <stdexcept>
#include <string>

namespace varnel::component::marsk::children
{
namespace
{
using layout::Region;
using enum Kind;

// clang-format off
const PanelSpec kPanels[] = {
    {Region::input1,     input,  100, 200, "Input1",     "Input 1"},
    {Region::input2,     input,  200, 300, "Input2",     "Input 2"},
    {Region::auxIn,      common, 300, 310, "AuxIn",      "Aux in",    true,  1},
    {Region::mobileIn,   common, 310, 320, "MobileIn",   "Mobile in", true,  2},
    {Region::out12,      common, 320, 330, "Out12",      "Out 1/2",   false, 3},
    {Region::out34,      common, 330, 340, "Out34",      "Out 3/4",   false, 4},
    {Region::out56,      common, 340, 350, "Out56",      "Out 5/6",   false, 5},
    {Region::out78,      common, 350, 360, "Out78",      "Out 7/8",   false, 6},
    {Region::mixA,       mix,    360, 370, "MixerA",     "Mix A"},
    {Region::mixB,       mix,    370, 380, "MixerB",     "Mix B"},
    // 1390 to 1399 belong to no panel.
    {Region::loopback1,  output, 380, 390, "Loopback",   "",          false, 0, false, OutputIcon::loopback1},
    {Region::loopback2,  output, 400, 410, "Loopback2",  "",          false, 0, false, OutputIcon::loopback2},
    {Region::loopback3,  output, 410, 420, "Loopback3",  "",          false, 0, false, OutputIcon::loopback3},
    {Region::speakers,   output, 420, 430, "Speakers",   "",          false, 0, true,  OutputIcon::speakers},
    {Region::headphone1, output, 430, 440, "Headphone1", "",          false, 0, true,  OutputIcon::headphone1},
    {Region::headphone2, output, 440, 450, "Headphone2", "",          false, 0, true,  OutputIcon::headphone2},
    {Region::mobileOut,  output, 450, 460, "MobileOut",  "",          false, 0, true,  OutputIcon::mobile},
};
// clang-format on

[[noreturn]] void tableError(Region region, const std::string& what)
{
    throw std::logic_error(std::string("MARSK page children, \"") + layout::regionName(region) + "\": " + what);
}

// Runs once: tooltip blocks inside the page's block, after the header's and the link button's
// numbers, in ascending order without overlap; a group for every panel; no region twice.
void checkTable()
{
    // Starting at 11 keeps every panel block clear of the header's block and the link button's 10.
    int previousEnd = stereoLinkTooltip + 1;
    bool seen[layout::regionCount] = {};
    for (const auto& row : kPanels)
    {
        // Gaps pass but overlap does not: Loopback ends at 390 and Loopback2 starts at 400; a
        // start below 390 would throw. Each end must stay at most 4000, so 1000 + 460 fits in
        // 5000.
        if (row.tooltipFrom < previousEnd || row.tooltipTo <= row.tooltipFrom
            || pageTooltipFirst + row.tooltipTo > pageTooltipLast)
            tableError(row.region, "tooltip block outside the page's or overlapping another");
        previousEnd = row.tooltipTo;
        // Output rows pass an empty default name, which is allowed; only a null name or an empty
        // group fails.
        if (row.group == nullptr || *row.group == '\0' || row.defaultName == nullptr)
            tableError(row.region, "no group or no default name");
        // Indexing needs every region to be below layout::regionCount.
        auto& once = seen[static_cast<std::size_t>(row.region)];
        if (once)
            tableError(row.region, "listed twice");
        once = true;
        if ((row.kind == common) != (row.channel >= 1 && row.channel <= 6))
            tableError(row.region, "a common strip needs a channel of 1 to 6, no other panel has one");
    }
}

void ensureChecked()
{
    // The local static is initialised once, thread-safe under C++11; if checkTable throws,
    // initialisation does not complete and the next call checks again.
    static const bool checked = (checkTable(), true);
    (void)checked;
}
} // namespace

std::span<const PanelSpec> panels()
{
    ensureChecked();
    return kPanels;
}

// tableError never returns, so the end of the search needs no return value.
const PanelSpec& panel(layout::Region region)
{
    for (const auto& row : panels())
        if (row.region == region)
            return row;
    tableError(region, "no panel of the table");
}
} // namespace varnel::component::marsk::children
