// The PELLO page as a whole: its device mode, device errors while it is built and run, its
// operations for the panels and windows, the banner's update buttons and the automatic update
// check. The firmware gate and the banner's Cancel are tested over both pages in ui/page.
#include "PelloPageTestSupport.h"
#include "app/ApplicationSettings.h"
#include "app/shell/FakeDevices.h"
#include "app/shell/MainComponent.h"
#include "app/SettingsKeys.h"
#include "app/update/UpdateTestServer.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/ProgramActions.h"
#include "app/update/UpdateChecker.h"
#include "support/MessageLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using component::pello::MeasurementKind;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// The firmware gate and the page's three states are tested over both pages in ui/page.

TEST_F(PelloPageTest, TheDeviceModeComesFromTheDevice)
{
    openPage();
    EXPECT_EQ(page->getDeviceMode(), VRN::Pello::PelloDeviceMode::normal);
}

// ---- device errors while the page is built (mended: they no longer end the program) ----

TEST_F(PelloPageTest, AFailedFirstSynchronisationLeavesThePageToBeBuiltByTheFirstTickThatSucceeds)
{
    // The fault is injected after the device is opened and before the page is made, so the page's
    // first read fails and makePage leaves the page unbuilt.
    plugAndOpen();
    bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, 1});
    makePage();
    EXPECT_FALSE(page->isLive());
    EXPECT_FALSE(page->isBannerShown());
    // A change made on the hardware between construction and the first tick must show on the knob.
    // This proves the tree is built from a read made on that tick.
    changeSettingOnHardware(offsetof(api::iface_settings_t, mic.gain), static_cast<std::int16_t>(44 * 256));
    // Traffic is cleared here so that the expectation below sees only the first tick's calls.
    forgetTraffic();
    tick();
    ASSERT_TRUE(page->isLive());
    EXPECT_DOUBLE_EQ(page->getInputStrip(0).getGainKnob().getValue(), 44.0);
    // The tick must make exactly one status read and one settings read, and no write.
    EXPECT_THAT(traffic(), ::testing::ElementsAre("status", "settings")) << "nothing written before it was read";
}

// The device opens in application mode, yet asking it for its mode throws. The page must still
// come up in the normal mode and be live.
TEST_F(PelloPageTest, APelloReportingTheDownloadProductIdInApplicationModeGetsAPage)
{
    standin::DeviceSpec spec;
    spec.productId = 0x000A;
    plugAndOpen(spec);
    ASSERT_TRUE(device->isOpenInAppMode());
    EXPECT_THROW(device->getDeviceMode(), std::runtime_error);
    makePage();
    EXPECT_EQ(page->getDeviceMode(), VRN::Pello::PelloDeviceMode::normal);
    EXPECT_TRUE(page->isLive());
}

// ---- operations ----

TEST_F(PelloPageTest, ResumePollingRestartsTheTimerEvenWhenTheDeviceIsGone)
{
    openPage();
    bus.unplug(busId);
    page->stopPolling();
    EXPECT_FALSE(page->isTimerRunning());
    // The unplugged device must not make resumePolling throw, and the timer must run again.
    EXPECT_NO_THROW(page->resumePolling());
    EXPECT_TRUE(page->isTimerRunning());
    // The timer is stopped again before the fixture tears the page down.
    page->stopTimer();
}

TEST_F(PelloPageTest, SetDeviceModeWritesTheModeCommandOnlyForTheOtherMode)
{
    openPage();
    forgetTraffic();
    using VRN::Pello::PelloDeviceMode;
    // Asking for the mode the device already runs in writes nothing and still reports success.
    EXPECT_TRUE(page->setDeviceMode(PelloDeviceMode::normal));
    EXPECT_THAT(traffic(), IsEmpty()) << "the device already runs in the normal mode";
    // Mode value 2 throws, and nothing is written before the throw.
    EXPECT_THROW(page->setDeviceMode(static_cast<PelloDeviceMode>(2)), std::runtime_error);
    EXPECT_THAT(traffic(), IsEmpty());
    EXPECT_TRUE(page->setDeviceMode(PelloDeviceMode::macosStreaming));
    EXPECT_THAT(traffic(), ::testing::ElementsAre(commandEvent(api::Command::SwitchToDeviceMode1)));
    EXPECT_EQ(bus.device(busId)->productId, 0x0002) << "the device restarted in macOS streaming mode";
}

TEST_F(PelloPageTest, SetDeviceModeOnAnUnpluggedDeviceReportsFailureInsteadOfThrowing)
{
    openPage();
    bus.unplug(busId);
    // sent starts as true, so the check below sees the value that setDeviceMode returned.
    bool sent = true;
    EXPECT_NO_THROW(sent = page->setDeviceMode(VRN::Pello::PelloDeviceMode::macosStreaming));
    EXPECT_FALSE(sent);
}

struct BannerCase
{
    MeasurementKind kind;
    const char* text;
};

TEST_F(PelloPageTest, TheMeasurementBannerSaysWhichMeasurementRunsAndLocksTheAutosetupButton)
{
    openPage();
    // Each pass hides the banner before the next one shows it. Every kind therefore starts from a
    // hidden banner and an enabled Autosetup button.
    for (const auto& [kind, text] : {BannerCase{MeasurementKind::autoGain, "Autogain measurement active"},
                                     BannerCase{MeasurementKind::denoise, "Denoise measurement active"},
                                     BannerCase{MeasurementKind::autoSetup, "Autosetup measurement active"}})
    {
        page->showMeasurementBanner(true, kind);
        EXPECT_TRUE(page->getMeasurementBanner().isVisible());
        EXPECT_EQ(page->getMeasurementBanner().getLabel().getText(), text);
        EXPECT_FALSE(page->getInputsCaption().getAutosetupButton().isEnabled());
        page->showMeasurementBanner(false, kind);
        EXPECT_FALSE(page->getMeasurementBanner().isVisible());
        EXPECT_TRUE(page->getInputsCaption().getAutosetupButton().isEnabled());
    }
}

TEST_F(PelloPageTest, TooltipsShowInTheStatusLine)
{
    openPage();
    page->displayTooltip("Gain of the microphone input");
    EXPECT_EQ(page->getStatusBar().getLabel().getText(), "Gain of the microphone input");
    // An empty tooltip clears the status line.
    page->displayTooltip({});
    EXPECT_TRUE(page->getStatusBar().getLabel().getText().isEmpty());
}

TEST_F(PelloPageTest, SuspendingForAFirmwareUpdateStopsPollingAndTheHotPlugWatcher)
{
    openPage();
    testing::FakeBus fake;
    // The MainComponent runs over its own fake bus, separate from the fixture's, and must be
    // watching USB before the page suspends.
    MainComponent main(nullptr, testing::fakeServices(fake));
    ASSERT_TRUE(main.isWatchingUsb());
    main.addChildComponent(*page);
    page->startTimer(PelloComponent::pollIntervalMs);
    page->suspendForFirmwareUpdate();
    EXPECT_FALSE(page->isTimerRunning());
    EXPECT_FALSE(main.isWatchingUsb());
    // The page is removed before main is destroyed, because the fixture still owns the page.
    main.removeChildComponent(page.get());
}

TEST_F(PelloPageTest, DeletingThePageDeletesItsSettingsWindow)
{
    openPage();
    // The tick builds the tree, so that the settings window opens bound to it.
    tick();
    clickNow(page->getHeader().getSettingsButton());
    // The SafePointer becomes null when the window is deleted, which is how the expectation below
    // detects that deletion.
    juce::Component::SafePointer<juce::Component> settings = page->getHeader().getSettingsWindow();
    ASSERT_NE(settings, nullptr);
    page.reset();
    EXPECT_EQ(settings, nullptr) << "the window, bound to the page's tree, never outlives the page";
}

TEST_F(PelloPageTest, DeletingThePageDeletesTheWindowsItsStripsOpened)
{
    openPage();
    auto& contents = page->windowContents;
    // pageMade clears windowContents, and a click would then end the run. Stub contents are put
    // back so that the three windows can open.
    contents.denoise = [](ref::Identity& strip, auto) { return std::make_unique<StubWindowContent>(strip); };
    contents.autoGain = [](ref::Identity& strip, auto) { return std::make_unique<StubWindowContent>(strip); };
    contents.autoSetup = [](ref::Identity& caption, auto&) { return std::make_unique<StubWindowContent>(caption); };
    // Autosetup is clicked first, because its button is disabled once a measurement runs.
    clickNow(page->getInputsCaption().getAutosetupButton()); // disabled while a measurement runs
    clickNow(page->getInputStrip(0).button(component::pello::InputWidget::denoise));
    clickNow(page->getInputStrip(1).button(component::pello::InputWidget::autogain));
    juce::Component::SafePointer<juce::Component> windows[] = {
        page->denoiseWindow.getComponent(), page->autoGainWindow.getComponent(), page->autoSetupWindow.getComponent()};
    for (auto& window : windows)
        ASSERT_NE(window, nullptr);
    page.reset();
    // Each of the three windows must be deleted with the page.
    for (auto& window : windows)
        EXPECT_EQ(window, nullptr);
}

// ---- update buttons and the automatic check ----

class PelloPageUpdateTest : public PelloPageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        // The server answers an application version and a firmware version. The firmware tests
        // below plug a device with older firmware than this.
        server.setQuery(update::applicationDeviceId, R"({"ID":"a","MD5":"0","version":"5.2.1"})");
        server.setQuery(update::pelloFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"1.0.9"})");
    }
    void TearDown() override
    {
        // A remote update window that is still open is deleted here while the page still exists.
        if (page != nullptr)
            if (auto* window = page->getUpdateChecker().getRemoteUpdateWindow())
                delete window;
    }

    // Each request the server received counts, so a complete check with its two queries counts 2.
    int queries() const { return server.requests().size(); }

    testing::UpdateTestServer server;
};

TEST_F(PelloPageUpdateTest, UpdateFirmwareOpensOneWindowAndHoldsTheUpdateFlagLikeEveryOtherStarter)
{
    standin::DeviceSpec spec;
    // Firmware 1.0.6 is older than acceptedFirmware, 1.0.7, so the page shows the update banner.
    spec.firmware = standin::FirmwareVersion{1, 0, 6};
    plugAndOpen(spec);
    makePage(true, server.siteRoot());
    ASSERT_TRUE(page->isBannerShown());

    page->onUpdateFirmwareClicked();
    EXPECT_TRUE(page->getUpdateFlag().load()) << "while the check runs";
    // The flag is already held, so the second click starts no new check, and the server still sees
    // only the first check's two queries.
    page->onUpdateFirmwareClicked(); // a second click during the check starts none
    ASSERT_TRUE(testing::pumpUntil([&] { return page->getUpdateChecker().getRemoteUpdateWindow() != nullptr; }));
    EXPECT_EQ(queries(), 2);
    auto* window = page->getUpdateChecker().getRemoteUpdateWindow();
    EXPECT_TRUE(page->getUpdateFlag().load());

    // A third click while the window is open must send no query and keep the same window.
    page->onUpdateFirmwareClicked();
    EXPECT_EQ(queries(), 2) << "a second click while the window is open asks nothing";
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), window);
}

TEST_F(PelloPageUpdateTest, UpdateFirmwareWithTheServerUnreachableChangesNothingAndReleasesTheFlag)
{
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{1, 0, 6};
    plugAndOpen(spec);
    makePage(true, unreachableSite);
    page->onUpdateFirmwareClicked();
    // When the server cannot be reached, the check must still end by releasing the flag, and no
    // window opens.
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); }));
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
}

TEST_F(PelloPageUpdateTest, TheAutomaticCheckAsksOnceAfterFifteenHundredTicks)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    // The server's firmware version is 1.0.7, so it finds nothing newer.
    server.setQuery(update::pelloFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"1.0.7"})");
    makePage(true, server.siteRoot());
    // One tick short of the countdown asks nothing, and the next tick starts the check.
    tick(PelloComponent::updateCheckTicks - 1);
    EXPECT_EQ(queries(), 0);
    tick();
    EXPECT_TRUE(page->getUpdateFlag().load()) << "while the check runs";
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); })) << "nothing newer";
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
    // Ten further ticks start no second check.
    tick(10);
    EXPECT_FALSE(page->getUpdateChecker().isChecking()) << "the check runs once";
}

TEST_F(PelloPageUpdateTest, WhileNoWindowShowsASlowerTickCountsForTheTimeItStandsFor)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    server.setQuery(update::pelloFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"1.0.7"})");
    makePage(true, server.siteRoot());
    juce::DocumentWindow window("PELLO", juce::Colours::black, 0, true);
    window.setContentNonOwned(page.get(), true);
    window.setVisible(true);
    // The window is shown for ticksBetweenLooks ticks so that the page notices it. After that the
    // window is hidden.
    constexpr int shownTicks = component::PagePace::ticksBetweenLooks; // the page finds its window
    tick(shownTicks);
    window.setVisible(false);

    // While hidden, each tick stands for hiddenIntervalMs / shownIntervalMs shown periods. The
    // remaining countdown is divided by that, with integer division. For instance, with 1500 ticks
    // to go, 100 shown ticks and a hidden tick worth 10 periods, the check falls due on the 140th
    // hidden tick.
    constexpr int periodsPerTick = component::PagePace::hiddenIntervalMs / component::PagePace::shownIntervalMs;
    constexpr int hiddenTicks = (PelloComponent::updateCheckTicks - shownTicks) / periodsPerTick;
    tick(hiddenTicks - 1);
    EXPECT_FALSE(page->getUpdateFlag().load()) << "before 30 s";
    tick();
    EXPECT_TRUE(page->getUpdateFlag().load()) << "30 s after the page opened, hidden or not";
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); })) << "nothing newer";
    EXPECT_EQ(queries(), 2);
    // The content is not owned by the window, and the fixture owns the page, so the page is
    // detached before the window is destroyed.
    window.clearContentComponent();
}

TEST_F(PelloPageUpdateTest, AnOptOutAfterThePageOpenedIsHonouredWhenTheCheckFallsDue)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    makePage(true, server.siteRoot());
    // The countdown is armed at its full length while automatic updates are on.
    ASSERT_EQ(page->getUpdateCheckCountdown(), PelloComponent::updateCheckTicks);
    setBoolSetting(keys::automaticUpdates, false); // the tour's check box or the settings switch
    // The setting is read when the check falls due, not when the page opens. Running one tick past
    // the due point therefore sends no query.
    tick(PelloComponent::updateCheckTicks + 1);
    EXPECT_EQ(queries(), 0);
    EXPECT_FALSE(page->getUpdateFlag().load());
}

TEST_F(PelloPageUpdateTest, TheAutomaticCheckLeavesAnUpdateAlreadyRunningAlone)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    makePage(true, server.siteRoot());
    ASSERT_EQ(page->getUpdateCheckCountdown(), PelloComponent::updateCheckTicks) << "the check is armed";
    // An update already holds the flag. The due check must send no query and must leave the flag
    // set.
    page->getUpdateFlag() = true;
    tick(PelloComponent::updateCheckTicks);
    EXPECT_EQ(queries(), 0);
    EXPECT_TRUE(page->getUpdateFlag().load());
}

} // namespace
} // namespace varnel::testing
