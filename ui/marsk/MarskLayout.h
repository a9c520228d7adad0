#pragma once
// Where the MARSK page puts its children. The page is carved from the outside in: each cut
// takes a band of the given size from one side of what is left (never more than is left) and
// splits it, from the left, into the columns of its regions. Every region is one child; the
// dark tiles of the firmware banner and the tour take the regions' bounds, tile k region k.
// The tables are checked once, on first use; a mistake throws std::logic_error naming the
// region.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <span>

namespace varnel::component::marsk::layout
{
inline constexpr int pageWidth = 1304;
inline constexpr int pageHeight = 730;

// The page's regions, by their number.
enum class Region
{
    header = 0,
    hardwareInputsCaption = 1,
    softwareChannelsCaption = 2,
    masterMixesCaption = 3,
    loopbackChannelsCaption = 4,
    hardwareOutputsCaption = 5,
    input1 = 6,
    input2 = 7,
    auxIn = 8,
    mobileIn = 9,
    out12 = 10,
    out34 = 11,
    out56 = 12,
    out78 = 13,
    mixA = 14,
    mixB = 15,
    loopback1 = 16,
    loopback2 = 17,
    loopback3 = 18,
    speakers = 19,
    headphone1 = 20,
    headphone2 = 21,
    mobileOut = 22,
    statusLine = 23,
    fillerA = 24,
    fillerB = 25,
};
inline constexpr int regionCount = 26;

enum class Side
{
    top,
    bottom,
    left,
};

// A column of a cut: its region and width; rest takes what is left of the band.
struct Column
{
    Region region;
    int width;
};
inline constexpr int rest = -1;

struct Cut
{
    Side side;
    int size; // rows for top and bottom, columns for left
    std::span<const Column> columns;
};

// The cuts in the order the page makes them.
std::span<const Cut> cuts();

// Every region's bounds in a page of the given size, by region number.
std::array<juce::Rectangle<int>, regionCount> regionBounds(juce::Rectangle<int> page);

const char* regionName(Region region);

// Placed after the strips, relative to the page: the stereo-link button straddles the border of
// the two input strips, centred on the point (137.5, 184.5); the link cover lies over input 2,
// inset by one pixel.
juce::Rectangle<int> stereoLinkButtonBounds(int buttonWidth, int buttonHeight);
juce::Rectangle<int> linkCoverBounds(juce::Rectangle<int> input2);

// The firmware banner, at fixed places.
namespace banner
{
inline const juce::Rectangle<int> updateFirmware{350, 410, 180, 40};
inline const juce::Rectangle<int> manualUpdate{550, 410, 180, 40};
inline const juce::Rectangle<int> cancel{750, 410, 180, 40};
inline const juce::Rectangle<int> title{450, 225, 450, 40};
inline const std::array<juce::Rectangle<int>, 3> lines{{{450, 285, 450, 25}, {450, 315, 450, 25}, {450, 345, 450, 25}}};
} // namespace banner
} // namespace varnel::component::marsk::layout
