// The first-run tour of both device pages: each step against the model's own list of bright
// tiles, outline corners, buttons and headline; the welcome's text column; the walk through the
// steps with the buttons; what the welcome's two choices, Next, Back, Skip and Finish store; the
// tour never over the firmware banner; and each step drawn at display scales 1 and 2.
#include "ui/page/DevicePageTraits.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel::testing::pagetour
{
namespace
{
using pagetraits::PageModels;

template <typename Model>
class PageTourTest : public Model::Fixture
{
protected:
    // A new installation: nothing stored.
    static void freshSettings()
    {
        // Only these three keys are removed, which is enough for the page to see a first run with
        // both choices left unset.
        auto* file = ApplicationSettings::getInstance();
        for (const char* key : {keys::onboardingDidNotRunYet, keys::automaticUpdates, keys::dataAnalytics})
            file->removeValue(settingsKey(keys::general, key));
    }

    component::PageTour& tour() { return this->page->getTour(); }

    // A visible tile is a dark one, so the result lists the indices of the darkened tiles in
    // ascending order, ready to compare with a row's complement of bright tiles.
    std::vector<int> darkTiles()
    {
        std::vector<int> dark;
        const auto tiles = Model::tiles(*this->page);
        for (int k = 0; k < Model::tileCount; ++k)
            if (tiles[static_cast<std::size_t>(k)].isVisible())
                dark.push_back(k);
        return dark;
    }

    // The texts are collected in the fixed order Back, Next, Skip, and hidden buttons are left
    // out, so each row's button list must keep that order.
    std::vector<juce::String> buttonsShown()
    {
        std::vector<juce::String> buttons;
        for (auto* b : {&tour().getBackButton(), &tour().getNextButton(), &tour().getSkipButton()})
            if (b->isVisible())
                buttons.push_back(b->getButtonText());
        return buttons;
    }

    // Steps run from 1 to the number of rows, so the last step equals that count.
    static int lastStep() { return static_cast<int>(Model::tourRows().size()); }
};

TYPED_TEST_SUITE(PageTourTest, PageModels, pagetraits::ModelName);

// Only the points that start a subpath or end a straight line are collected, so an outline is
// compared by its corners; any other element is skipped.
std::vector<juce::Point<float>> outlinePoints(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(it.x1, it.y1);
    return points;
}

TYPED_TEST(PageTourTest, EveryStepDarkensOutlinesAndLabelsAsItsRowSays)
{
    this->openPage();
    const int last = this->lastStep();
    // tourSteps must hold exactly one entry more than tourRows.
    ASSERT_EQ(TypeParam::tourSteps().size(), static_cast<std::size_t>(last + 1));
    auto& tour = this->tour();
    for (const auto& row : TypeParam::tourRows())
    {
        SCOPED_TRACE(row.step);
        this->page->setOnboardingStep(row.step);
        std::vector<int> dark;
        // The expected dark tiles are every index not in the row's bright list, in ascending order
        // like darkTiles.
        for (int k = 0; k < TypeParam::tileCount; ++k)
            if (std::find(row.bright.begin(), row.bright.end(), k) == row.bright.end())
                dark.push_back(k);
        EXPECT_EQ(this->darkTiles(), dark);
        EXPECT_EQ(tour.getOutline().isVisible(), !row.outline.empty());
        if (!row.outline.empty())
        {
            EXPECT_EQ(outlinePoints(tour.getOutline().getPath()), row.outline);
        }
        EXPECT_EQ(tour.getHeadline().getText(), row.headline);
        EXPECT_EQ(tour.getCaption().isVisible(), row.step == 1);
        EXPECT_EQ(this->buttonsShown(), row.buttons);
        EXPECT_EQ(tour.getAutomaticUpdatesBox().isVisible(), row.step == 1);
        // Dots: hidden on the welcome, then one more filled dot per step, one for each step after it.
        EXPECT_EQ(tour.getDots().isVisible(), row.step > 1);
        // Steps 2 to last get dots, so there are last - 1 dots. With 5 rows there are 4 dots, and
        // step 3 fills 2 of them.
        EXPECT_EQ(tour.getDots().count, last - 1);
        EXPECT_EQ(tour.getDots().filled, row.step - 1);
        EXPECT_EQ(tour.getDots().getBounds(), TypeParam::statusLine);
        EXPECT_EQ(tour.getDots().getBounds(), this->page->getStatusBar().getBounds());
    }
    // Asking for one step past the last ends the tour.
    this->page->setOnboardingStep(last + 1);
    EXPECT_EQ(tour.getStep(), 0) << "a step beyond the last hides the tour";
    EXPECT_TRUE(this->darkTiles().empty());
    EXPECT_FALSE(tour.getHeadline().isVisible());
    EXPECT_FALSE(tour.getOutline().isVisible());
}

TYPED_TEST(PageTourTest, TheWelcomeStepsTextColumn)
{
    this->openPage();
    this->page->setOnboardingStep(1);
    auto& tour = this->tour();
    const auto column = TypeParam::welcome();
    EXPECT_EQ(tour.getCaption().getText(), column.caption);
    EXPECT_EQ(tour.getCaption().getPosition(), column.captionAt);
    // The column is a chain of 20-pixel gaps: caption, headline, text, then the button row; the
    // two choice boxes hang below that row.
    EXPECT_EQ(tour.getHeadline().getY(), tour.getCaption().getBottom() + 20);
    EXPECT_EQ(tour.getText().getY(), tour.getHeadline().getBottom() + 20);
    EXPECT_EQ(tour.getText().getText(), column.text);
    const int buttonRow = tour.getText().getBottom() + 20;
    EXPECT_EQ(tour.getNextButton().getBounds().getTopLeft(), juce::Point<int>(column.nextButtonX, buttonRow));
    EXPECT_EQ(tour.getNextButton().getHeight(), column.buttonHeight);
    EXPECT_EQ(tour.getSkipButton().getX(), tour.getNextButton().getRight() + column.skipGap);
    // The automatic-updates box sits 65 pixels below the top of the button row; the usage-data
    // box's offset comes from the model.
    EXPECT_EQ(tour.getAutomaticUpdatesBox().getPosition(), juce::Point<int>(column.choicesX, buttonRow + 65));
    EXPECT_EQ(tour.getDataAnalyticsBox().getPosition(),
              juce::Point<int>(column.choicesX, buttonRow + column.usageDataBelowButtons));
}

TYPED_TEST(PageTourTest, ANewInstallationStartsTheTourWithBothChoicesTicked)
{
    this->freshSettings();
    this->openPage();
    auto& tour = this->tour();
    EXPECT_EQ(tour.getStep(), 1);
    EXPECT_TRUE(tour.getAutomaticUpdatesBox().isVisible());
    EXPECT_TRUE(tour.getAutomaticUpdatesBox().getToggleState());
    EXPECT_TRUE(tour.getDataAnalyticsBox().getToggleState());
    // In JUCE, a child later in the list is painted over earlier ones, so a larger index for the
    // first tile than for the status bar means the tiles are drawn on top.
    EXPECT_GT(this->page->getIndexOfChildComponent(&TypeParam::tiles(*this->page)[0]),
              this->page->getIndexOfChildComponent(&this->page->getStatusBar()))
        << "the tiles lie above every panel";
}

TYPED_TEST(PageTourTest, NextOnTheWelcomeStoresTheChoicesAndBackShowsThemAgain)
{
    this->freshSettings();
    this->openPage();
    auto& tour = this->tour();
    clickNow(tour.getAutomaticUpdatesBox());
    clickNow(tour.getNextButton());
    EXPECT_EQ(tour.getStep(), 2);
    EXPECT_FALSE(getBoolSetting(keys::general, keys::automaticUpdates, true));
    EXPECT_TRUE(getBoolSetting(keys::general, keys::dataAnalytics, false));
    // Storing automatic updates as off must leave the countdown armed when the page was built.
    EXPECT_EQ(this->page->getUpdateCheckCountdown(), TypeParam::Page::updateCheckTicks)
        << "the check armed at construction still runs in this run";

    clickNow(tour.getBackButton());
    EXPECT_EQ(tour.getStep(), 1);
    EXPECT_FALSE(tour.getAutomaticUpdatesBox().getToggleState()) << "what Next stored";
    EXPECT_TRUE(tour.getDataAnalyticsBox().getToggleState());
}

TYPED_TEST(PageTourTest, BackOnTheWelcomeReadsTheChoicesAgainFromTheSettings)
{
    this->freshSettings();
    this->openPage();
    auto& tour = this->tour();
    clickNow(tour.getDataAnalyticsBox());
    clickNow(tour.getNextButton());
    EXPECT_EQ(tour.getStep(), 2);
    EXPECT_FALSE(getBoolSetting(keys::general, keys::dataAnalytics, true));
    EXPECT_TRUE(getBoolSetting(keys::general, keys::automaticUpdates, false));
    EXPECT_FALSE(tour.getDataAnalyticsBox().isVisible());

    // The setting is changed while the page is on step 2, so Back can only show false if it reads
    // the file again rather than keeping what it showed before.
    setBoolSetting(keys::automaticUpdates, false);
    clickNow(tour.getBackButton());
    EXPECT_EQ(tour.getStep(), 1);
    EXPECT_FALSE(tour.getAutomaticUpdatesBox().getToggleState()) << "read again from the settings";
    EXPECT_FALSE(tour.getDataAnalyticsBox().getToggleState());
}

TYPED_TEST(PageTourTest, SkipStoresNeitherChoiceButEndsTheTourForGood)
{
    this->freshSettings();
    this->openPage();
    auto& tour = this->tour();
    // Unticking usage data and then moving on twice reaches step 3 with a choice already stored,
    // before Skip is pressed.
    clickNow(tour.getDataAnalyticsBox());
    clickNow(tour.getNextButton());
    clickNow(tour.getNextButton());
    ASSERT_EQ(tour.getStep(), 3);
    clickNow(tour.getSkipButton());
    EXPECT_EQ(tour.getStep(), 0);
    EXPECT_TRUE(this->darkTiles().empty());
    for (auto* widget :
         std::initializer_list<juce::Component*>{&tour.getHeadline(), &tour.getText(), &tour.getBackButton(),
                                                 &tour.getNextButton(), &tour.getSkipButton(), &tour.getDots()})
        EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));

    // The page is destroyed and rebuilt against the same settings, so the stored flag alone
    // decides whether the tour starts.
    this->page.reset();
    this->makePage();
    EXPECT_EQ(this->page->getTour().getStep(), 0) << "the next page does not start it";
}

TYPED_TEST(PageTourTest, SkipOnTheWelcomeLeavesTheChoicesAsTheyWereButEndsTheTour)
{
    this->freshSettings();
    this->openPage();
    auto& tour = this->tour();
    clickNow(tour.getAutomaticUpdatesBox());
    clickNow(tour.getSkipButton());
    EXPECT_EQ(tour.getStep(), 0);
    auto* file = ApplicationSettings::getInstance();
    // freshSettings removed these keys, so their absence shows that Skip wrote neither choice even
    // though a box was clicked.
    EXPECT_FALSE(file->containsKey("general.automaticUpdates"));
    EXPECT_FALSE(file->containsKey("general.dataAnalytics"));
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));
}

TYPED_TEST(PageTourTest, FinishHidesTheTourStoresThatItRanAndItDoesNotComeAtTheNextStart)
{
    this->freshSettings();
    this->openPage();
    auto& tour = this->tour();
    // Next is pressed last - 1 times, from step 1 up to the last step, where the button reads
    // Finish.
    for (int step = 1; step < this->lastStep(); ++step)
    {
        clickNow(tour.getNextButton());
        EXPECT_EQ(tour.getStep(), step + 1);
        EXPECT_TRUE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true)) << "still due mid-tour";
    }
    EXPECT_EQ(tour.getNextButton().getButtonText(), "Finish");
    clickNow(tour.getNextButton());
    EXPECT_EQ(tour.getStep(), 0);
    EXPECT_TRUE(this->darkTiles().empty());
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));

    this->page.reset();
    this->makePage();
    EXPECT_EQ(this->page->getTour().getStep(), 0);
}

// With no settings reset the tour is not due and is hidden. Clicking its hidden buttons must
// neither start it nor store that it is due.
TYPED_TEST(PageTourTest, ClicksOnAHiddenTourDoNothing)
{
    this->openPage();
    auto& tour = this->tour();
    ASSERT_EQ(tour.getStep(), 0);
    clickNow(tour.getNextButton());
    clickNow(tour.getSkipButton());
    EXPECT_EQ(tour.getStep(), 0);
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));
}

TYPED_TEST(PageTourTest, StartingTheTourShowsTheWelcomeWhateverIsStoredButNeverOverTheBanner)
{
    this->openPage();
    ASSERT_EQ(this->tour().getStep(), 0);
    TypeParam::startTour(*this->page);
    EXPECT_EQ(this->tour().getStep(), 1);

    // A firmware that fails the check: the tour neither starts with the page, though due, nor
    // when asked (as the settings would); the banner stays alone with its tiles.
    this->closePage();
    this->freshSettings();
    // The device is plugged in again with a firmware the model refuses, and the settings are
    // fresh, so the tour would be due.
    standin::DeviceSpec spec;
    spec.firmware = TypeParam::refusedFirmware;
    this->plugAndOpen(spec);
    this->makePage();
    EXPECT_EQ(this->tour().getStep(), 0);
    TypeParam::startTour(*this->page);
    EXPECT_EQ(this->tour().getStep(), 0);
    EXPECT_FALSE(this->tour().getHeadline().isVisible());
    EXPECT_TRUE(this->page->getBannerTitle().isVisible());
    // Every tile stays dark while the banner shows.
    for (auto& tile : TypeParam::tiles(*this->page))
        EXPECT_TRUE(tile.isVisible()) << "the banner keeps its tiles";
}

TYPED_TEST(PageTourTest, EveryStepDrawnAtBothScales)
{
    this->openPage();
    // Meter levels and one tick come first, so the snapshots include live meter readings.
    this->meterLevels();
    this->tick();
    const auto rows = TypeParam::tourRows();
    for (const auto& row : rows)
    {
        this->page->setOnboardingStep(row.step);
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = snapshot(*this->page, juce::Colour(0xFFFF00FF), scale);
            keepSnapshot(picture, juce::String(TypeParam::lowerName) + "-tour-" + juce::String(row.step)
                                      + (scale > 1.0f ? "@2x" : ""));
            // No pixel of the colour passed to snapshot may remain, so the page must cover the
            // whole picture at both scales.
            EXPECT_EQ(countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0);
            if (!row.outline.empty())
            {
                // The outline's green runs along the bright part's top edge.
                const auto at = (row.outline[0] * scale).toInt();
                // The pixel checked is the first outline corner scaled, moved 4 × scale pixels to
                // the right. It must be within a tolerance of 40 of the accent green.
                EXPECT_TRUE(near(picture.getPixelAt(at.x + static_cast<int>(4 * scale), at.y),
                                 paletteColour(palette::greenAccent), 40))
                    << "step " << row.step << " at scale " << scale;
            }
        }
    }
}
} // namespace
} // namespace varnel::testing::pagetour
