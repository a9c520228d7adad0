/*
 * Turns two tables into child bounds: kBands gives each band a height and its column widths,
 * kPlacements gives each Area a band, a first column and a column count. boundsOf cuts the page
 * into bands, cuts the band into columns and unites the placement's run of columns; overlayTiles
 * returns every column of every band. The entry points first run checkLayoutTables once, so a bad
 * table throws on first use. kPlacements is indexed by the Area's value, so its rows must stay in
 * the enum's order.
 */
#include "ui/pello/PelloLayout.h"

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::component::pello::layout
{
namespace
{
// The strip band's height is 0 because bandBounds gives that band whatever the other three leave
// and never reads its height.
struct BandSpec
{
    Band band;
    int height;              // nominal; the strip band takes what is left
    std::vector<int> widths; // columns from the left, each its nominal width or what is left
};

// clang-format off
const BandSpec kBands[] = {
    {Band::header,   50, {pageWidth}},
    {Band::captions, 31, {332, 92, 184, 165}},
    {Band::strips,   0,  {166, 166, 92, 92, 92, 165}},
    {Band::status,   23, {pageWidth}},
};
// clang-format on

// clang-format off
constexpr Placement kPlacements[] = {
    {Area::inputsCaption,     "inputs caption",     Band::captions, 0, 1},
    {Area::outputsCaption,    "outputs caption",    Band::captions, 1, 2},
    {Area::monitoringCaption, "monitoring caption", Band::captions, 3, 1},
    {Area::microphoneStrip,   "microphone strip",   Band::strips,   0, 1},
    {Area::instrumentStrip,   "instrument strip",   Band::strips,   1, 1},
    {Area::loopbackStrip,     "loopback strip",     Band::strips,   2, 1},
    {Area::speakerStrip,      "speaker strip",      Band::strips,   3, 1},
    {Area::headphoneStrip,    "headphone strip",    Band::strips,   4, 1},
    {Area::monitorPanel,      "monitor panel",      Band::strips,   5, 1},
    {Area::statusBar,         "status bar",         Band::status,   0, 1},
    {Area::measurementBanner, "measurement banner", Band::strips,   0, 2},
};
// clang-format on

const BandSpec& bandSpec(Band band)
{
    // kBands is indexed by the Band's value; checkLayoutTables makes sure each row sits at its
    // band's index.
    return kBands[static_cast<std::size_t>(band)];
}

// Gives messages such as: PELLO page layout, "band table": bands out of order.
[[noreturn]] void tableError(const char* name, const std::string& what)
{
    throw std::logic_error(std::string("PELLO page layout, \"") + name + "\": " + what);
}

// Runs once: every band of the table in its place, full-width bands, placements in range and
// each area placed exactly once.
void checkLayoutTables()
{
    // The column widths of each band must add up to 773; for the captions, 332 + 92 + 184 + 165 =
    // 773.
    for (std::size_t i = 0; i < std::size(kBands); ++i)
    {
        const auto& band = kBands[i];
        if (static_cast<std::size_t>(band.band) != i)
            tableError("band table", "bands out of order");
        if (std::accumulate(band.widths.begin(), band.widths.end(), 0) != pageWidth)
            tableError("band table", "a band's columns do not add up to the page width");
    }
    // The four bands have 1 + 4 + 6 + 1 = 12 columns, which must equal overlayCount, because
    // overlayTiles writes one tile per column into an array of that size.
    std::size_t columns = 0;
    for (const auto& band : kBands)
        columns += band.widths.size();
    if (columns != overlayCount)
        tableError("band table", "the overlay tiles are not one per column");
    // Counts the placements of each area value. A value past the table's size, or a second
    // placement of one area, fails.
    std::vector<int> placed(std::size(kPlacements), 0);
    for (const auto& p : kPlacements)
    {
        const auto& band = bandSpec(p.band);
        // For example, the outputs caption starts at column 1 and spans 2, and 1 + 2 = 3 is within
        // the captions band's 4 columns.
        if (p.columns < 1 || p.firstColumn < 0 || p.firstColumn + p.columns > static_cast<int>(band.widths.size()))
            tableError(p.name, "columns outside its band");
        const auto index = static_cast<std::size_t>(p.area);
        if (index >= placed.size() || ++placed[index] != 1)
            tableError(p.name, "placed twice or out of the area list");
    }
}

void ensureChecked()
{
    // The static is initialised once. If the check throws, the static stays uninitialised and the
    // next call runs the check again.
    static const bool checked = (checkLayoutTables(), true);
    (void)checked;
}

juce::Rectangle<int> bandBounds(Band band, juce::Rectangle<int> page)
{
    auto rest = page;
    const auto header = rest.removeFromTop(bandSpec(Band::header).height);
    const auto status = rest.removeFromBottom(bandSpec(Band::status).height);
    const auto captions = rest.removeFromTop(bandSpec(Band::captions).height);
    switch (band)
    {
        case Band::header: return header;
        case Band::captions: return captions;
        case Band::strips: return rest;
        case Band::status: return status;
    }
    // Reached only for a value outside the four bands, and gives an empty rectangle.
    return {};
}

// Columns are cut from the left at their nominal widths, and removeFromLeft clamps to what is
// left. On a page 700 wide, the strips' first five columns take 608, so the monitor column gets 92
// instead of 165.
std::vector<juce::Rectangle<int>> columnsOf(Band band, juce::Rectangle<int> page)
{
    auto rest = bandBounds(band, page);
    std::vector<juce::Rectangle<int>> columns;
    for (const int width : bandSpec(band).widths)
        columns.push_back(rest.removeFromLeft(width));
    return columns;
}

// Checks the tables first, then indexes by the area's value.
const Placement& placementOf(Area area)
{
    ensureChecked();
    return kPlacements[static_cast<std::size_t>(area)];
}
} // namespace

std::span<const Placement> placements()
{
    ensureChecked();
    return kPlacements;
}

juce::Rectangle<int> boundsOf(Area area, juce::Rectangle<int> page)
{
    const auto& p = placementOf(area);
    const auto columns = columnsOf(p.band, page);
    // The outputs caption unites caption columns 1 and 2, giving x 332 to 608, which is 276 wide
    // like its image. The measurement banner unites strip columns 0 and 1, giving x 0 to 332.
    auto bounds = columns[static_cast<std::size_t>(p.firstColumn)];
    for (int c = 1; c < p.columns; ++c)
        bounds = bounds.getUnion(columns[static_cast<std::size_t>(p.firstColumn + c)]);
    return bounds;
}

std::array<juce::Rectangle<int>, overlayCount> overlayTiles(juce::Rectangle<int> page)
{
    ensureChecked();
    std::array<juce::Rectangle<int>, overlayCount> tiles;
    // Filled in band order. The check's column count of 12 keeps next within the array.
    std::size_t next = 0;
    for (const Band band : {Band::header, Band::captions, Band::strips, Band::status})
        for (const auto& column : columnsOf(band, page))
            tiles[next++] = column;
    return tiles;
}
} // namespace varnel::component::pello::layout
