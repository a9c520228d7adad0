/*
 * Lays out the first-run tour on a page and checks each page's step table. checkTourSteps rejects
 * a malformed table with std::logic_error. buildOnboardingStep clamps the requested step, shows
 * the tiles its bitmask darkens and stacks the labels downwards from the step's position. It then
 * sets the buttons in one row under them, shows the two check boxes only on step 1, draws the
 * outline through tile corners and sets the progress dots over the status bar. Button clicks call
 * the page's Actions with the step current at the click. advance and skipForGood store settings
 * around the page's own showStep.
 */
#include "ui/page/PageTour.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"

#include <stdexcept>
#include <string>

namespace varnel::component
{
namespace
{
using enum Corner;

constexpr int buttonIndent = 6;
constexpr int labelGap = 20;
// Check boxes start 65 px below the top of the button row, because layOutButtons does not move y;
// the gap spans the buttons too.
constexpr int checkBoxesGap = 65;
constexpr int checkBoxWidth = 100;
constexpr int checkBoxIndent = 2;
constexpr float outlineThickness = 2.0f;

// The corner picks which edges the point starts from, and dx and dy always move inwards. Example:
// tile (10, 20, 100×50), bottomRight, dx 4, dy 3 gives (110 − 4, 70 − 3) = (106, 67).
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
    // The disabled tick uses the same green, so a disabled box still shows its state in the accent
    // colour.
    box.setColour(juce::ToggleButton::tickDisabledColourId, box.findColour(palette::greenAccent));
}
} // namespace

juce::String tourText(const TourStep& step)
{
    juce::StringArray lines;
    // Every null entry is skipped, not only those after the last line.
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
        // outlinePoints must not exceed maxOutlinePoints, and every point's tile must index tiles;
        // checkTourSteps enforces both.
        const auto& point = step.outline[static_cast<std::size_t>(p)];
        const auto at = pointOf(tiles[static_cast<std::size_t>(point.tile)], point);
        if (p == 0)
            path.startNewSubPath(at);
        else
            path.lineTo(at);
    }
    // Joins the last point back to the first; with no points the path stays empty.
    if (step.outlinePoints > 0)
        path.closeSubPath();
    return path;
}

void checkTourSteps(std::span<const TourStep> steps, int tileCount, const char* modelName)
{
    const auto fail = [modelName](int step, const std::string& what) {
        // Example message: model, " tour step 3: out of order".
        throw std::logic_error(std::string(modelName) + " tour step " + std::to_string(step) + ": " + what);
    };
    const int count = static_cast<int>(steps.size());
    for (int i = 0; i < count; ++i)
    {
        const auto& s = steps[static_cast<std::size_t>(i)];
        // Each step field must equal its index, so a table can be indexed directly by step number.
        if (s.step != i)
            fail(i, "out of order");
        // Step 0 is the hidden state, so none of the content rules apply to it.
        if (i == 0)
            continue;
        // The strings are dereferenced, so each must point to a string; "" counts as missing.
        if (*s.headline == '\0' || s.text[0] == nullptr || *s.next == '\0')
            fail(i, "a shown step needs a headline, a text and Next");
        // The two sides must agree: step 1 must have back "", and any later step with back ""
        // fails.
        if ((i == 1) != (*s.back == '\0'))
            fail(i, "only the first shown step has no Back");
        // With only two steps, step 1 is both first and last, so it needs neither Back nor Skip.
        if ((i == count - 1) != (*s.skip == '\0'))
            fail(i, "only the last step has no Skip");
        // One or two points enclose no area, while zero means no outline.
        if (s.outlinePoints < 0 || s.outlinePoints > TourStep::maxOutlinePoints || s.outlinePoints == 1
            || s.outlinePoints == 2)
            fail(i, "an outline needs three points or more");
        for (int p = 0; p < s.outlinePoints; ++p)
        {
            const auto& point = s.outline[static_cast<std::size_t>(p)];
            if (point.tile < 0 || point.tile >= tileCount)
                fail(i, "outline point on no tile");
            // The outline must surround a part left bright; bit point.tile of darkTiles marks that
            // tile dark.
            if ((s.darkTiles & (1u << point.tile)) != 0)
                fail(i, "outline around a darkened tile");
        }
    }
}

PageTour::PageTour(std::span<const TourStep> tourSteps, Style tourStyle, juce::Component& pageToCover,
                   std::span<DarkOverlay> darkTiles, StatusBar& status, Actions toRun)
    : steps(tourSteps), style(std::move(tourStyle)), page(pageToCover), tiles(darkTiles), statusBar(status),
      actions(std::move(toRun)), backButton(VarnelTextButton::Style::back, {}, style.buttons),
      nextButton(VarnelTextButton::Style::action, {}, style.buttons),
      skipButton(VarnelTextButton::Style::secondary, {}, style.buttons)
{
    // Set once; each acts on the step shown when it is clicked.
    backButton.onClick = [this] {
        // At step 0 the tour is hidden, so stray clicks do nothing; a missing action is also
        // ignored.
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

void PageTour::addToPage()
{
    // Added first, so the tour's widgets added next lie above the tiles; addChildComponent leaves
    // them all hidden.
    for (auto& tile : tiles)
        page.addChildComponent(tile);
    for (juce::Component* widget :
         std::initializer_list<juce::Component*>{&dots, &outline, &caption, &headline, &text, &backButton, &nextButton,
                                                 &skipButton, &automaticUpdatesBox, &dataAnalyticsBox})
        page.addChildComponent(widget);

    styleLabel(caption, style.caption, palette::greenAccent);
    styleLabel(headline, style.headline, palette::standardText);
    styleLabel(text, style.body, palette::standardText);
    styleCheckBox(automaticUpdatesBox, "Enable automatic updates");
    styleCheckBox(dataAnalyticsBox, "Send data analytics");
    outline.setFill(juce::FillType(juce::Colours::transparentBlack));
    outline.setStrokeFill(juce::FillType(outline.findColour(palette::greenAccent)));
    outline.setStrokeThickness(outlineThickness);
    // Clicks pass through the outline and the dots to what lies beneath them.
    outline.setInterceptsMouseClicks(false, false);
    dots.setColour(dots.findColour(palette::greenAccent));
    dots.setInterceptsMouseClicks(false, false);
    onPage = true;
}

void PageTour::buildOnboardingStep(int n)
{
    const int stepCount = static_cast<int>(steps.size());
    // Anything outside the table falls back to 0, which hides the tour; for example n = −1 or n =
    // stepCount.
    step = n >= 0 && n < stepCount ? n : 0;
    const auto& r = steps[static_cast<std::size_t>(step)];

    for (std::size_t k = 0; k < tiles.size(); ++k)
        tiles[k].setVisible((r.darkTiles & (1u << k)) != 0);

    const int x = r.position.x;
    int y = r.position.y;
    // layOutTexts advances y past the shown labels; layOutButtons places its row at that y without
    // moving it.
    layOutTexts(r, x, y);
    layOutButtons(r, x, y);

    y += checkBoxesGap;
    for (auto* box : {&automaticUpdatesBox, &dataAnalyticsBox})
    {
        box->setVisible(step == 1);
        box->setBounds(x + checkBoxIndent, y, checkBoxWidth, style.checkBoxHeight);
        box->changeWidthToFitText();
        y += style.checkBoxPitch;
    }
    if (step == 1)
    {
        // Loaded with dontSendNotification, so showing the welcome triggers no toggle handlers.
        automaticUpdatesBox.setToggleState(
            getBoolSetting(keys::general, keys::automaticUpdates, defaults::automaticUpdates),
            juce::dontSendNotification);
        dataAnalyticsBox.setToggleState(getBoolSetting(keys::general, keys::dataAnalytics, defaults::dataAnalytics),
                                        juce::dontSendNotification);
    }

    // The outline covers the whole page so its path can use the tiles' bounds, which are in page
    // coordinates as children of the page.
    outline.setBounds(page.getLocalBounds());
    outline.setVisible(r.outlinePoints > 0);
    if (r.outlinePoints > 0)
    {
        std::vector<juce::Rectangle<int>> bounds;
        // Pushed in tile order, so each point's tile number indexes its own tile's bounds.
        for (const auto& tile : tiles)
            bounds.push_back(tile.getBounds());
        outline.setPath(outlinePath(r, bounds));
    }

    dots.setBounds(statusBar.getBounds());
    // Example: with 8 steps there are 6 dots; step 3 fills 2 of them. The dots show from step 2
    // on.
    dots.count = stepCount - 2; // the steps after the welcome
    dots.filled = juce::jmax(step - 1, 0);
    dots.setVisible(step > 1);
    // count and filled are set directly, so the new dots need an explicit repaint.
    dots.repaint();
}

void PageTour::advance(int n, const juce::String& settingsSection, const std::function<void(int)>& showStep)
{
    if (n == 1)
    {
        // Only the welcome step has the check boxes, so its choices are stored before the next
        // step shows.
        setSetting(settingsSection, keys::automaticUpdates, automaticUpdatesBox.getToggleState());
        setSetting(settingsSection, keys::dataAnalytics, dataAnalyticsBox.getToggleState());
    }
    showStep(n + 1);
    // On Finish, where n is the last index, showStep has just been given n + 1, past the table,
    // and the tour is then marked as run.
    if (n == static_cast<int>(steps.size()) - 1)
        setSetting(settingsSection, keys::onboardingDidNotRunYet, false);
}

void PageTour::skipForGood(const juce::String& settingsSection, const std::function<void(int)>& showStep)
{
    // Step 0 hides every tour widget before the tour is marked as run.
    showStep(0);
    setSetting(settingsSection, keys::onboardingDidNotRunYet, false);
}

void PageTour::layOutTexts(const TourStep& r, int x, int& y)
{
    const std::pair<juce::Label*, juce::String> texts[] = {
        {&caption, juce::translate(r.caption)}, {&headline, juce::translate(r.headline)}, {&text, tourText(r)}};
    for (const auto& [label, content] : texts)
    {
        // An empty text or step 0 hides the label, and it takes no vertical space.
        const bool shown = content.isNotEmpty() && step > 0;
        label->setVisible(shown);
        if (!shown)
            continue;
        label->setText(content, juce::dontSendNotification);
        const auto placed = sizeLabelToText(*label, {x, y});
        // The next label starts 20 px below this one's actual height.
        y += placed.getHeight() + labelGap;
    }
}

void PageTour::layOutButtons(const TourStep& r, int x, int y)
{
    // Buttons go left to right as Back, Next, Skip; a hidden one takes no space, so the others
    // close up.
    int at = x + buttonIndent;
    const std::pair<VarnelTextButton*, const char*> buttons[] = {
        {&backButton, r.back}, {&nextButton, r.next}, {&skipButton, r.skip}};
    for (const auto& [button, label] : buttons)
    {
        const bool shown = *label != '\0';
        button->setVisible(shown);
        if (!shown)
            continue;
        button->setButtonText(juce::translate(label));
        // The width fits the translated text at the style's button height, and the next button
        // starts buttonGap after it.
        const int width = button->getLookAndFeel().getTextButtonWidthToFitText(*button, style.buttonHeight);
        button->setBounds(at, y, width, style.buttonHeight);
        at += width + style.buttonGap;
    }
}
} // namespace varnel::component
