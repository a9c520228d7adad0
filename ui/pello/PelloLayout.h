#pragma once
// Where the PELLO page puts its children: the page is cut into four bands (header, captions,
// strips, status line), each band into columns, and every child takes a run of columns of one
// band. The tables are checked once, on first use; a mistake throws std::logic_error naming
// the child.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <span>

namespace varnel::component::pello::layout
{
inline constexpr int pageWidth = 773;
inline constexpr int pageHeight = 396;

// Cut in this order: header from the top, status line from the bottom, captions from the top of
// what remains; the strips take the rest. Each takes its nominal height or what is left.
enum class Band
{
    header,
    captions,
    strips,
    status,
};

// The children the page places (the header places itself).
enum class Area
{
    inputsCaption,
    outputsCaption,
    monitoringCaption,
    microphoneStrip,
    instrumentStrip,
    loopbackStrip,
    speakerStrip,
    headphoneStrip,
    monitorPanel,
    statusBar,
    measurementBanner, // over both input strips
};

struct Placement
{
    Area area;
    const char* name;
    Band band;
    int firstColumn;
    int columns;
};

std::span<const Placement> placements();

// The child's bounds in a page of the given size.
juce::Rectangle<int> boundsOf(Area area, juce::Rectangle<int> page);

// The darkening tiles of the firmware banner and the tour, which together cover the page:
// 0 the header band, 1 to 4 the caption columns, 5 to 10 the strip columns, 11 the status band.
inline constexpr int overlayCount = 12;
std::array<juce::Rectangle<int>, overlayCount> overlayTiles(juce::Rectangle<int> page);

// The firmware banner, at fixed places.
namespace banner
{
inline const juce::Rectangle<int> updateFirmware{100, 265, 180, 40};
inline const juce::Rectangle<int> manualUpdate{300, 265, 180, 40};
inline const juce::Rectangle<int> cancel{500, 265, 180, 40};
inline const juce::Rectangle<int> title{200, 95, 450, 40};
inline const std::array<juce::Rectangle<int>, 3> lines{{{200, 145, 450, 25}, {200, 175, 450, 25}, {200, 205, 450, 25}}};
} // namespace banner
} // namespace varnel::component::pello::layout
