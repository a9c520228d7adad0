/*
 * Defines the PELLO first-run tour as a constant table of steps and hands it, with a fixed style,
 * to the shared PageTour. Each step gives a bit mask of the overlay tiles that stay covered, the
 * texts and buttons it shows, and four frame points taken from tile corners that outline the
 * revealed area. The table is validated once, on first use, before any caller sees it.
 */
#include "ui/pello/FirstRunTour.h"

#include "app/toolkit/Fonts.h"

namespace varnel::component::pello
{
namespace
{
using enum Corner;

constexpr int buttonHeight = 32;
constexpr int buttonGap = 10;
constexpr int checkBoxPitch = 28;
constexpr int checkBoxHeight = 18;
// Every frame point lies this far inside its tile's corner.
constexpr float frameInsetX = 1.5f;
constexpr float frameInsetY = 1.0f;

// One bit per overlay tile; the tile list below has twelve, which gives 4095. The 16-bit type
// holds at most 16 tiles.
constexpr std::uint16_t allTiles = (1u << layout::overlayCount) - 1u;

// Clears the bit of each revealed tile from the full mask: allBut({1, 5, 6}) is 4095 minus 2, 32
// and 64, so 3997.
constexpr std::uint16_t allBut(std::initializer_list<int> revealed)
{
    std::uint16_t mask = allTiles;
    for (const int k : revealed)
        mask = static_cast<std::uint16_t>(mask & ~(1u << k));
    return mask;
}

// Tiles (see the page layout): 0 header, 1 inputs caption, 2 loopback caption piece, 3 speaker
// and headphone caption piece, 4 monitoring caption, 5 to 10 the strips from the microphone to
// the monitor panel, 11 status line.
const TourStep kSteps[] = {
    {0, 0, "", "", {}, "", "", "", {0, 0}, {}, 0},
    {1,
     allTiles,
     "Welcome to PELLO",
     "Make yourself heard.",
     {"Take control of your VARNEL PELLO with the", "KORVANE app. Quickly set and monitor your",
      "levels, mute microphones or control your sound", "processing from your computer."},
     "",
     "Next",
     "Skip",
     {85, 60},
     {},
     0},
    {2,
     allBut({1, 5, 6}),
     "",
     "Hardware inputs",
     {"Connect a mic or instrument to PELLO"},
     "Back",
     "Next",
     "Skip",
     {380, 85},
     {{{1, topLeft, frameInsetX, frameInsetY},
       {1, topRight, frameInsetX, frameInsetY},
       {6, bottomRight, frameInsetX, frameInsetY},
       {5, bottomLeft, frameInsetX, frameInsetY}}},
     4},
    {3,
     allBut({7}),
     "",
     "Loopback",
     {"Record your computer audio"},
     "Back",
     "Next",
     "Skip",
     {60, 85},
     {{{7, topLeft, frameInsetX, frameInsetY},
       {7, topRight, frameInsetX, frameInsetY},
       {7, bottomRight, frameInsetX, frameInsetY},
       {7, bottomLeft, frameInsetX, frameInsetY}}},
     4},
    {4,
     allBut({3, 8, 9, 11}),
     "",
     "Hardware outputs",
     {"Control your hardware output loudness"},
     "Back",
     "Next",
     "Skip",
     {60, 85},
     {{{3, topLeft, frameInsetX, frameInsetY},
       {3, topRight, frameInsetX, frameInsetY},
       {9, bottomRight, frameInsetX, frameInsetY},
       {8, bottomLeft, frameInsetX, frameInsetY}}},
     4},
    {5,
     allBut({4, 10}),
     "",
     "Monitoring settings",
     {"Define how you want to monitor your signal. Direct", "monitoring means you listen to the input signal of the",
      "interface rather than your computer playback."},
     "Back",
     "Finish",
     "",
     {80, 85},
     {{{4, topLeft, frameInsetX, frameInsetY},
       {4, topRight, frameInsetX, frameInsetY},
       {10, bottomRight, frameInsetX, frameInsetY},
       {10, bottomLeft, frameInsetX, frameInsetY}}},
     4},
};
// Ties the table's length to the count the header declares.
static_assert(std::size(kSteps) == tourStepCount);

// Runs checkTourSteps on the first call only, through a function-local static, then returns the
// table.
const TourStep* checkedSteps()
{
    static const bool checked = [] {
        checkTourSteps(kSteps, layout::overlayCount, "PELLO");
        return true;
    }();
    (void)checked;
    return kSteps;
}

// Four fonts, then four metrics, in the order PageTour::Style takes them; the first font is built
// in bold from the interface typeface by name.
PageTour::Style tourStyle()
{
    return {juce::Font(uiTypefaceName(), 14.0f, juce::Font::bold),
            boldFont(40.0f),
            regularFont(20.0f),
            boldFont(14.0f),
            buttonHeight,
            buttonGap,
            checkBoxHeight,
            checkBoxPitch};
}
} // namespace

// Every step, the empty step 0 included, returned only after the one-time check.
std::span<const TourStep> tourSteps()
{
    return {checkedSteps(), std::size(kSteps)};
}

FirstRunTour::FirstRunTour(juce::Component& pageToCover, Overlays& tiles, StatusBar& status, Actions toRun)
    : PageTour(tourSteps(), tourStyle(), pageToCover, tiles, status, std::move(toRun))
{
}
} // namespace varnel::component::pello
