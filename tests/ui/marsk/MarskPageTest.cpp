// The MARSK page as a whole: device errors while it is built (mended: they no longer end the
// program, and nothing is written from copies never read), the windows it owns, its operations
// for the main component, the banner's update buttons and the automatic update check. The
// firmware gate, the page's three states and the banner's Cancel are tested over both pages in
// ui/page.
#include "MarskPageTestSupport.h"
#include "app/ApplicationSettings.h"
#include "app/shell/FakeDevices.h"
#include "app/shell/MainComponent.h"
#include "app/SettingsKeys.h"
#include "app/update/ProgramActions.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/UpdateCheckWait.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateTestServer.h"
#include "ui/marsk/SettingsWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// The firmware gate and the page's three states are tested over both pages in ui/page.

// ---- device errors while the page is built (mended: they no longer end the program) ----

struct FirstSyncCase
{
    // Printed by PrintTo, and used as the instantiated test's name.
    const char* name;
    // The block whose first read by the page fails; nullopt means the page's first synchronisation
    // meets no fault.
    std::optional<std::uint16_t> failingRead; // the page's first synchronisation fails there
    bool failDuringOpen;                      // the device's own first reading failed already
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const FirstSyncCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarskFirstSyncTest : public MarskPageTest, public ::testing::WithParamInterface<FirstSyncCase>
{
};

TEST_P(MarskFirstSyncTest, ThePageIsBuiltByTheFirstTickThatReadsTheDeviceAndWritesOnlyWhatTheUserChanged)
{
    // Something on the device that zeros would overwrite.
    plugAndOpen();
    // The fixture's opened device is dropped, so that a new one can be opened below under the
    // case's fault, over the same bus state.
    device.reset();
    // Fixed point with 256 per unit: -6 * 256 = -1536 on the device reads back as -6.0 in the
    // Input1 Mix A fader leaf below.
    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, MIXA_faders), static_cast<std::int16_t>(-6 * 256));
    changeOnHardware(settingsId, offsetof(api::iface_settings_t, gen.out_volumes), static_cast<std::int16_t>(-9 * 256));
    // Snapshots are taken before the page exists, so any byte the page writes on its own shows up
    // in the memcmp comparisons at the end.
    const auto mixerBefore = deviceMixer();
    const auto settingsBefore = deviceSettings();

    // The new device is opened by the vendor, product and serial that the bus reports for the
    // plugged one.
    const auto state = bus.device(busId);
    device =
        std::make_unique<VRN::Marsk::MarskDevice>(VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
                                                  std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    if (GetParam().failDuringOpen)
        bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, 1},
                        addressOf(settingsId));
    // open may throw std::runtime_error only in the cases whose fault hits it; in any other case
    // the assertion in the catch fails.
    try
    {
        device->open(true);
    }
    catch (const std::runtime_error&)
    {
        ASSERT_TRUE(GetParam().failDuringOpen);
    }
    // Injected after open, so this fault reaches the page's first synchronisation and not the
    // device's own first reading.
    if (GetParam().failingRead)
        bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, 1},
                        addressOf(*GetParam().failingRead));
    // Cleared so that traffic() below holds only the page's requests.
    forgetTraffic();
    ASSERT_NO_THROW(makePage());
    // The page is live right away unless its first read failed. In DuringOpen only the device's
    // open failed, and the page is still live.
    EXPECT_EQ(page->isLive(), !GetParam().failingRead);
    EXPECT_FALSE(page->isBannerShown()) << "the firmware version came with the device";

    tick();
    // One tick reads the device again and builds the tree in every case.
    ASSERT_TRUE(page->isLive());
    // A write before the first successful read would send the page's own copies, and the -6 and -9
    // values set on the hardware would be lost.
    EXPECT_THAT(traffic(), Not(Contains(::testing::StartsWith("write")))) << "nothing written before it was read";
    EXPECT_DOUBLE_EQ(
        static_cast<double>(leafOf(*page, {tree::ids::Input1, tree::ids::FaderMixA}).getValue().getValue()), -6.0);

    // The user changes one field of each block; every other byte stays the device's.
    clickNow(page->getStereoLinkButton());
    leafOf(*page, {tree::ids::Speakers, tree::ids::Volume}).getValue() = -12.0;
    tick();
    // The expected blocks are the snapshots with only the user's field changed; the speakers'
    // volume is out_volumes[0], and -12 * 256 = -3072.
    auto mixerExpected = mixerBefore;
    mixerExpected.in12_stereolink_enabled = 1;
    const auto mixerAfter = deviceMixer();
    EXPECT_EQ(mixerAfter.in12_stereolink_enabled, 1);
    // memcmp over the whole block proves that no other byte moved.
    EXPECT_EQ(std::memcmp(&mixerExpected, &mixerAfter, sizeof mixerExpected), 0);
    auto settingsExpected = settingsBefore;
    settingsExpected.gen.out_volumes[0] = static_cast<std::int16_t>(-12 * 256);
    const auto settingsAfter = deviceSettings();
    EXPECT_EQ(settingsAfter.gen.out_volumes[0], -12 * 256);
    EXPECT_EQ(std::memcmp(&settingsExpected, &settingsAfter, sizeof settingsExpected), 0);
}

// Three cases fail one block's read during the first synchronisation, one fails only the device's
// open, and one fails both, on the settings block.
INSTANTIATE_TEST_SUITE_P(Faults, MarskFirstSyncTest,
                         ::testing::Values(FirstSyncCase{"StatusRead", statusId, false},
                                           FirstSyncCase{"MixerRead", mixerId, false},
                                           FirstSyncCase{"DspRead", dspId, false},
                                           FirstSyncCase{"DuringOpen", std::nullopt, true},
                                           FirstSyncCase{"DuringOpenAndFirstSync", settingsId, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- operations ----

TEST_F(MarskPageTest, StopPollingStopsTheTimerAndWaitsFortyMilliseconds)
{
    openPage();
    // The test starts the timer itself at the page's poll interval, so stopPolling has a running
    // timer to stop.
    page->startTimer(MarskComponent::pollIntervalMs);
    const auto start = std::chrono::steady_clock::now();
    page->stopPolling();
    // stopPolling returns no sooner than 40 ms after it is called.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_FALSE(page->isTimerRunning());
}

TEST_F(MarskPageTest, SuspendingForAFirmwareUpdateStopsPollingAndTheHotPlugWatcher)
{
    openPage();
    // A main component over a fake bus watches USB from the start.
    testing::FakeBus fake;
    MainComponent main(nullptr, testing::fakeServices(fake));
    ASSERT_TRUE(main.isWatchingUsb());
    // The page goes inside the main component before it suspends. It comes out again at the end,
    // because the fixture, not main, owns it.
    main.addChildComponent(*page);
    page->startTimer(MarskComponent::pollIntervalMs);
    page->suspendForFirmwareUpdate();
    EXPECT_FALSE(page->isTimerRunning());
    EXPECT_FALSE(main.isWatchingUsb());
    main.removeChildComponent(page.get());
}

TEST_F(MarskPageTest, TooltipsShowInTheStatusLine)
{
    openPage();
    // displayTooltip writes the text into the status line's label, and an empty text clears it.
    page->displayTooltip("Volume of the speakers");
    EXPECT_EQ(page->getStatusBar().getLabel().getText(), "Volume of the speakers");
    page->displayTooltip({});
    EXPECT_TRUE(page->getStatusBar().getLabel().getText().isEmpty());
}

TEST_F(MarskPageTest, TheLinkCoverFollowsTheStereoLinkBothWays)
{
    openPage();
    auto& cover = page->getLinkCover();
    EXPECT_FALSE(cover.isVisible());
    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, in12_stereolink_enabled), std::int8_t{1});
    tick();
    EXPECT_TRUE(cover.isVisible()) << "linked on the hardware: the second strip is covered";
    EXPECT_TRUE(page->getStereoLinkButton().getToggleState());
    bool clicks = false;
    bool childClicks = false;
    cover.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_TRUE(clicks) << "the cover takes the clicks meant for the strip below";
    EXPECT_EQ(cover.findColour(juce::Label::backgroundColourId), page->findColour(palette::stereoLinkLabelBackground));

    // A click hides the cover at once, before any tick; after the tick the device holds 0 and the
    // cover stays hidden.
    clickNow(page->getStereoLinkButton());
    EXPECT_FALSE(cover.isVisible());
    tick();
    EXPECT_EQ(deviceMixer().in12_stereolink_enabled, 0);
    EXPECT_FALSE(cover.isVisible());
}

TEST_F(MarskPageTest, RenamingTheAuxAndMobileStripsRewritesTheirConnectionText)
{
    openPage();
    auto& aux = page->getCommonStrip(0);
    auto& mobile = page->getCommonStrip(1);
    // The overlay reads "Connect\n" followed by the strip's name.
    const auto overlayText = [](auto& strip) { return strip.getOverlayLabel()->getText(); };
    EXPECT_EQ(overlayText(aux), "Connect\nAux in");
    EXPECT_EQ(overlayText(mobile), "Connect\nMobile in");
    // The change is sent synchronously, so the overlay has changed by the next line; the mobile
    // strip's text stays as it was.
    aux.getNameLabel()->setText("Synth", juce::sendNotificationSync);
    EXPECT_EQ(overlayText(aux), "Connect\nSynth");
    EXPECT_EQ(overlayText(mobile), "Connect\nMobile in");
    // ApplicationSettings is one instance shared by all tests, so the name given here is removed
    // to keep it out of the next test.
    ApplicationSettings::getInstance()->removeValue(aux.nameSettingsKey()); // the name the user gave
}

TEST_F(MarskPageTest, DeletingThePageDeletesItsAutoSetupAndSettingsWindows)
{
    openPage();
    int made = 0;
    // The factory counts how often the header asks for settings content; its parent argument is
    // unused.
    page->getHeader().settingsContent = [&made](ref::Identity& parent, component::DeviceRoot*, std::function<void()>) {
        ++made;
        auto content = std::make_unique<juce::Component>();
        content->setSize(200, 100);
        (void)parent;
        return content;
    };
    clickNow(page->getHeader().getSettingsButton());
    clickNow(page->getHeader().getSettingsButton());
    EXPECT_EQ(made, 1) << "a second click brings the open window forward";
    // A SafePointer turns null when its component is deleted, which is how the test sees each
    // window go.
    juce::Component::SafePointer<juce::Component> settings = page->getHeader().getSettingsWindow();
    ASSERT_NE(settings, nullptr);

    // One wizard for both inputs: the second strip's button replaces the first strip's window.
    page->getInputStrip(0).openAutoSetupWindow();
    juce::Component::SafePointer<juce::Component> first = page->getAutoSetupWindows().getWindow();
    ASSERT_NE(first, nullptr);
    // Opening the second strip's wizard deletes the first strip's window, so first is null after
    // it.
    page->getInputStrip(1).openAutoSetupWindow();
    juce::Component::SafePointer<juce::Component> wizard = page->getAutoSetupWindows().getWindow();
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(wizard, nullptr);

    // Deleting the page must delete the settings window and the wizard along with it.
    page.reset();
    EXPECT_EQ(settings, nullptr);
    EXPECT_EQ(wizard, nullptr) << "the wizard never outlives the page";
}

// ---- update buttons and the automatic check ----

class MarskPageUpdateTest : public MarskPageTest
{
protected:
    // The test server answers the application query with 5.2.1 and the firmware query with 2.2.9.
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        server.setQuery(update::applicationDeviceId, R"({"ID":"a","MD5":"0","version":"5.2.1"})");
        server.setQuery(update::marskFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"2.2.9"})");
    }
    // An update window still open at the end is deleted here, reached through the page's checker
    // while the page still exists.
    void TearDown() override
    {
        if (page != nullptr)
            if (auto* window = page->getUpdateChecker().getRemoteUpdateWindow())
                delete window;
    }

    // Counts every request the test server has received.
    int queries() const { return server.requests().size(); }

    // The device reports firmware 2.2.4, and the page must be built with its banner shown.
    void openOutdatedPage(const juce::String& site)
    {
        standin::DeviceSpec spec;
        spec.firmware = standin::FirmwareVersion{2, 2, 4};
        plugAndOpen(spec);
        makePage(true, site);
        ASSERT_TRUE(page->isBannerShown());
    }

    testing::UpdateTestServer server;
};

TEST_F(MarskPageUpdateTest, UpdateFirmwareOpensOneWindowAndHoldsTheUpdateFlagLikeEveryOtherStarter)
{
    openOutdatedPage(server.siteRoot());
    clickNow(page->getUpdateFirmwareButton());
    EXPECT_TRUE(page->getUpdateFlag().load()) << "while the check runs";
    clickNow(page->getUpdateFirmwareButton()); // a second click during the check starts none
    ASSERT_TRUE(testing::pumpUntil([&] { return page->getUpdateChecker().getRemoteUpdateWindow() != nullptr; }));
    // The count stays at the two queries of one check, even though the button was clicked twice.
    EXPECT_EQ(queries(), 2);
    auto* window = page->getUpdateChecker().getRemoteUpdateWindow();
    EXPECT_TRUE(page->getUpdateFlag().load());

    clickNow(page->getUpdateFirmwareButton());
    EXPECT_EQ(queries(), 2) << "a second click while the window is open asks nothing";
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), window);
}

TEST_F(MarskPageUpdateTest, UpdateFirmwareWaitsWhileAnotherStarterHoldsTheFlag)
{
    openOutdatedPage(server.siteRoot());
    page->getUpdateFlag() = true; // the settings window's check, say
    clickNow(page->getUpdateFirmwareButton());
    // The click asks nothing and leaves the flag to its holder.
    EXPECT_EQ(queries(), 0);
    EXPECT_TRUE(page->getUpdateFlag().load());
}

TEST_F(MarskPageUpdateTest, UpdateFirmwareWithTheServerUnreachableChangesNothingAndReleasesTheFlag)
{
    openOutdatedPage(unreachableSite);
    clickNow(page->getUpdateFirmwareButton());
    // The check fails, releases the flag and opens no window.
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); }));
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
}

// The page goes while its check runs: the check goes with it, and its answer opens nothing.
TEST_F(MarskPageUpdateTest, APageDeletedDuringItsCheckIgnoresTheAnswer)
{
    // Slows the server's answer to the application query, so the page's check is still waiting
    // when the page is deleted.
    server.setSlow("query-" + juce::String(update::applicationDeviceId), 1.0);
    openOutdatedPage(server.siteRoot());
    clickNow(page->getUpdateFirmwareButton());
    // The page is deleted only once the first query has arrived, so its check is in flight.
    ASSERT_TRUE(testing::pumpUntil([&] { return queries() == 1; }));
    page.reset();

    // A check started after it, against the same slow server, ends after it would have.
    update::UpdateChecker later("5.2.1", "0.0.0", server.siteRoot());
    // A fresh checker claiming application 5.2.1, equal to the server's, and firmware 0.0.0,
    // behind 2.2.9, is offered firmware.
    ASSERT_EQ(testing::checkAndWait(later, update::DeviceModel::marsk), update::Offer::firmware);
    // One query from the deleted page's check and two from the later one make three.
    EXPECT_EQ(queries(), 3) << "the deleted page's check asked nothing more";
    // No RemoteUpdateWindow may sit among the desktop's components.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ(dynamic_cast<update::RemoteUpdateWindow*>(juce::Desktop::getInstance().getComponent(i)), nullptr);
}

// With no device, choosing a firmware file starts nothing, and the flag stays clear.
TEST_F(MarskPageUpdateTest, AChosenFileIsIgnoredWithoutDevice)
{
    page = std::make_unique<MarskComponent>(nullptr, true, server.siteRoot());
    juce::FileChooser chooser("none");
    page->onFirmwareFileChosen(chooser);
    EXPECT_FALSE(page->getUpdateFlag().load());
}

TEST_F(MarskPageUpdateTest, TheAutomaticCheckAsksOnceAfterFifteenHundredTicks)
{
    // The countdown is armed only when automatic updates are on at the moment the page is made.
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    server.setQuery(update::marskFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"2.2.5"})");
    makePage(true, server.siteRoot());
    // One tick short of updateCheckTicks, nothing has been asked; the next tick starts the check.
    tick(MarskComponent::updateCheckTicks - 1);
    EXPECT_EQ(queries(), 0);
    tick();
    EXPECT_TRUE(page->getUpdateFlag().load()) << "while the check runs";
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); })) << "nothing newer";
    // Two queries, then the flag is released and no window opens.
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
    tick(10);
    EXPECT_FALSE(page->getUpdateChecker().isChecking()) << "the check runs once";
}

TEST_F(MarskPageUpdateTest, TheAutomaticCheckOpensTheWindowWhenTheServerHasNewerFirmware)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    makePage(true, server.siteRoot());
    // Here the server keeps SetUp's 2.2.9, and the check that falls due opens the window.
    tick(MarskComponent::updateCheckTicks);
    ASSERT_TRUE(testing::pumpUntil([&] { return page->getUpdateChecker().getRemoteUpdateWindow() != nullptr; }));
    EXPECT_TRUE(page->getUpdateFlag().load()) << "the window clears it when it closes";
}

TEST_F(MarskPageUpdateTest, AnOptOutAfterThePageOpenedIsHonouredWhenTheCheckFallsDue)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    makePage(true, server.siteRoot());
    // Armed at open with the full countdown, while the setting was on.
    ASSERT_EQ(page->getUpdateCheckCountdown(), MarskComponent::updateCheckTicks);
    setBoolSetting(keys::automaticUpdates, false); // the tour's check box or the settings switch
    // The setting is read again when the countdown runs out, so an opt-out made after opening
    // stops the check.
    tick(MarskComponent::updateCheckTicks + 1);
    EXPECT_EQ(queries(), 0);
    EXPECT_FALSE(page->getUpdateFlag().load());
}

TEST_F(MarskPageUpdateTest, NoCheckIsArmedWhenTheUserOptedOutBefore)
{
    setBoolSetting(keys::automaticUpdates, false);
    plugAndOpen();
    makePage(true, server.siteRoot());
    // A countdown of 0 means that no check is armed.
    EXPECT_EQ(page->getUpdateCheckCountdown(), 0);
}

TEST_F(MarskPageUpdateTest, TheAutomaticCheckLeavesAnUpdateAlreadyRunningAlone)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    makePage(true, server.siteRoot());
    ASSERT_EQ(page->getUpdateCheckCountdown(), MarskComponent::updateCheckTicks) << "the check is armed";
    // The flag, held by another update, makes the due check step aside: no query is made, and the
    // flag is left set.
    page->getUpdateFlag() = true;
    tick(MarskComponent::updateCheckTicks);
    EXPECT_EQ(queries(), 0);
    EXPECT_TRUE(page->getUpdateFlag().load());
}
// Mended: a window opened while the device did not answer yet stayed unbound for its whole life
// (no values shown, nothing written, no measurement).
TEST_F(MarskPageTest, WindowsOpenedBeforeTheFirstAnswerAreBoundWhenTheTreeIsBuilt)
{
    plugAndOpen();
    // The page is made while the settings read fails, so it is not live when the windows below
    // open.
    bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, -1}, addressOf(settingsId));
    makePage();
    ASSERT_FALSE(page->isLive());
    ASSERT_FALSE(page->isBannerShown()) << "the firmware version came with the device";
    // Settings, the equalizer, the ducker of common strip 2 and the auto-setup wizard are all
    // opened before any answer arrives.
    clickNow(page->getHeader().getSettingsButton());
    auto& strip = page->getInputStrip(0);
    clickNow(strip.button(component::marsk::InputWidget::equalizerButton));
    clickNow(page->getCommonStrip(2).button(component::marsk::CommonWidget::duckerButton));
    clickNow(strip.button(component::marsk::InputWidget::autosetupButton));
    std::vector<juce::Component::SafePointer<juce::Component>> contents;
    for (juce::Component* window : std::initializer_list<juce::Component*>{
             page->getHeader().getSettingsWindow(), strip.getEqualizerWindow(),
             page->getCommonStrip(2).getDuckerWindow(), page->getAutoSetupWindows().getWindow()})
    {
        ASSERT_NE(window, nullptr);
        // Each window is a ResizableWindow whose content holds the binders; none is bound yet.
        auto* content = dynamic_cast<juce::ResizableWindow&>(*window).getContentComponent();
        EXPECT_EQ(boundBinders(*content), 0);
        // Kept as SafePointers, so a content deleted when the tree is built shows as null below
        // rather than dangling.
        contents.emplace_back(content);
    }

    bus.clearFaults();
    // One tick after the faults clear builds the tree, and it must bind the same content
    // components, not new ones.
    tick();
    ASSERT_TRUE(page->isLive());
    for (auto& content : contents)
    {
        ASSERT_NE(content, nullptr);
        EXPECT_GT(boundBinders(*content), 0) << content->getName();
    }
}
} // namespace
} // namespace varnel::testing
