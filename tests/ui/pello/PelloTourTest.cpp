// The first-run tour of the PELLO page: its step table against the page's tiles, the walk
// through the steps with the buttons, the welcome's two choices, what finishing and skipping
// store, and each step drawn at display scales 1 and 2.
#include "PelloPageTestSupport.h"

#include "app/ApplicationSettings.h"
#include "app/toolkit/WidgetTestSupport.h"

#include <gmock/gmock.h>

namespace varnel::testing
{
namespace
{
using component::pello::tourSteps;

// Fixture shared by the tour tests: it clears the stored tour choices, reaches the page's tour and
// reads which tiles are darkened, so every test observes the tour through the same helpers.
class PelloTourTest : public PelloPageTest
{
protected:
    // A new installation: nothing stored.
    void freshSettings()
    {
        // The three keys are removed rather than given values. Later checks read them with a
        // fallback opposite to the expected value, so a key that was never written fails instead
        // of passing by default.
        auto* file = ApplicationSettings::getInstance();
        for (const char* key : {keys::onboardingDidNotRunYet, keys::automaticUpdates, keys::dataAnalytics})
            file->removeValue(settingsKey(keys::general, key));
    }

    // Returns a reference into the current page, so it must be called again after makePage
    // replaces the page, as the finish test does by going through page directly.
    component::pello::FirstRunTour& tour() { return page->getTour(); }

    // Collects, in ascending order, the indexes 0 to 11 whose overlay is visible. The result
    // compares directly with a list built the same way and is empty when no tile is darkened.
    std::vector<int> darkTiles()
    {
        std::vector<int> dark;
        for (int k = 0; k < 12; ++k)
            if (page->getOverlays()[static_cast<std::size_t>(k)].isVisible())
                dark.push_back(k);
        return dark;
    }
};

// Independent of the table: which tiles each step leaves light, the frame's corners at the
// page's size, and the buttons shown.
struct StepOracle
{
    // The number handed to setOnboardingStep, from 1 to 5.
    int step;
    // Tiles left uncovered; every other index from 0 to 11 is expected to be dark.
    std::vector<int> light;
    // Corners in the order pointsOf yields them; an empty list means the step shows no frame.
    std::vector<juce::Point<float>> frame;
    // Texts of the visible buttons in Back, Next, Skip order, so the last step's Next appears as
    // "Finish".
    std::vector<juce::String> buttons;
    const char* title;
};

// Row k describes step k + 1, so kOracle[step - 1] finds a step's row, as the drawing test does.
const StepOracle kOracle[] = {
    {1, {}, {}, {"Next", "Skip"}, "Make yourself heard."},
    {2, {1, 5, 6}, {{1.5f, 51}, {330.5f, 51}, {330.5f, 372}, {1.5f, 372}}, {"Back", "Next", "Skip"}, "Hardware inputs"},
    {3, {7}, {{333.5f, 82}, {422.5f, 82}, {422.5f, 372}, {333.5f, 372}}, {"Back", "Next", "Skip"}, "Loopback"},
    {4,
     {3, 8, 9, 11},
     {{425.5f, 51}, {606.5f, 51}, {606.5f, 372}, {425.5f, 372}},
     {"Back", "Next", "Skip"},
     "Hardware outputs"},
    {5, {4, 10}, {{609.5f, 51}, {771.5f, 51}, {771.5f, 372}, {609.5f, 372}}, {"Back", "Finish"}, "Monitoring settings"},
};

// Keeps only the start and line-to points, in path order, and drops close and curve elements. A
// closed rectangle therefore gives its four corners, for example (1.5, 51), (330.5, 51), (330.5,
// 372), (1.5, 372) for step 2.
std::vector<juce::Point<float>> pointsOf(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(it.x1, it.y1);
    return points;
}

TEST_F(PelloTourTest, EveryStepDarkensFramesAndLabelsAsItsRowSays)
{
    openPage();
    // The table has six entries while the oracle walks steps 1 to 5; the value 6 is checked after
    // the loop as the step past the end.
    ASSERT_EQ(tourSteps().size(), 6u);
    for (const auto& o : kOracle)
    {
        SCOPED_TRACE(o.step);
        page->setOnboardingStep(o.step);
        std::vector<int> dark;
        // Builds the complement of the row's light tiles: for step 3, light {7} gives dark 0 to 6
        // and 8 to 11.
        for (int k = 0; k < 12; ++k)
            if (std::find(o.light.begin(), o.light.end(), k) == o.light.end())
                dark.push_back(k);
        EXPECT_EQ(darkTiles(), dark);
        EXPECT_EQ(tour().getFrame().isVisible(), !o.frame.empty());
        if (!o.frame.empty())
        {
            EXPECT_EQ(pointsOf(tour().getFrame().getPath()), o.frame);
        }
        EXPECT_EQ(tour().getTitle().getText(), o.title);
        std::vector<juce::String> buttons;
        // The fixed Back, Next, Skip order matches the oracle's button lists, and hidden buttons
        // are left out.
        for (auto* b : {&tour().getBackButton(), &tour().getNextButton(), &tour().getSkipButton()})
            if (b->isVisible())
                buttons.push_back(b->getButtonText());
        EXPECT_EQ(buttons, o.buttons);
        // Progress: hidden on the welcome, then one more filled dot of four per step.
        EXPECT_EQ(tour().getProgress().isVisible(), o.step > 1);
        EXPECT_EQ(tour().getProgress().count, 4);
        // For the last step this is 4 of 4 filled. The welcome has 0 filled while the dots are
        // hidden.
        EXPECT_EQ(tour().getProgress().filled, o.step - 1);
        // The dots take exactly the status bar's place on the page.
        EXPECT_EQ(tour().getProgress().getBounds(), page->getStatusBar().getBounds());
    }
    page->setOnboardingStep(6);
    EXPECT_EQ(tour().getStep(), 0) << "6 and above hide the tour";
    EXPECT_TRUE(darkTiles().empty());
    EXPECT_FALSE(tour().getTitle().isVisible());
}

TEST_F(PelloTourTest, TheWelcomeStepsTextColumn)
{
    openPage();
    page->setOnboardingStep(1);
    EXPECT_EQ(tour().getHeading().getText(), "Welcome to PELLO");
    EXPECT_EQ(tour().getHeading().getPosition(), juce::Point<int>(85, 60));
    EXPECT_EQ(tour().getTitle().getY(), tour().getHeading().getBottom() + 20);
    EXPECT_EQ(tour().getText().getY(), tour().getTitle().getBottom() + 20);
    EXPECT_EQ(tour().getText().getText(),
              "Take control of your VARNEL PELLO with the\nKORVANE app. Quickly set and monitor your\n"
              "levels, mute microphones or control your sound\nprocessing from your computer.");
    // The button row is measured from the text's bottom, so a longer text moves the buttons and
    // both boxes down together. The boxes sit 65 and 93 pixels below the row's top.
    const int buttonRow = tour().getText().getBottom() + 20;
    EXPECT_EQ(tour().getNextButton().getBounds().getTopLeft(), juce::Point<int>(91, buttonRow));
    EXPECT_EQ(tour().getNextButton().getHeight(), 32);
    EXPECT_EQ(tour().getSkipButton().getX(), tour().getNextButton().getRight() + 10);
    EXPECT_EQ(tour().getAutomaticUpdatesBox().getPosition(), juce::Point<int>(87, buttonRow + 65));
    EXPECT_EQ(tour().getDataAnalyticsBox().getPosition(), juce::Point<int>(87, buttonRow + 93));
}

TEST_F(PelloTourTest, ANewInstallationStartsTheTourWithBothChoicesTicked)
{
    freshSettings();
    openPage();
    EXPECT_EQ(tour().getStep(), 1);
    EXPECT_TRUE(tour().getAutomaticUpdatesBox().isVisible());
    EXPECT_TRUE(tour().getAutomaticUpdatesBox().getToggleState());
    EXPECT_TRUE(tour().getDataAnalyticsBox().getToggleState());
}

TEST_F(PelloTourTest, NextOnTheWelcomeStoresTheChoicesAndBackReadsThemAgain)
{
    freshSettings();
    openPage();
    // Unticks analytics only. After Next, analytics must read false and updates true, each against
    // the opposite fallback.
    clickNow(tour().getDataAnalyticsBox());
    clickNow(tour().getNextButton());
    EXPECT_EQ(tour().getStep(), 2);
    EXPECT_FALSE(getBoolSetting(keys::general, keys::dataAnalytics, true));
    EXPECT_TRUE(getBoolSetting(keys::general, keys::automaticUpdates, false));
    EXPECT_FALSE(tour().getDataAnalyticsBox().isVisible());

    // Changing the stored value while on step 2 shows that Back reloads the boxes from the
    // settings, not from their last widget state.
    setBoolSetting(keys::automaticUpdates, false);
    clickNow(tour().getBackButton());
    EXPECT_EQ(tour().getStep(), 1);
    EXPECT_FALSE(tour().getAutomaticUpdatesBox().getToggleState()) << "read again from the settings";
    EXPECT_FALSE(tour().getDataAnalyticsBox().getToggleState());
}

TEST_F(PelloTourTest, SkipOnTheWelcomeStoresNeitherChoiceButEndsTheTour)
{
    freshSettings();
    openPage();
    // Unticking a box before Skip shows that even a changed choice is not written. Only the flag
    // that the tour has run is stored.
    clickNow(tour().getAutomaticUpdatesBox());
    clickNow(tour().getSkipButton());
    EXPECT_EQ(tour().getStep(), 0);
    auto* file = ApplicationSettings::getInstance();
    EXPECT_FALSE(file->containsKey("general.automaticUpdates"));
    EXPECT_FALSE(file->containsKey("general.dataAnalytics"));
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));
}

TEST_F(PelloTourTest, FinishHidesTheTourAndItDoesNotComeAtTheNextStart)
{
    freshSettings();
    openPage();
    // Four Next clicks walk steps 1 to 5. The flag still reads true after each one, so only Finish
    // clears it.
    for (int step = 1; step <= 4; ++step)
    {
        clickNow(tour().getNextButton());
        EXPECT_EQ(tour().getStep(), step + 1);
        EXPECT_TRUE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true)) << "still due mid-tour";
    }
    EXPECT_EQ(tour().getNextButton().getButtonText(), "Finish");
    clickNow(tour().getNextButton());
    EXPECT_EQ(tour().getStep(), 0);
    EXPECT_TRUE(darkTiles().empty());
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));

    // A fresh page reads the cleared flag and keeps the tour at step 0.
    page.reset();
    makePage();
    EXPECT_EQ(page->getTour().getStep(), 0);
}

TEST_F(PelloTourTest, ClicksOnAHiddenTourDoNothing)
{
    openPage();
    // The hidden state is asserted as a precondition, so the clicks below are made on a tour that
    // is known to be hidden.
    ASSERT_EQ(tour().getStep(), 0);
    clickNow(tour().getNextButton());
    clickNow(tour().getSkipButton());
    EXPECT_EQ(tour().getStep(), 0);
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));
}

TEST_F(PelloTourTest, AFirmwareThatFailsTheCheckNeverStartsTheTour)
{
    freshSettings();
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{1, 0, 6};
    plugAndOpen(spec);
    makePage();
    EXPECT_EQ(tour().getStep(), 0);
    page->startTour(); // as the settings would; the banner stays alone
    EXPECT_EQ(tour().getStep(), 0);
    EXPECT_FALSE(tour().getTitle().isVisible());
    EXPECT_TRUE(page->getBannerTitle().isVisible());
}

TEST_F(PelloTourTest, EveryStepDrawnAtBothScales)
{
    openPage();
    // Meters get levels and one tick before drawing, so each picture includes live meter states.
    meterLevels();
    tick();
    for (int step = 1; step <= 5; ++step)
    {
        page->setOnboardingStep(step);
        for (const float scale : {1.0f, 2.0f})
        {
            // The picture is first filled with a colour the page must fully cover. A count of 0
            // below means every pixel was painted.
            const auto picture = snapshot(*page, juce::Colour(0xFFFF00FF), scale);
            keepSnapshot(picture, "pello-tour-" + juce::String(step) + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0);
            // The frame's green runs along the revealed area's top edge.
            if (step > 1)
            {
                const auto& corner = kOracle[step - 1].frame[0];
                // The frame's first corner is its top-left, scaled to the picture. At step 2 and
                // scale 2, (1.5, 51) becomes (3, 102), and the sample is taken at (11, 102).
                const auto at = (corner * scale).toInt();
                EXPECT_TRUE(near(picture.getPixelAt(at.x + static_cast<int>(4 * scale), at.y),
                                 paletteColour(palette::greenAccent), 40))
                    << "step " << step << " at scale " << scale;
            }
        }
    }
}
} // namespace
} // namespace varnel::testing
