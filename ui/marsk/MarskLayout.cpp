/*
 * Turns the MARSK page's layout tables into rectangles: each cut in kCuts, in order, removes a
 * band from one side of what is left of the page, and its columns split that band from the left,
 * one piece per region. kNames, indexed by region number, labels the regions for table errors and
 * for regionName. cuts() checks the tables once before handing them out, and regionBounds reads
 * them only through cuts().
 */
#include "ui/marsk/MarskLayout.h"

#include <stdexcept>
#include <string>

namespace varnel::component::marsk::layout
{
namespace
{
using enum Region;

// The bands fill the page height exactly: 68 + 31 + 288 + 31 + 288 + 24 = 730.
constexpr int headerHeight = 68;
constexpr int statusHeight = 24;
constexpr int captionHeight = 31;
constexpr int stripRowHeight = 288;
// The input strips take 2 × 138 = 276 of the 1304 columns, leaving 1028 for the strip rows. The
// lower row fills that exactly (2 × 157 + 7 × 102 = 1028); the upper row uses 2 × 157 + 4 × 170 =
// 994, and fillerA takes the last 34.
constexpr int inputStripWidth = 138;
constexpr int narrowStripWidth = 157;
constexpr int playbackStripWidth = 170;
constexpr int outputStripWidth = 102;

constexpr Column kHeader[] = {{header, rest}};
constexpr Column kStatus[] = {{statusLine, rest}};
// These captions are cut before the input strips, so they span the full width: 590 covers both
// inputs plus aux and mobile (276 + 314), 680 covers the four playback strips, and fillerB takes
// the remaining 34.
constexpr Column kUpperCaptions[] = {{hardwareInputsCaption, 590}, {softwareChannelsCaption, 680}, {fillerB, rest}};
constexpr Column kInput1[] = {{input1, rest}};
constexpr Column kInput2[] = {{input2, rest}};
constexpr Column kUpperStrips[] = {{auxIn, narrowStripWidth},
                                   {mobileIn, narrowStripWidth},
                                   {out12, playbackStripWidth},
                                   {out34, playbackStripWidth},
                                   {out56, playbackStripWidth},
                                   {out78, playbackStripWidth},
                                   {fillerA, rest}};
// Each caption matches the strips below it: 314 for the two mixes, 306 for three loopback strips
// and 408 for four outputs.
constexpr Column kLowerCaptions[] = {
    {masterMixesCaption, 314}, {loopbackChannelsCaption, 306}, {hardwareOutputsCaption, 408}};
constexpr Column kLowerStrips[] = {
    {mixA, narrowStripWidth},       {mixB, narrowStripWidth},       {loopback1, outputStripWidth},
    {loopback2, outputStripWidth},  {loopback3, outputStripWidth},  {speakers, outputStripWidth},
    {headphone1, outputStripWidth}, {headphone2, outputStripWidth}, {mobileOut, outputStripWidth}};

// clang-format off
const Cut kCuts[] = {
    {Side::top,    headerHeight,    kHeader},
    {Side::bottom, statusHeight,    kStatus},
    {Side::top,    captionHeight,   kUpperCaptions},
    {Side::left,   inputStripWidth, kInput1},
    {Side::left,   inputStripWidth, kInput2},
    {Side::top,    stripRowHeight,  kUpperStrips},
    {Side::top,    captionHeight,   kLowerCaptions},
    {Side::top,    stripRowHeight,  kLowerStrips},
};
// clang-format on

constexpr const char* kNames[regionCount] = {
    "header",
    "caption Hardware inputs",
    "caption Software channels",
    "caption Master mixes",
    "caption Loopback channels",
    "caption Hardware outputs",
    "input 1",
    "input 2",
    "aux in",
    "mobile in",
    "out 1/2",
    "out 3/4",
    "out 5/6",
    "out 7/8",
    "mix A",
    "mix B",
    "loopback 1",
    "loopback 2",
    "loopback 3",
    "speakers",
    "headphone 1",
    "headphone 2",
    "mobile out",
    "status line",
    "filler A",
    "filler B",
};

// The message names the offending region so a table mistake can be found without a debugger.
[[noreturn]] void tableError(const std::string& name, const std::string& what)
{
    throw std::logic_error("MARSK page layout, \"" + name + "\": " + what);
}

// Runs once: every region placed exactly once, a column of the rest only last in its cut.
void checkTables()
{
    // Counts each region's appearances across all cuts; a region that stays at 0 is reported after
    // the loop.
    std::array<int, regionCount> placed{};
    for (const auto& cut : kCuts)
        for (std::size_t i = 0; i < cut.columns.size(); ++i)
        {
            const auto& column = cut.columns[i];
            const auto index = static_cast<std::size_t>(column.region);
            if (index >= placed.size())
                tableError("region " + std::to_string(index), "outside the region list");
            if (++placed[index] != 1)
                tableError(kNames[index], "placed twice");
            // A rest column before the last would leave nothing for the columns after it; rest
            // itself (-1) is exempt from the negative-width test.
            if (column.width == rest ? i + 1 != cut.columns.size() : column.width < 0)
                tableError(kNames[index], "takes the rest before the last column, or a negative width");
        }
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i] == 0)
            tableError(kNames[i], "placed nowhere");
}

void ensureChecked()
{
    // The comma expression runs the check while the function-local static is initialised, so only
    // on the first call. If the check throws, the static stays uninitialised and the next call
    // checks again.
    static const bool checked = (checkTables(), true);
    (void)checked;
}
} // namespace

std::span<const Cut> cuts()
{
    ensureChecked();
    return kCuts;
}

const char* regionName(Region region)
{
    const auto index = static_cast<std::size_t>(region);
    // A value outside the enum's range gives "?" instead of reading past kNames.
    return index < std::size(kNames) ? kNames[index] : "?";
}

std::array<juce::Rectangle<int>, regionCount> regionBounds(juce::Rectangle<int> page)
{
    std::array<juce::Rectangle<int>, regionCount> bounds;
    auto left = page;
    for (const auto& cut : cuts())
    {
        // JUCE's removeFrom calls clamp to what remains, so an oversized cut or column gets only
        // the leftover space, which may be empty.
        auto band = cut.side == Side::top      ? left.removeFromTop(cut.size)
                    : cut.side == Side::bottom ? left.removeFromBottom(cut.size)
                                               : left.removeFromLeft(cut.size);
        for (const auto& column : cut.columns)
            bounds[static_cast<std::size_t>(column.region)] =
                column.width == rest ? band.removeFromLeft(band.getWidth()) : band.removeFromLeft(column.width);
    }
    return bounds;
}

juce::Rectangle<int> stereoLinkButtonBounds(int buttonWidth, int buttonHeight)
{
    constexpr int centreX = 137;
    constexpr int centreY = 184;
    // An odd width is centred on 137.5: width 25 gives x = 137 + (1 − 25) / 2 = 125, spanning 125
    // to 149. The height is placed the same way around 184.5.
    return {centreX + (1 - buttonWidth) / 2, centreY + (1 - buttonHeight) / 2, buttonWidth, buttonHeight};
}

juce::Rectangle<int> linkCoverBounds(juce::Rectangle<int> input2)
{
    return input2.reduced(1);
}
} // namespace varnel::component::marsk::layout
