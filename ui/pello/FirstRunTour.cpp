#include "ui/pello/FirstRunTour.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"

#include <stdexcept>
#include <string>

namespace varnel::component::pello
{
namespace
{
using enum Corner;

constexpr std::uint16_t allTiles = (1u << layout::overlayCount) - 1u;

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
     {{{1, topLeft}, {1, topRight}, {6, bottomRight}, {5, bottomLeft}}},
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
     {{{7, topLeft}, {7, topRight}, {7, bottomRight}, {7, bottomLeft}}},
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
     {{{3, topLeft}, {3, topRight}, {9, bottomRight}, {8, bottomLeft}}},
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
     {{{4, topLeft}, {4, topRight}, {10, bottomRight}, {10, bottomLeft}}},
     4},
};
static_assert(std::size(kSteps) == tourStepCount);

[[noreturn]] void fail(int step, const std::string& what)
{
    throw std::logic_error("PELLO tour step " + std::to_string(step) + ": " + what);
}

// Once: steps in order; the welcome has no Back, the last no Skip, every other step all three;
// a frame only around tiles the step leaves light.
void checkSteps()
{
    static const bool checked = [] {
        for (int i = 0; i < tourStepCount; ++i)
        {
            const auto& s = kSteps[i];
            if (s.step != i)
                fail(i, "out of order");
            if (i == 0)
                continue;
            if (*s.title == '\0' || s.text[0] == nullptr || *s.next == '\0')
                fail(i, "a shown step needs a title, a text and Next");
            if ((i == 1) != (*s.back == '\0'))
                fail(i, "only the first shown step has no Back");
            if ((i == tourStepCount - 1) != (*s.skip == '\0'))
                fail(i, "only the last step has no Skip");
            if (s.framePoints != 0 && s.framePoints != TourStep::maxFramePoints)
                fail(i, "a frame has four corners");
            for (int p = 0; p < s.framePoints; ++p)
            {
                const auto& point = s.frame[static_cast<std::size_t>(p)];
                if (point.overlay < 0 || point.overlay >= layout::overlayCount)
                    fail(i, "frame point on no tile");
                if ((s.shownOverlays & (1u << point.overlay)) != 0)
                    fail(i, "frame around a darkened tile");
            }
        }
        return true;
    }();
    (void)checked;
}

juce::Point<float> cornerOf(juce::Rectangle<int> tile, Corner corner)
{
    const auto r = tile.toFloat();
    const bool right = corner == topRight || corner == bottomRight;
    const bool bottom = corner == bottomLeft || corner == bottomRight;
    return {right ? r.getRight() - frameInsetX : r.getX() + frameInsetX,
            bottom ? r.getBottom() - frameInsetY : r.getY() + frameInsetY};
}

void styleLabel(juce::Label& label, const juce::Font& font, palette::ColourId colour)
{
    label.setFont(font);
    label.setColour(juce::Label::textColourId, label.findColour(colour));
    label.setJustificationType(juce::Justification::topLeft);
}

void styleCheckBox(juce::ToggleButton& box, const char* text)
{
    box.setButtonText(juce::translate(text));
    box.setColour(juce::ToggleButton::textColourId, box.findColour(palette::standardText));
    box.setColour(juce::ToggleButton::tickColourId, box.findColour(palette::greenAccent));
    box.setColour(juce::ToggleButton::tickDisabledColourId, box.findColour(palette::greenAccent));
}
} // namespace

std::span<const TourStep> tourSteps()
{
    checkSteps();
    return kSteps;
}

juce::String tourText(const TourStep& step)
{
    juce::StringArray lines;
    for (const char* line : step.text)
        if (line != nullptr)
            lines.add(juce::translate(line));
    return lines.joinIntoString("\n");
}

juce::Path framePath(const TourStep& step, std::span<const juce::Rectangle<int>> tiles)
{
    juce::Path path;
    for (int p = 0; p < step.framePoints; ++p)
    {
        const auto& point = step.frame[static_cast<std::size_t>(p)];
        const auto at = cornerOf(tiles[static_cast<std::size_t>(point.overlay)], point.corner);
        if (p == 0)
            path.startNewSubPath(at);
        else
            path.lineTo(at);
    }
    if (step.framePoints > 0)
        path.closeSubPath();
    return path;
}

FirstRunTour::FirstRunTour(juce::Component& pageToCover, Overlays& tiles, StatusBar& status, Actions toRun)
    : page(pageToCover), overlays(tiles), statusBar(status), actions(std::move(toRun)),
      backButton(VarnelTextButton::Style::back, {}, regularFont(13.0f)),
      nextButton(VarnelTextButton::Style::action, {}, regularFont(13.0f)),
      skipButton(VarnelTextButton::Style::secondary, {}, regularFont(13.0f))
{
    checkSteps();
    // Set once; each acts on the step shown when it is clicked.
    backButton.onClick = [this] {
        if (step > 0 && actions.back)
            actions.back(step);
    };
    nextButton.onClick = [this] {
        if (step > 0 && actions.next)
            actions.next(step);
    };
    skipButton.onClick = [this] {
        if (step > 0 && actions.skip)
            actions.skip();
    };
}

void FirstRunTour::addToPage()
{
    for (auto& tile : overlays)
        page.addChildComponent(tile);
    for (juce::Component* widget :
         std::initializer_list<juce::Component*>{&progress, &frame, &heading, &title, &text, &backButton, &nextButton,
                                                 &skipButton, &automaticUpdatesBox, &dataAnalyticsBox})
        page.addChildComponent(widget);

    styleLabel(heading, juce::Font(uiTypefaceName(), 14.0f, juce::Font::bold), palette::greenAccent);
    styleLabel(title, boldFont(40.0f), palette::standardText);
    styleLabel(text, regularFont(20.0f), palette::standardText);
    for (auto* button : {&backButton, &nextButton, &skipButton})
        button->setFont(boldFont(14.0f));
    styleCheckBox(automaticUpdatesBox, "Enable automatic updates");
    styleCheckBox(dataAnalyticsBox, "Send data analytics");
    frame.setFill(juce::FillType(juce::Colours::transparentBlack));
    frame.setStrokeFill(juce::FillType(frame.findColour(palette::greenAccent)));
    frame.setStrokeThickness(2.0f);
    frame.setInterceptsMouseClicks(false, false);
    progress.setColour(progress.findColour(palette::greenAccent));
    progress.setInterceptsMouseClicks(false, false);
    onPage = true;
}

void FirstRunTour::show(int n)
{
    step = n >= 0 && n < tourStepCount ? n : 0;
    const auto& r = kSteps[step];

    for (std::size_t k = 0; k < overlays.size(); ++k)
        overlays[k].setVisible((r.shownOverlays & (1u << k)) != 0);

    int x = r.position.x;
    int y = r.position.y;
    layOutTexts(r, x, y);
    layOutButtons(r, x, y);

    std::pair<juce::ToggleButton*, juce::Point<int>> boxes[] = {{&automaticUpdatesBox, {x + 2, y + 65}},
                                                                {&dataAnalyticsBox, {x + 2, y + 93}}};
    for (auto& [box, at] : boxes)
    {
        box->setBounds(at.x, at.y, 100, 18);
        box->changeWidthToFitText();
        box->setVisible(step == 1);
    }
    if (step == 1)
    {
        automaticUpdatesBox.setToggleState(
            getBoolSetting(keys::general, keys::automaticUpdates, defaults::automaticUpdates),
            juce::dontSendNotification);
        dataAnalyticsBox.setToggleState(getBoolSetting(keys::general, keys::dataAnalytics, defaults::dataAnalytics),
                                        juce::dontSendNotification);
    }

    frame.setBounds(page.getLocalBounds());
    frame.setVisible(r.framePoints > 0);
    if (r.framePoints > 0)
    {
        std::array<juce::Rectangle<int>, layout::overlayCount> tiles;
        for (std::size_t k = 0; k < tiles.size(); ++k)
            tiles[k] = overlays[k].getBounds();
        frame.setPath(framePath(r, tiles));
    }

    progress.setBounds(statusBar.getBounds());
    progress.count = tourStepCount - 2;
    progress.filled = juce::jmax(step - 1, 0);
    progress.setVisible(step > 1);
    progress.repaint();
}

void FirstRunTour::layOutTexts(const TourStep& r, int& x, int& y)
{
    const std::pair<juce::Label*, juce::String> texts[] = {
        {&heading, juce::translate(r.heading)}, {&title, juce::translate(r.title)}, {&text, tourText(r)}};
    for (const auto& [label, content] : texts)
    {
        const bool shown = content.isNotEmpty() && step > 0;
        label->setVisible(shown);
        if (!shown)
            continue;
        label->setText(content, juce::dontSendNotification);
        const auto placed = sizeLabelToText(*label, {x, y});
        y += placed.getHeight() + 20;
    }
}

void FirstRunTour::layOutButtons(const TourStep& r, int x, int y)
{
    constexpr int buttonHeight = 32;
    int at = x + 6;
    const std::pair<VarnelTextButton*, const char*> buttons[] = {
        {&backButton, r.back}, {&nextButton, r.next}, {&skipButton, r.skip}};
    for (const auto& [button, caption] : buttons)
    {
        const bool shown = *caption != '\0';
        button->setVisible(shown);
        if (!shown)
            continue;
        button->setButtonText(juce::translate(caption));
        const int width = button->getLookAndFeel().getTextButtonWidthToFitText(*button, buttonHeight);
        button->setBounds(at, y, width, buttonHeight);
        at += width + 10;
    }
}
} // namespace varnel::component::pello
