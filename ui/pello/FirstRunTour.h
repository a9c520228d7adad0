#pragma once
// The first-run tour of the PELLO page: a welcome with two choices (automatic updates, usage
// data), then the inputs, the loopback strip, the outputs and the monitoring panel. Each step
// darkens the page but the area it explains, frames that area, shows a heading, a title, a text
// and the buttons "Back", "Next" / "Finish" and "Skip", and its progress as dots over the status
// line. The steps are one table, checked once on first use (a mistake throws std::logic_error
// naming the step).
//
// The tour's widgets are children of the page, above its panels; the page's darkening tiles and
// status bar are the page's own. The button handlers are set once and act on the step shown, so
// no handler is replaced while it runs.

#include "app/toolkit/Dots.h"
#include "app/toolkit/Overlays.h"
#include "app/toolkit/StatusBar.h"
#include "app/toolkit/TextButton.h"
#include "ui/pello/PelloLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace varnel::component::pello
{
// A corner of a darkening tile.
enum class Corner
{
    topLeft = 0,
    topRight = 1,
    bottomLeft = 2,
    bottomRight = 3,
};

struct FramePoint
{
    int overlay;
    Corner corner;
};

// Every frame point lies this far inside its tile's corner.
inline constexpr float frameInsetX = 1.5f;
inline constexpr float frameInsetY = 1.0f;

struct TourStep
{
    static constexpr int maxLines = 4;
    static constexpr int maxFramePoints = 4;

    int step;
    std::uint16_t shownOverlays; // bit k: tile k is dark
    const char* heading;         // "" hides the label
    const char* title;
    std::array<const char*, maxLines> text; // lines; null after the last
    const char* back;                       // "" hides the button
    const char* next;
    const char* skip;
    juce::Point<int> position; // of the first visible label
    std::array<FramePoint, maxFramePoints> frame;
    int framePoints; // 0: no frame
};

inline constexpr int tourStepCount = 6; // 0 (hidden) to 5
std::span<const TourStep> tourSteps();

// The step's text: its lines translated one by one and joined with "\n".
juce::String tourText(const TourStep& step);

// The closed frame through the step's points on tiles of the given bounds; empty without points.
juce::Path framePath(const TourStep& step, std::span<const juce::Rectangle<int>> tiles);

class FirstRunTour
{
public:
    using Overlays = std::array<DarkOverlay, layout::overlayCount>;

    // What the buttons ask of the page: Back (to step n - 1), Next/Finish on step n, Skip.
    struct Actions
    {
        std::function<void(int step)> back;
        std::function<void(int step)> next;
        std::function<void()> skip;
    };

    FirstRunTour(juce::Component& page, Overlays& overlays, StatusBar& statusBar, Actions actions);

    // Adds the tiles and the tour's widgets to the page, hidden, above what it holds, and sets
    // their look. Once, before the first show.
    void addToPage();
    bool isOnPage() const noexcept { return onPage; }

    // Shows step n (0 hides the tour; 6 and above count as 0).
    void show(int n);
    int getStep() const noexcept { return step; }

    juce::Label& getHeading() noexcept { return heading; }
    juce::Label& getTitle() noexcept { return title; }
    juce::Label& getText() noexcept { return text; }
    VarnelTextButton& getBackButton() noexcept { return backButton; }
    VarnelTextButton& getNextButton() noexcept { return nextButton; }
    VarnelTextButton& getSkipButton() noexcept { return skipButton; }
    juce::ToggleButton& getAutomaticUpdatesBox() noexcept { return automaticUpdatesBox; }
    juce::ToggleButton& getDataAnalyticsBox() noexcept { return dataAnalyticsBox; }
    juce::DrawablePath& getFrame() noexcept { return frame; }
    Dots& getProgress() noexcept { return progress; }

private:
    void layOutTexts(const TourStep& r, int& x, int& y);
    void layOutButtons(const TourStep& r, int x, int y);

    juce::Component& page;
    Overlays& overlays;
    StatusBar& statusBar;
    Actions actions;
    bool onPage = false;
    int step = 0;
    juce::Label heading;
    juce::Label title;
    juce::Label text;
    VarnelTextButton backButton;
    VarnelTextButton nextButton;
    VarnelTextButton skipButton;
    juce::ToggleButton automaticUpdatesBox;
    juce::ToggleButton dataAnalyticsBox;
    juce::DrawablePath frame;
    Dots progress{7.0f, 10.0f};
};
} // namespace varnel::component::pello
