// The general area both device pages' settings windows share: versions and model, the four
// switches kept in the settings file (a stored value of the wrong type included), the switch
// that starts the tour again and closes the window after its handler, the links with the
// model's campaign, and the area's layout at the window's own size.
#include "ui/page/DevicePageTraits.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "support/MessageLoop.h"
#include "ui/page/DeviceSettingsComponent.h"
#include "ui/SettingsWindowTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing::pagesettings
{
namespace
{
using component::GeneralSwitch;
using component::WebLink;
using pagetraits::PageModels;

template <typename Model>
class PageSettingsGeneralTest : public SettingsWindowTest<typename Model::Fixture, typename Model::Settings>
{
protected:
    void openLivePage()
    {
        this->openPage();
        this->tick();
    }

    // Goes through the settings window's own close button, the same path a user takes, so the
    // window is shut before a test opens a fresh one.
    void closeSettings() { this->page->getHeader().getSettingsWindow()->closeButtonPressed(); }

    // No switch's key stored: each shows its default.
    static void forgetSwitches()
    {
        // Removing the keys rather than writing true leaves each switch to fall back on its
        // default.
        auto* file = ApplicationSettings::getInstance();
        for (const auto& row : component::generalSwitchRows())
            file->removeValue(settingsKey(keys::general, row.key));
    }
};

TYPED_TEST_SUITE(PageSettingsGeneralTest, PageModels, pagetraits::ModelName);

TYPED_TEST(PageSettingsGeneralTest, TheGeneralAreaShowsVersionsModelAndTheSwitchesWithTheSharedDefaults)
{
    // Keys are removed before the page opens, so both the page and the window start from the
    // defaults.
    this->forgetSwitches();
    this->openLivePage();
    auto& s = this->openSettings();
    EXPECT_EQ(s.getTitleLabel().getText(), "Settings");
    // The label is built from the page's own version string, and the next line pins that string to
    // a fixed value so a change to either one shows up.
    EXPECT_EQ(s.getApplicationVersionLabel().getText(), "KORVANE version " + this->page->getApplicationVersion());
    EXPECT_EQ(s.getApplicationVersionLabel().getText(), "KORVANE version 5.2.1");
    EXPECT_EQ(s.getModelLabel().getText(), TypeParam::name);
    EXPECT_EQ(s.getFirmwareVersionLabel().getText(), juce::String("firmware version ") + TypeParam::acceptedVersion);
    // No key stored: every switch shows what the page and the tour act on, automatic updates too.
    for (const auto& row : component::generalSwitchRows())
        EXPECT_TRUE(s.getSwitch(row.which).getToggleState()) << row.key;

    // The same when the keys go while the page is open: the window reads them when it opens.
    setBoolSetting(keys::showTooltips, false);
    // The window is closed and the keys removed while the page stays open, so the reopened window
    // can only show the defaults if it reads the file again when it opens.
    this->closeSettings();
    this->forgetSwitches();
    auto& fresh = this->openSettings();
    for (const auto& row : component::generalSwitchRows())
        EXPECT_TRUE(fresh.getSwitch(row.which).getToggleState()) << row.key << " reopened";
}

TYPED_TEST(PageSettingsGeneralTest, EachSwitchStoresItsStateUnderItsKeyAndShowsItOnReopen)
{
    // The keys are written out in full, so the test also checks the exact name each switch stores
    // under.
    const std::pair<GeneralSwitch, const char*> cases[] = {
        {GeneralSwitch::automaticUpdates, "general.automaticUpdates"},
        {GeneralSwitch::usageData, "general.dataAnalytics"},
        {GeneralSwitch::showTooltips, "general.showTooltips"}};
    this->forgetSwitches();
    this->openLivePage();
    auto* file = ApplicationSettings::getInstance();
    for (const auto& [which, key] : cases)
    {
        auto& s = this->openSettings();
        ASSERT_TRUE(s.getSwitch(which).getToggleState()) << key;
        clickNow(s.getSwitch(which));
        // The default passed here is true, so the check only passes if false was really written; a
        // missing key would read back as true.
        EXPECT_FALSE(file->getBoolValue(key, true)) << key;
        this->closeSettings();
        auto& again = this->openSettings();
        EXPECT_FALSE(again.getSwitch(which).getToggleState()) << key << " read back";
        clickNow(again.getSwitch(which));
        // The default passed here is false, so only a stored true passes.
        EXPECT_TRUE(file->getBoolValue(key, false)) << key;
        this->closeSettings();
    }
    // Click after click in one window, each stores the switch's new state.
    auto& s = this->openSettings();
    for (const auto& [which, key] : cases)
    {
        const bool before = s.getSwitch(which).getToggleState();
        clickNow(s.getSwitch(which));
        // The default is the state before the click, so the check fails if nothing was written at
        // all.
        EXPECT_EQ(file->getBoolValue(key, before), !before) << key;
        clickNow(s.getSwitch(which));
        EXPECT_EQ(file->getBoolValue(key, !before), before) << key;
    }
}

TYPED_TEST(PageSettingsGeneralTest, ASettingOfTheWrongTypeShowsAsOffAndIsReplacedByTheNextClick)
{
    const struct
    {
        GeneralSwitch which;
        const char* key;
        const char* stored;
    } cases[] = {{GeneralSwitch::usageData, keys::dataAnalytics, "<b>banana</b>"},
                 {GeneralSwitch::showTooltips, keys::showTooltips, "banana"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The page is closed before the bad value goes in, so the value is already in place when
        // the page and window read it.
        this->closePage();
        const auto key = settingsKey(keys::general, c.key);
        // A string is stored where a bool is expected, one version carrying markup and one plain.
        ApplicationSettings::getInstance()->setValue(key, c.stored);
        this->openLivePage();
        auto& s = this->openSettings();
        EXPECT_FALSE(s.getSwitch(c.which).getToggleState());
        // Opening the window and showing the switch off must leave the stored string as it was;
        // only a click writes.
        EXPECT_EQ(ApplicationSettings::getInstance()->getValue(key), c.stored)
            << "nothing written that was not changed";
        clickNow(s.getSwitch(c.which));
        // The switch showed off, so one click turns it on and replaces the string with a real
        // true.
        EXPECT_TRUE(getBoolSetting(keys::general, c.key, false));
    }
}

TYPED_TEST(PageSettingsGeneralTest, RetriggerOnboardingStartsTheTourAndClosesTheWindowAfterItsHandler)
{
    int started = 0;
    // The flag is stored false before the page opens, so the tour does not start with the page and
    // the step stays 0 until the switch is clicked.
    setBoolSetting(keys::onboardingDidNotRunYet, false);
    this->openLivePage();
    // The result says whether this model can count tour starts; the count is checked only when it
    // is true.
    const bool counted = TypeParam::countTourStarts(*this->page, started);
    auto& s = this->openSettings();
    auto& toggle = s.getSwitch(GeneralSwitch::retriggerOnboarding);
    ASSERT_FALSE(toggle.getToggleState());
    ASSERT_EQ(this->page->getTour().getStep(), 0);
    // The SafePointer turns null once the window is deleted, which lets the test watch the
    // deferred close without holding a dangling pointer.
    const juce::Component::SafePointer<juce::Component> window(this->page->getHeader().getSettingsWindow());

    clickNow(toggle);
    EXPECT_TRUE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, false));
    if (counted)
    {
        EXPECT_EQ(started, 1);
    }
    EXPECT_EQ(this->page->getTour().getStep(), 1);
    // Right after the click the window must still exist, because deleting it inside its own click
    // handler would pull it out from under the running handler.
    EXPECT_NE(window, nullptr) << "deleted inside its own click handler";
    // Messages are delivered until the deferred close has deleted the window.
    EXPECT_TRUE(pumpUntil([&] { return window == nullptr; }));
    EXPECT_EQ(this->page->getHeader().getSettingsWindow(), nullptr);
}

TYPED_TEST(PageSettingsGeneralTest, TurningRetriggerOnboardingOffOnlyStoresFalse)
{
    int started = 0;
    this->openLivePage();
    const bool counted = TypeParam::countTourStarts(*this->page, started);
    // The flag is set after the page opens, so the tour is not running, yet the switch shows on.
    setBoolSetting(keys::onboardingDidNotRunYet, true);
    auto& s = this->openSettings();
    ASSERT_TRUE(s.getSwitch(GeneralSwitch::retriggerOnboarding).getToggleState());
    clickNow(s.getSwitch(GeneralSwitch::retriggerOnboarding));
    EXPECT_FALSE(getBoolSetting(keys::general, keys::onboardingDidNotRunYet, true));
    if (counted)
    {
        EXPECT_EQ(started, 0);
    }
    EXPECT_EQ(this->page->getTour().getStep(), 0);
    // Delivering every queued message proves that no close was scheduled, since the window is
    // still there afterwards.
    deliverQueuedMessages();
    EXPECT_NE(this->page->getHeader().getSettingsWindow(), nullptr);
}

TYPED_TEST(PageSettingsGeneralTest, TheLinksAreSecureAddressesWithTheCampaignOrAMailLink)
{
    this->openLivePage();
    auto& s = this->openSettings();
    const std::pair<WebLink, const char*> expected[] = {{WebLink::learnMore, "Learn more"},
                                                        {WebLink::registerProduct, "Register your product at myVARNEL"},
                                                        {WebLink::onlineSupport, "Online support"},
                                                        {WebLink::fileBug, "File a bug"}};
    // Every web link must carry this query, and the campaign ends in the model's name.
    const auto campaign = juce::String("utm_medium=Software&utm_source=Korvane&utm_campaign=") + TypeParam::name;
    for (const auto& [which, text] : expected)
    {
        auto& link = s.getLink(which);
        EXPECT_EQ(link.getButtonText(), text);
        // Passing true includes the query parameters in the string, which the campaign and subject
        // checks need.
        const auto address = link.getURL().toString(true);
        if (which == WebLink::fileBug)
        {
            EXPECT_TRUE(address.startsWith("mailto:")) << address;
            EXPECT_TRUE(address.contains("subject=Korvane")) << address;
        }
        else
        {
            EXPECT_TRUE(address.startsWith("https://")) << address;
            EXPECT_TRUE(address.contains(campaign)) << address;
        }
    }
    // Passing false drops the parameters, so endsWith checks only the path.
    EXPECT_TRUE(s.getLink(WebLink::onlineSupport)
                    .getURL()
                    .toString(false)
                    .endsWith(juce::String("/support/online-guides/") + TypeParam::lowerName));
    EXPECT_TRUE(s.getLink(WebLink::learnMore).getURL().toString(false).endsWith("/about/privacy"));
}

TYPED_TEST(PageSettingsGeneralTest, TheGeneralAreaLayoutAtTheWindowsOwnSize)
{
    this->openLivePage();
    auto& s = this->openSettings();
    // Every position below assumes the window is 900 by 550.
    EXPECT_EQ(s.getWidth(), 900);
    EXPECT_EQ(s.getHeight(), 550);
    EXPECT_EQ(s.getTitleLabel().getBounds(), juce::Rectangle<int>(20, 15, 860, 22));
    EXPECT_EQ(s.getSections().getBounds(), TypeParam::settingsSections);
    EXPECT_EQ(s.getApplicationVersionLabel().getBounds(), juce::Rectangle<int>(472, 67, 408, 30));
    EXPECT_EQ(s.getModelLabel().getBounds().getPosition(), juce::Point<int>(472, 97));
    EXPECT_EQ(s.getFirmwareVersionLabel().getX(), s.getModelLabel().getRight());
    EXPECT_EQ(s.getCheckForUpdatesButton().getBounds().getPosition(), juce::Point<int>(472, 127));
    EXPECT_EQ(s.getManualUpdateButton().getX(), 472 + s.getCheckForUpdatesButton().getWidth() + 20);
    // The rows are 30 pixels apart. Each switch sits 6 pixels below its row's top, and its right
    // edge at 840 + 40 = 880 lines up with the title's right edge at 20 + 860.
    const int switchRows[] = {187, 217, 247, 277};
    for (std::size_t i = 0; i < std::size(switchRows); ++i)
    {
        // This cast relies on the first four GeneralSwitch values running in the same order as
        // these rows.
        const auto which = static_cast<GeneralSwitch>(i);
        EXPECT_EQ(s.getSwitch(which).getBounds(), juce::Rectangle<int>(840, switchRows[i] + 6, 40, 18)) << i;
        EXPECT_EQ(s.getSwitchLabel(which).getY(), switchRows[i]) << i;
    }
    EXPECT_EQ(s.getLink(WebLink::learnMore).getX(), s.getSwitchLabel(GeneralSwitch::usageData).getRight());
    EXPECT_EQ(s.getLink(WebLink::registerProduct).getBounds().getPosition(), juce::Point<int>(472, 307));
    EXPECT_EQ(s.getLink(WebLink::fileBug).getY(), 367);
}
} // namespace
} // namespace varnel::testing::pagesettings
