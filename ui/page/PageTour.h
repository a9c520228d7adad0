#pragma once
// The first-run tour of a device page: a welcome with two choices (automatic updates, usage
// data), then one step per part of the page. Each step darkens the page but the part it
// explains, outlines that part, shows a small coloured caption, a headline, a text and the
// buttons "Back", "Next" / "Finish" and "Skip", and its progress as dots over the status line.
// Each page gives its steps as one table, checked once on first use (a mistake throws
// std::logic_error naming the step), and the look of its texts and buttons.
//
// The tour's widgets are children of the page, above its panels; the darkening tiles and the
// status bar are the page's own. The button handlers are set once and act on the step shown,
// so no handler is replaced while it runs.

#include "app/toolkit/Dots.h"
#include "app/toolkit/Overlays.h"
#include "app/toolkit/StatusBar.h"
#include "app/toolkit/TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace varnel::component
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
    const char* caption;     // "" hides the label
    const char* headline;
    std::array<const char*, maxLines> text; // lines; null after the last
    const char* back;                       // "" hides the button
    const char* next;
    const char* skip;
    juce::Point<int> position; // where the texts start
    std::array<OutlinePoint, maxOutlinePoints> outline;
    int outlinePoints; // 0: no outline
};

// The step's text lines, translated, one per line.
juce::String tourText(const TourStep& step);

// The closed outline through the step's points on tiles of the given bounds; empty without points.
juce::Path outlinePath(const TourStep& step, std::span<const juce::Rectangle<int>> tiles);

// Throws std::logic_error naming the model and the step unless: steps in order from 0 (hidden);
// the welcome has no Back, the last no Skip, every other step all three; every shown step a
// headline, a text and Next; an outline of none or three points or more, only around tiles the
// step leaves bright.
void checkTourSteps(std::span<const TourStep> steps, int tileCount, const char* modelName);

class PageTour
{
public:
    // What the buttons ask of the page: Back (to step n - 1), Next/Finish on step n, Skip.
    struct Actions
    {
        std::function<void(int step)> back;
        std::function<void(int step)> next;
        std::function<void()> skip;
    };

    // The page's look of the tour.
    struct Style
    {
        juce::Font caption, headline, body, buttons;
        int buttonHeight;
        int buttonGap;
        int checkBoxHeight;
        int checkBoxPitch;
    };

    // The steps (checked), the page, its darkening tiles and its status bar outlive the tour.
    PageTour(std::span<const TourStep> steps, Style style, juce::Component& page, std::span<DarkOverlay> tiles,
             StatusBar& statusBar, Actions actions);

    // Adds the tiles and the tour's widgets to the page, hidden, above what it holds, and sets
    // their look. Once, before the first step is built.
    void addToPage();
    bool isOnPage() const noexcept { return onPage; }

    // Lays out and shows the tour's widgets for step n, which the page's setOnboardingStep has
    // brought into the table (0 hides the tour; anything outside the table still counts as 0).
    void buildOnboardingStep(int n);
    int getStep() const noexcept { return step; }

    // What the page does on Next (Finish on the last step) at step n, through its own way of
    // showing a step: the welcome stores its two choices in the settings section first, then the
    // next step shows, and Finish stores that the tour ran.
    void advance(int n, const juce::String& settingsSection, const std::function<void(int)>& showStep);
    // Skip: hides the tour and stores that it ran.
    void skipForGood(const juce::String& settingsSection, const std::function<void(int)>& showStep);

    juce::Label& getCaption() noexcept { return caption; }
    juce::Label& getHeadline() noexcept { return headline; }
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

    std::span<const TourStep> steps;
    Style style;
    juce::Component& page;
    std::span<DarkOverlay> tiles;
    StatusBar& statusBar;
    Actions actions;
    bool onPage = false;
    int step = 0;
    Dots dots{7.0f, 10.0f};
    juce::DrawablePath outline;
    juce::Label caption;
    juce::Label headline;
    juce::Label text;
    VarnelTextButton backButton;
    VarnelTextButton nextButton;
    VarnelTextButton skipButton;
    juce::ToggleButton automaticUpdatesBox;
    juce::ToggleButton dataAnalyticsBox;
};
} // namespace varnel::component
