#pragma once
// The first-run tour of the MARSK page: a welcome with two choices (automatic updates, usage
// data), then one step per group of the page (hardware inputs, software channels, master mixes,
// loopback, hardware outputs). Each step darkens the page but the group it explains, outlines
// that group, shows a title, a heading, a text and the buttons "Back", "Next" / "Finish" and
// "Skip", and its progress as dots over the status line. The steps are one table, checked once
// on first use (a mistake throws std::logic_error naming the step).
//
// The tour's widgets are children of the page, above its panels; the darkening tiles and the
// status bar are the page's own. The button handlers are set once and act on the step shown,
// so no handler is replaced while it runs.

#include "app/toolkit/Dots.h"
#include "app/toolkit/Overlays.h"
#include "app/toolkit/StatusBar.h"
#include "app/toolkit/TextButton.h"
#include "ui/marsk/MarskLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace varnel::component::marsk
{
// A corner of a darkening tile.
enum class Corner
{
    topLeft = 0,
    topRight = 1,
    bottomLeft = 2,
    bottomRight = 3,
};

// A point of a step's outline: the tile's corner moved inwards by dx and dy.
struct OutlinePoint
{
    int tile;
    Corner corner;
    float dx;
    float dy;
};

struct TourStep
{
    static constexpr int maxLines = 5;
    static constexpr int maxOutlinePoints = 6;

    int step;
    std::uint32_t darkTiles; // bit k: tile k is dark
    const char* title;       // "" hides the label
    const char* heading;
    std::array<const char*, maxLines> text; // lines; null after the last
    const char* back;                       // "" hides the button
    const char* next;
    const char* skip;
    juce::Point<int> position; // where the texts start
    std::array<OutlinePoint, maxOutlinePoints> outline;
    int outlinePoints; // 0: no outline
};

inline constexpr int tourStepCount = 7; // 0 (hidden) to 6
std::span<const TourStep> tourSteps();

// The step's text: its lines translated one by one and joined with "\n".
juce::String tourText(const TourStep& step);

// The closed outline through the step's points on tiles of the given bounds; empty without points.
juce::Path outlinePath(const TourStep& step, std::span<const juce::Rectangle<int>> tiles);

class FirstRunTour
{
public:
    using Tiles = std::array<DarkOverlay, layout::regionCount>;

    // What the buttons ask of the page: Back (to step n - 1), Next/Finish on step n, Skip.
    struct Actions
    {
        std::function<void(int step)> back;
        std::function<void(int step)> next;
        std::function<void()> skip;
    };

    FirstRunTour(juce::Component& page, Tiles& tiles, StatusBar& statusBar, Actions actions);

    // Adds the tiles and the tour's widgets to the page, hidden, above what it holds, and sets
    // their look. Once, before the first show.
    void addToPage();
    bool isOnPage() const noexcept { return onPage; }

    // Shows step n (0 hides the tour; 7 and above count as 0).
    void show(int n);
    int getStep() const noexcept { return step; }

    juce::Label& getTitle() noexcept { return title; }
    juce::Label& getHeading() noexcept { return heading; }
    juce::Label& getText() noexcept { return text; }
    VarnelTextButton& getBackButton() noexcept { return backButton; }
    VarnelTextButton& getNextButton() noexcept { return nextButton; }
    VarnelTextButton& getSkipButton() noexcept { return skipButton; }
    juce::ToggleButton& getAutomaticUpdatesBox() noexcept { return automaticUpdatesBox; }
    juce::ToggleButton& getDataAnalyticsBox() noexcept { return dataAnalyticsBox; }
    juce::DrawablePath& getOutline() noexcept { return outline; }
    Dots& getDots() noexcept { return dots; }

private:
    void layOutTexts(const TourStep& r, int x, int& y);
    void layOutButtons(const TourStep& r, int x, int y);

    juce::Component& page;
    Tiles& tiles;
    StatusBar& statusBar;
    Actions actions;
    bool onPage = false;
    int step = 0;
    Dots dots{7.0f, 10.0f};
    juce::DrawablePath outline;
    juce::Label title;
    juce::Label heading;
    juce::Label text;
    VarnelTextButton backButton;
    VarnelTextButton nextButton;
    VarnelTextButton skipButton;
    juce::ToggleButton automaticUpdatesBox;
    juce::ToggleButton dataAnalyticsBox;
};
} // namespace varnel::component::marsk
