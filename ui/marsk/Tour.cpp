/*
 * Holds the MARSK tour: its table of steps, its style and the FirstRunTour built from them.
 * tourSteps checks the table against the page layout's region count the first time it is called
 * and then returns the table as a span. The constructor hands those steps and the style to
 * PageTour. Each step gives a mask of darkened tiles, texts, button labels, a position and an
 * outline of region corners, and the table's length is fixed at tourStepCount.
 */
#include "ui/marsk/Tour.h"

#include "app/toolkit/Fonts.h"

namespace varnel::component::marsk
{
namespace
{
using enum Corner;

// One bit per region of the layout, bit k for region k; the shift needs layout::regionCount to
// stay below 32.
constexpr std::uint32_t allTiles = (1u << layout::regionCount) - 1u;
// Pixel sizes of the tour's buttons and check boxes, passed on through tourStyle.
constexpr int buttonHeight = 38;
constexpr int buttonGap = 30;
constexpr int checkBoxPitch = 36;
constexpr int checkBoxHeight = 26;

// Leaves the listed tiles out of the full mask: allBut({3, 14, 15}) is allTiles with bits 3, 14
// and 15 cleared, so the master-mix caption and both mix tiles stay out of the mask.
constexpr std::uint32_t allBut(std::initializer_list<int> bright)
{
    std::uint32_t mask = allTiles;
    for (const int k : bright)
        mask &= ~(1u << k);
    return mask;
}

// Tiles are the regions of the page's layout: 1 to 5 the group captions, 6 to 9 the hardware
// inputs, 10 to 13 the software channels, 14 and 15 the mixes, 16 to 18 the loopbacks, 19 to 22
// the hardware outputs.
const TourStep kSteps[] = {
    {0, 0, "", "", {}, "", "", "", {0, 0}, {}, 0},
    {1,
     allTiles,
     "Welcome to MARSK",
     "Make yourself heard.",
     {"Take control of your VARNEL MARSK", "with the KORVANE app. Quickly", "set and monitor your levels, mute",
      "microphones or control your mixes from", "your computer."},
     "",
     "Next",
     "Skip",
     {100, 250},
     {},
     0},
    {2,
     allBut({1, 6, 7, 8, 9}),
     "",
     "Hardware inputs",
     {"Connect a mic, instrument, line or", "mobile device to your MARSK"},
     "Back",
     "Next",
     "Skip",
     {670, 140},
     {{{1, topLeft, 1.5f, 1.0f},
       {1, topRight, 1.5f, 1.0f},
       {9, bottomRight, 1.5f, 0.0f},
       {8, bottomLeft, -1.5f, 0.0f},
       {7, bottomRight, 1.5f, 1.0f},
       {6, bottomLeft, 1.5f, 1.0f}}},
     6},
    {3,
     allBut({2, 10, 11, 12, 13}),
     "",
     "Software channels",
     {"Route audio from your computer software", "to the master mixes"},
     "Back",
     "Next",
     "Skip",
     {80, 140},
     {{{2, topLeft, 1.5f, 1.0f},
       {2, topRight, 1.5f, 1.0f},
       {13, bottomRight, 1.5f, 1.0f},
       {10, bottomLeft, 1.5f, 1.0f}}},
     4},
    {4,
     allBut({3, 14, 15}),
     "",
     "Master mixes",
     {"Create a mix and send it to your outputs"},
     "Back",
     "Next",
     "Skip",
     {610, 450},
     {{{3, topLeft, 1.5f, 1.0f},
       {3, topRight, 1.5f, 1.0f},
       {15, bottomRight, 1.5f, 1.0f},
       {14, bottomLeft, 1.5f, 1.0f}}},
     4},
    {5,
     allBut({4, 16, 17, 18}),
     "",
     "Loopback",
     {"Record any input including your", "computer audio back into the computer"},
     "Back",
     "Next",
     "Skip",
     {60, 450},
     {{{4, topLeft, 1.5f, 1.0f},
       {4, topRight, 1.5f, 1.0f},
       {18, bottomRight, 1.5f, 1.0f},
       {16, bottomLeft, 1.5f, 1.0f}}},
     4},
    {6,
     allBut({5, 19, 20, 21, 22}),
     "",
     "Hardware outputs",
     {"Send any channel or mix to a hardware", "output"},
     "Back",
     "Finish",
     "",
     {150, 450},
     {{{5, topLeft, 1.5f, 1.0f},
       {5, topRight, 1.5f, 1.0f},
       {22, bottomRight, 1.5f, 1.0f},
       {19, bottomLeft, 1.5f, 1.0f}}},
     4},
};
// The table must keep exactly tourStepCount rows, the hidden step 0 plus the six shown steps.
static_assert(std::size(kSteps) == tourStepCount);

const TourStep* checkedSteps()
{
    // A function-local static runs checkTourSteps once, on the first call; if the check throws,
    // the static stays uninitialized and the next call runs the check again.
    static const bool checked = [] {
        checkTourSteps(kSteps, layout::regionCount, "MARSK");
        return true;
    }();
    (void)checked;
    return kSteps;
}

PageTour::Style tourStyle()
{
    // Brace order follows the members of PageTour::Style: two bold fonts of the UI typeface at 22
    // and 55, then regular 24 and bold 16, then the four pixel sizes above.
    return {juce::Font(uiTypefaceName(), 22.0f, juce::Font::bold),
            juce::Font(uiTypefaceName(), 55.0f, juce::Font::bold),
            regularFont(24.0f),
            boldFont(16.0f),
            buttonHeight,
            buttonGap,
            checkBoxHeight,
            checkBoxPitch};
}
} // namespace

std::span<const TourStep> tourSteps()
{
    // The span covers all seven rows, step 0 included; the check runs before the span is made.
    return {checkedSteps(), std::size(kSteps)};
}

// The steps and the style are built before PageTour is constructed; the actions are moved, not
// copied, into PageTour.
FirstRunTour::FirstRunTour(juce::Component& pageToCover, Tiles& darkTiles, StatusBar& status, Actions toRun)
    : PageTour(tourSteps(), tourStyle(), pageToCover, darkTiles, status, std::move(toRun))
{
}
} // namespace varnel::component::marsk
