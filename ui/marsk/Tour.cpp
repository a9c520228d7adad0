#include "ui/marsk/Tour.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"

#include <stdexcept>
#include <string>

namespace varnel::component::marsk
{
namespace
{
using enum Corner;

constexpr std::uint32_t allTiles = (1u << layout::regionCount) - 1u;
constexpr int buttonHeight = 38;
constexpr int buttonGap = 30;
constexpr int buttonIndent = 6;
constexpr int labelGap = 20;
constexpr int checkBoxesGap = 65;
constexpr int checkBoxPitch = 36;
constexpr int checkBoxWidth = 100;
constexpr int checkBoxHeight = 26;
constexpr int checkBoxIndent = 2;
constexpr int dotsCount = 5;
constexpr float outlineThickness = 2.0f;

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
static_assert(std::size(kSteps) == tourStepCount);

[[noreturn]] void fail(int step, const std::string& what)
{
    throw std::logic_error("MARSK tour step " + std::to_string(step) + ": " + what);
}

// Once: steps in order; the welcome has no Back, the last no Skip, every other step all three;
// an outline only around tiles the step leaves bright.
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
            if (*s.heading == '\0' || s.text[0] == nullptr || *s.next == '\0')
                fail(i, "a shown step needs a heading, a text and Next");
            if ((i == 1) != (*s.back == '\0'))
                fail(i, "only the first shown step has no Back");
            if ((i == tourStepCount - 1) != (*s.skip == '\0'))
                fail(i, "only the last step has no Skip");
            if (s.outlinePoints < 0 || s.outlinePoints > TourStep::maxOutlinePoints || s.outlinePoints == 1
                || s.outlinePoints == 2)
                fail(i, "an outline needs three points or more");
            for (int p = 0; p < s.outlinePoints; ++p)
            {
                const auto& point = s.outline[static_cast<std::size_t>(p)];
                if (point.tile < 0 || point.tile >= layout::regionCount)
                    fail(i, "outline point on no tile");
                if ((s.darkTiles & (1u << point.tile)) != 0)
                    fail(i, "outline around a darkened tile");
            }
        }
        return true;
    }();
    (void)checked;
}

juce::Point<float> pointOf(juce::Rectangle<int> tile, const OutlinePoint& point)
{
    const auto r = tile.toFloat();
    const bool right = point.corner == topRight || point.corner == bottomRight;
    const bool bottom = point.corner == bottomLeft || point.corner == bottomRight;
    return {right ? r.getRight() - point.dx : r.getX() + point.dx,
            bottom ? r.getBottom() - point.dy : r.getY() + point.dy};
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

juce::Path outlinePath(const TourStep& step, std::span<const juce::Rectangle<int>> tiles)
{
    juce::Path path;
    for (int p = 0; p < step.outlinePoints; ++p)
    {
        const auto& point = step.outline[static_cast<std::size_t>(p)];
        const auto at = pointOf(tiles[static_cast<std::size_t>(point.tile)], point);
        if (p == 0)
            path.startNewSubPath(at);
        else
            path.lineTo(at);
    }
    if (step.outlinePoints > 0)
        path.closeSubPath();
    return path;
}

FirstRunTour::FirstRunTour(juce::Component& pageToCover, Tiles& darkTiles, StatusBar& status, Actions toRun)
    : page(pageToCover), tiles(darkTiles), statusBar(status), actions(std::move(toRun)),
      backButton(VarnelTextButton::Style::back, {}, boldFont(16.0f)),
      nextButton(VarnelTextButton::Style::action, {}, boldFont(16.0f)),
      skipButton(VarnelTextButton::Style::secondary, {}, boldFont(16.0f))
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
    for (auto& tile : tiles)
        if (tile.getParentComponent() != &page)
            page.addChildComponent(tile);
    for (juce::Component* widget :
         std::initializer_list<juce::Component*>{&dots, &outline, &title, &heading, &text, &backButton, &nextButton,
                                                 &skipButton, &automaticUpdatesBox, &dataAnalyticsBox})
        page.addChildComponent(widget);

    styleLabel(title, juce::Font(uiTypefaceName(), 22.0f, juce::Font::bold), palette::greenAccent);
    styleLabel(heading, juce::Font(uiTypefaceName(), 55.0f, juce::Font::bold), palette::standardText);
    styleLabel(text, regularFont(24.0f), palette::standardText);
    styleCheckBox(automaticUpdatesBox, "Enable automatic updates");
    styleCheckBox(dataAnalyticsBox, "Send data analytics");
    outline.setFill(juce::FillType(juce::Colours::transparentBlack));
    outline.setStrokeFill(juce::FillType(outline.findColour(palette::greenAccent)));
    outline.setStrokeThickness(outlineThickness);
    outline.setInterceptsMouseClicks(false, false);
    dots.setColour(dots.findColour(palette::greenAccent));
    dots.setInterceptsMouseClicks(false, false);
    onPage = true;
}

void FirstRunTour::show(int n)
{
    step = n >= 0 && n < tourStepCount ? n : 0;
    const auto& r = kSteps[step];

    for (std::size_t k = 0; k < tiles.size(); ++k)
        tiles[k].setVisible((r.darkTiles & (1u << k)) != 0);

    const int x = r.position.x;
    int y = r.position.y;
    layOutTexts(r, x, y);
    layOutButtons(r, x, y);

    y += checkBoxesGap;
    for (auto* box : {&automaticUpdatesBox, &dataAnalyticsBox})
    {
        box->setVisible(step == 1);
        box->setBounds(x + checkBoxIndent, y, checkBoxWidth, checkBoxHeight);
        box->changeWidthToFitText();
        y += checkBoxPitch;
    }
    if (step == 1)
    {
        automaticUpdatesBox.setToggleState(
            getBoolSetting(keys::general, keys::automaticUpdates, defaults::automaticUpdates),
            juce::dontSendNotification);
        dataAnalyticsBox.setToggleState(getBoolSetting(keys::general, keys::dataAnalytics, defaults::dataAnalytics),
                                        juce::dontSendNotification);
    }

    outline.setBounds(page.getLocalBounds());
    outline.setVisible(r.outlinePoints > 0);
    if (r.outlinePoints > 0)
    {
        std::array<juce::Rectangle<int>, layout::regionCount> bounds;
        for (std::size_t k = 0; k < bounds.size(); ++k)
            bounds[k] = tiles[k].getBounds();
        outline.setPath(outlinePath(r, bounds));
    }

    dots.setBounds(statusBar.getBounds());
    dots.count = dotsCount;
    dots.filled = juce::jmax(step - 1, 0);
    dots.setVisible(step > 1);
    dots.repaint();
}

void FirstRunTour::layOutTexts(const TourStep& r, int x, int& y)
{
    const std::pair<juce::Label*, juce::String> texts[] = {
        {&title, juce::translate(r.title)}, {&heading, juce::translate(r.heading)}, {&text, tourText(r)}};
    for (const auto& [label, content] : texts)
    {
        const bool shown = content.isNotEmpty() && step > 0;
        label->setVisible(shown);
        if (!shown)
            continue;
        label->setText(content, juce::dontSendNotification);
        const auto placed = sizeLabelToText(*label, {x, y});
        y += placed.getHeight() + labelGap;
    }
}

void FirstRunTour::layOutButtons(const TourStep& r, int x, int y)
{
    int at = x + buttonIndent;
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
        at += width + buttonGap;
    }
}
} // namespace varnel::component::marsk
