// The first-run tour of the MARSK page: its step table against the page's tiles, the walk
// through the steps with the buttons, the welcome's two choices, what finishing and skipping
// store, and each step drawn at display scales 1 and 2.
#include "MarskPageTestSupport.h"

#include "app/ApplicationSettings.h"
#include "app/toolkit/WidgetTestSupport.h"

#include <gmock/gmock.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using component::marsk::tourSteps;

// Fixture for the tour; tests that need a first run clear the stored keys themselves before
// opening the page.
class MarskTourTest : public MarskPageTest
{
protected:
    // A new installation: nothing stored.
    void freshSettings()
    {
        // Removes the onboarding, updates and analytics keys so the page behaves as on a new
        // installation.
        auto* file = ApplicationSettings::getInstance();
        for (const char* key : {keys::onboardingDidNotRunYet, keys::automaticUpdates, keys::dataAnalytics})
            file->removeValue(settingsKey(keys::general, key));
    }

    component::marsk::FirstRunTour& tour() { return page->getTour(); }

    // Collects the regions whose darkening tile is visible, in ascending order, the same order in
    // which the test builds its expected list.
    std::vector<int> darkTiles()
    {
        std::vector<int> dark;
        for (int k = 0; k < component::marsk::layout::regionCount; ++k)
            if (page->getTiles()[static_cast<std::size_t>(k)].isVisible())
                dark.push_back(k);
        return dark;
    }
};

// Independent of the table: which tiles each step leaves bright, the outline's corners on the
// page of 1304 x 730, the buttons shown and the heading.
struct StepOracle
{
    int step;
    // Regions left undarkened; every other region is expected to be dark.
    std::vector<int> bright;
    // Corners of the outline path in order, in page coordinates. The half-pixel x values are kept
    // exactly as the path holds them.
    std::vector<juce::Point<float>> outline;
    std::vector<juce::String> buttons;
    const char* heading;
};

// Step 1 leaves no region bright and has no outline. Step 2's six corners trace an L shape around
// the hardware inputs group. Step 6 replaces Next and Skip with Finish.
const StepOracle kOracle[] = {
    {1, {}, {}, {"Next", "Skip"}, "Make yourself heard."},
    {2,
     {1, 6, 7, 8, 9},
     {{1.5f, 69}, {588.5f, 69}, {588.5f, 387}, {274.5f, 387}, {274.5f, 705}, {1.5f, 705}},
     {"Back", "Next", "Skip"},
     "Hardware inputs"},
    {3,
     {2, 10, 11, 12, 13},
     {{591.5f, 69}, {1268.5f, 69}, {1268.5f, 386}, {591.5f, 386}},
     {"Back", "Next", "Skip"},
     "Software channels"},
    {4,
     {3, 14, 15},
     {{277.5f, 388}, {588.5f, 388}, {588.5f, 705}, {277.5f, 705}},
     {"Back", "Next", "Skip"},
     "Master mixes"},
    {5,
     {4, 16, 17, 18},
     {{591.5f, 388}, {894.5f, 388}, {894.5f, 705}, {591.5f, 705}},
     {"Back", "Next", "Skip"},
     "Loopback"},
    {6,
     {5, 19, 20, 21, 22},
     {{897.5f, 388}, {1302.5f, 388}, {1302.5f, 705}, {897.5f, 705}},
     {"Back", "Finish"},
     "Hardware outputs"},
};

// Only starts and straight segments are collected, so closing the path adds no point and curves
// would be missed.
std::vector<juce::Point<float>> pointsOf(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(it.x1, it.y1);
    return points;
}

TEST_F(MarskTourTest, EveryStepDarkensOutlinesAndLabelsAsItsRowSays)
{
    openPage();
    // The step table holds seven entries, while the oracle lists steps 1 to 6; step 7 is checked
    // separately at the end.
    ASSERT_EQ(tourSteps().size(), 7u);
    for (const auto& o : kOracle)
    {
        SCOPED_TRACE(o.step);
        page->setOnboardingStep(o.step);
        std::vector<int> dark;
        // Every region not listed as bright is expected dark, so on step 1 all regions are dark.
        for (int k = 0; k < component::marsk::layout::regionCount; ++k)
            if (std::find(o.bright.begin(), o.bright.end(), k) == o.bright.end())
                dark.push_back(k);
        EXPECT_EQ(darkTiles(), dark);
        EXPECT_EQ(tour().getOutline().isVisible(), !o.outline.empty());
        if (!o.outline.empty())
        {
            EXPECT_EQ(pointsOf(tour().getOutline().getPath()), o.outline);
        }
        EXPECT_EQ(tour().getHeading().getText(), o.heading);
        EXPECT_EQ(tour().getTitle().isVisible(), o.step == 1);
        std::vector<juce::String> buttons;
        // Visible buttons are read in the fixed order Back, Next, Skip. On the last step, Next is
        // expected to read "Finish".
        for (auto* b : {&tour().getBackButton(), &tour().getNextButton(), &tour().getSkipButton()})
            if (b->isVisible())
                buttons.push_back(b->getButtonText());
        EXPECT_EQ(buttons, o.buttons);
        EXPECT_EQ(tour().getAutomaticUpdatesBox().isVisible(), o.step == 1);
        // Dots: hidden on the welcome, then one more filled dot of five per step.
        EXPECT_EQ(tour().getDots().isVisible(), o.step > 1);
        EXPECT_EQ(tour().getDots().count, 5);
        // On step 6, for example, five of the five dots are filled.
        EXPECT_EQ(tour().getDots().filled, o.step - 1);
        EXPECT_EQ(tour().getDots().getBounds(), juce::Rectangle<int>(0, 706, 1304, 24));
    }
    page->setOnboardingStep(7);
    EXPECT_EQ(tour().getStep(), 0) << "7 and above hide the tour";
    EXPECT_TRUE(darkTiles().empty());
    EXPECT_FALSE(tour().getHeading().isVisible());
    EXPECT_FALSE(tour().getOutline().isVisible());
}

TEST_F(MarskTourTest, TheWelcomeStepsTextColumn)
{
    openPage();
    page->setOnboardingStep(1);
    EXPECT_EQ(tour().getTitle().getText(), "Welcome to MARSK");
    // Title, heading and text are stacked 20 pixels apart. The button row sits 20 below the text,
    // and both boxes follow it at x 102, 65 and 101 pixels lower.
    EXPECT_EQ(tour().getTitle().getPosition(), juce::Point<int>(100, 250));
    EXPECT_EQ(tour().getHeading().getY(), tour().getTitle().getBottom() + 20);
    EXPECT_EQ(tour().getText().getY(), tour().getHeading().getBottom() + 20);
    EXPECT_EQ(tour().getText().getText(), "Take control of your VARNEL MARSK\nwith the KORVANE app. Quickly\n"
                                          "set and monitor your levels, mute\nmicrophones or control your mixes "
                                          "from\nyour computer.");
    const int buttonRow = tour().getText().getBottom() + 20;
    EXPECT_EQ(tour().getNextButton().getBounds().getTopLeft(), juce::Point<int>(106, buttonRow));
    EXPECT_EQ(tour().getNextButton().getHeight(), 38);
    EXPECT_EQ(tour().getSkipButton().getX(), tour().getNextButton().getRight() + 30);
    EXPECT_EQ(tour().getAutomaticUpdatesBox().getPosition(), juce::Point<int>(102, buttonRow + 65));
    EXPECT_EQ(tour().getDataAnalyticsBox().getPosition(), juce::Point<int>(102, buttonRow + 101));
}

TEST_F(MarskTourTest, ANewInstallationStartsTheTourWithBothChoicesTicked)
{
    freshSettings();
    openPage();
    EXPECT_EQ(tour().getStep(), 1);
    EXPECT_TRUE(tour().getAutomaticUpdatesBox().isVisible());
    EXPECT_TRUE(tour().getAutomaticUpdatesBox().getToggleState());
    EXPECT_TRUE(tour().getDataAnalyticsBox().getToggleState());
    EXPECT_GT(page->getIndexOfChildComponent(&page->getTiles()[0]),
              page->getIndexOfChildComponent(&page->getStatusBar()))
        << "the tiles lie above every panel";
}

TEST_F(MarskTourTest, NextOnTheWelcomeStoresTheChoicesAndBackShowsThemAgain)
{
    freshSettings();
    openPage();
    // The click unticks automatic updates; Next is what stores the choice.
    clickNow(tour().getAutomaticUpdatesBox());
    clickNow(tour().getNextButton());
    EXPECT_EQ(tour().getStep(), 2);
    // The defaults passed are the opposite of the expected values, so a pass proves that something
    // was stored.
    EXPECT_FALSE(getBoolSetting(keys::general, keys::automaticUpdates, true));
    EXPECT_TRUE(getBoolSetting(keys::general, keys::dataAnalytics, false));
    EXPECT_EQ(page->getUpdateCheckCountdown(), MarskComponent::updateCheckTicks)
        << "the check armed at construction still runs in this run";

    clickNow(tour().getBackButton());
    EXPECT_EQ(tour().getStep(), 1);
    EXPECT_FALSE(tour().getAutomaticUpdatesBox().getToggleState()) << "what Next stored";
    EXPECT_TRUE(tour().getDataAnalyticsBox().getToggleState());
}

TEST_F(MarskTourTest, SkipStoresNeitherChoiceButEndsTheTourForGood)
{
    freshSettings();
    openPage();
    // Data analytics is unticked on the welcome, then two clicks of Next reach step 3 before
    // skipping.
    clickNow(tour().getDataAnalyticsBox());
    clickNow(tour().getNextButton());
    clickNow(tour().getNextButton());
    ASSERT_EQ(tour().getStep(), 3);
    clickNow(tour().getSkipButton());
    EXPECT_EQ(tour().getStep(), 0);
    EXPECT_TRUE(darkTiles().empty());
    for (auto* widget :
         std::initializer_list<juce::Component*>{&tour().getHeading(), &tour().getText(), &tour().getBackButton(),
                                                 &tour().getNextButton(), &tour().getSkipButton(), &tour().getDots()})
        EXPECT_FALSE(widget->isVisible());
    // Defaulting to true means a false result can only come from the stored value.
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));

    // A fresh page reads the stored flag, so the tour must not restart.
    page.reset();
    makePage();
    EXPECT_EQ(page->getTour().getStep(), 0) << "the next page does not start it";
}

TEST_F(MarskTourTest, SkipOnTheWelcomeLeavesTheChoicesAsTheyWere)
{
    freshSettings();
    openPage();
    clickNow(tour().getAutomaticUpdatesBox());
    clickNow(tour().getSkipButton());
    auto* file = ApplicationSettings::getInstance();
    // Skip on the welcome stores neither choice, even though automatic updates was unticked.
    EXPECT_FALSE(file->containsKey("general.automaticUpdates"));
    EXPECT_FALSE(file->containsKey("general.dataAnalytics"));
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));
}

TEST_F(MarskTourTest, FinishHidesTheTourAndStoresThatItRan)
{
    freshSettings();
    openPage();
    // Five clicks of Next walk from step 1 to step 6, and the flag must stay due at every step.
    for (int step = 1; step <= 5; ++step)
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
}

TEST_F(MarskTourTest, StartOnboardingShowsTheWelcomeWhateverIsStoredButNeverOverTheBanner)
{
    openPage();
    ASSERT_EQ(tour().getStep(), 0);
    page->startOnboarding();
    EXPECT_EQ(tour().getStep(), 1);

    // The page, the device and the bus are torn down before a device with older firmware is
    // plugged in, which brings up the banner.
    page.reset();
    device.reset();
    bus.reset();
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{2, 2, 4};
    plugAndOpen(spec);
    makePage();
    page->startOnboarding();
    EXPECT_EQ(tour().getStep(), 0);
    EXPECT_TRUE(page->getBannerTitle().isVisible());
    // All tiles stay visible under the banner.
    for (auto& tile : page->getTiles())
        EXPECT_TRUE(tile.isVisible()) << "the banner keeps its tiles";
}

TEST_F(MarskTourTest, EveryStepDrawnAtBothScales)
{
    openPage();
    meterLevels();
    tick();
    for (int step = 1; step <= 6; ++step)
    {
        page->setOnboardingStep(step);
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = snapshot(*page, juce::Colour(0xFFFF00FF), scale);
            keepSnapshot(picture, "marsk-tour-" + juce::String(step) + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0);
            if (step > 1)
            {
                // The outline's green runs along the bright group's top edge.
                const auto& corner = kOracle[step - 1].outline[0];
                // The first corner is the outline's top-left point. Four pixels to its right,
                // scaled, the pixel must lie within 40 of the green accent.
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
