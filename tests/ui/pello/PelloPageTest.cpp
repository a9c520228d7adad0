// The PELLO page as a whole: the firmware gate, its three states (live, banner over a polled
// device, firmware-download mode), device errors while it is built and run, its operations for
// the panels and windows, the banner's update buttons and the automatic update check.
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
using component::pello::isPelloFirmwareAccepted;
using component::pello::MeasurementKind;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// ---- the gate ----

struct GateCase
{
    const char* version;
    bool accepted;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << '"' << c.version << '"';
}

class PelloFirmwareGateTest : public ::testing::TestWithParam<GateCase>
{
};

TEST_P(PelloFirmwareGateTest, OnlyThreeNumbersAboveTheExpectedVersionOpenThePage)
{
    EXPECT_EQ(isPelloFirmwareAccepted(GetParam().version), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Versions, PelloFirmwareGateTest,
                         ::testing::Values(GateCase{"1.0.7", true}, GateCase{"2.0.0", true}, GateCase{"1.1.0", true},
                                           GateCase{"1.0.6", false}, GateCase{"1.0.5", false}, GateCase{"0.9.9", false},
                                           GateCase{"", false}, GateCase{"1.0", false}, GateCase{"1.0.7.1", false},
                                           GateCase{"a.b.c", false}, GateCase{"1..7", false}));

// ---- the three states ----

struct StateCase
{
    const char* name;
    standin::FirmwareVersion firmware;
    bool dfu;
    bool banner;
    bool polled;
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class PelloPageStateTest : public PelloPageTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(PelloPageStateTest, TheFirmwareAndTheModeDecideBetweenPageAndBanner)
{
    setBoolSetting(keys::onboardingDidNotRunYet, true);
    setBoolSetting(keys::automaticUpdates, true);
    standin::DeviceSpec spec;
    spec.firmware = GetParam().firmware;
    spec.dfuMode = GetParam().dfu;
    plugAndOpen(spec);
    forgetTraffic();
    makePage(!GetParam().dfu);

    EXPECT_EQ(page->isBannerShown(), GetParam().banner);
    EXPECT_EQ(page->getUpdateFirmwareButton().getParentComponent() == page.get(), GetParam().banner);
    EXPECT_EQ(page->getBannerTitle().isVisible(), GetParam().banner);
    EXPECT_TRUE(page->getOverlays()[0].isVisible()) << "the banner or the tour's welcome darkens the page";
    EXPECT_EQ(page->getTour().getStep(), GetParam().banner ? 0 : 1) << "the tour starts only on a page that opened";
    // The automatic check is armed only for a page that opened.
    EXPECT_EQ(page->getUpdateCheckCountdown(), GetParam().banner ? 0 : PelloComponent::updateCheckTicks);
    EXPECT_EQ(page->getWidth(), 773);
    EXPECT_EQ(page->getHeight(), 396);

    tick(2);
    const auto events = traffic();
    if (GetParam().polled)
    {
        EXPECT_THAT(events, Contains("status"));
        EXPECT_TRUE(page->isLive()) << "the tree is kept current under the banner too";
    }
    else
    {
        EXPECT_THAT(events, IsEmpty()) << "a device in firmware-download mode is not touched";
        EXPECT_FALSE(page->isLive());
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, PelloPageStateTest,
                         ::testing::Values(StateCase{"Newer", {1, 0, 7}, false, false, true},
                                           StateCase{"Major", {2, 0, 0}, false, false, true},
                                           StateCase{"Expected", {1, 0, 6}, false, true, true},
                                           StateCase{"Older", {1, 0, 5}, false, true, true},
                                           StateCase{"FirmwareDownloadMode", {1, 0, 7}, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PelloPageTest, TheFirmwareVersionAndModeComeFromTheDevice)
{
    openPage();
    EXPECT_EQ(page->getFirmwareVersion(), "1.0.7");
    EXPECT_EQ(page->getDeviceMode(), VRN::Pello::PelloDeviceMode::normal);
    EXPECT_EQ(page->getApplicationVersion(), "5.2.1");
    EXPECT_TRUE(page->isLive());
}

TEST_F(PelloPageTest, APageWithoutDeviceShowsTheBannerAndPollsNothing)
{
    page = std::make_unique<PelloComponent>(nullptr, true, unreachableSite);
    EXPECT_TRUE(page->isBannerShown());
    tick(3);
    EXPECT_FALSE(page->isLive());
}

// ---- device errors while the page is built (mended: they no longer end the program) ----

TEST_F(PelloPageTest, AFailedFirstSynchronisationLeavesThePageToBeBuiltByTheFirstTickThatSucceeds)
{
    plugAndOpen();
    bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, 1});
    makePage();
    EXPECT_FALSE(page->isLive());
    EXPECT_FALSE(page->isBannerShown());
    changeSettingOnHardware(offsetof(api::iface_settings_t, mic.gain), static_cast<std::int16_t>(44 * 256));
    forgetTraffic();
    tick();
    ASSERT_TRUE(page->isLive());
    EXPECT_DOUBLE_EQ(page->getInputStrip(0).getGainKnob().getValue(), 44.0);
    EXPECT_THAT(traffic(), ::testing::ElementsAre("status", "settings")) << "nothing written before it was read";
}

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

TEST_F(PelloPageTest, ADeviceThatIsNotOpenShowsTheBannerAndIsNeverWritten)
{
    plugAndOpen();
    device->close();
    forgetTraffic();
    makePage();
    EXPECT_TRUE(page->isBannerShown()) << "no firmware version could be read";
    tick(2);
    EXPECT_FALSE(page->isLive());
    EXPECT_THAT(traffic(), IsEmpty());
}

// ---- operations ----

TEST_F(PelloPageTest, ResumePollingRestartsTheTimerEvenWhenTheDeviceIsGone)
{
    openPage();
    bus.unplug(busId);
    page->stopPolling();
    EXPECT_FALSE(page->isTimerRunning());
    EXPECT_NO_THROW(page->resumePolling());
    EXPECT_TRUE(page->isTimerRunning());
    page->stopTimer();
}

TEST_F(PelloPageTest, SetDeviceModeWritesTheModeCommandOnlyForTheOtherMode)
{
    openPage();
    forgetTraffic();
    using VRN::Pello::PelloDeviceMode;
    EXPECT_TRUE(page->setDeviceMode(PelloDeviceMode::normal));
    EXPECT_THAT(traffic(), IsEmpty()) << "the device already runs in the normal mode";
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
    page->displayTooltip({});
    EXPECT_TRUE(page->getStatusBar().getLabel().getText().isEmpty());
}

TEST_F(PelloPageTest, SuspendingForAFirmwareUpdateStopsPollingAndTheHotPlugWatcher)
{
    openPage();
    testing::FakeBus fake;
    MainComponent main(nullptr, testing::fakeServices(fake));
    ASSERT_TRUE(main.isWatchingUsb());
    main.addChildComponent(*page);
    page->startTimer(PelloComponent::pollIntervalMs);
    page->suspendForFirmwareUpdate();
    EXPECT_FALSE(page->isTimerRunning());
    EXPECT_FALSE(main.isWatchingUsb());
    main.removeChildComponent(page.get());
}

TEST_F(PelloPageTest, DeletingThePageDeletesItsSettingsWindow)
{
    openPage();
    tick();
    clickNow(page->getHeader().getSettingsButton());
    juce::Component::SafePointer<juce::Component> settings = page->getHeader().getSettingsWindow();
    ASSERT_NE(settings, nullptr);
    page.reset();
    EXPECT_EQ(settings, nullptr) << "the window, bound to the page's tree, never outlives the page";
}

TEST_F(PelloPageTest, DeletingThePageDeletesTheWindowsItsStripsOpened)
{
    openPage();
    auto& contents = page->windowContents;
    contents.denoise = [](ref::Identity& strip, auto) { return std::make_unique<StubWindowContent>(strip); };
    contents.autoGain = [](ref::Identity& strip, auto) { return std::make_unique<StubWindowContent>(strip); };
    contents.autoSetup = [](ref::Identity& caption, auto&) { return std::make_unique<StubWindowContent>(caption); };
    clickNow(page->getInputsCaption().getAutosetupButton()); // disabled while a measurement runs
    clickNow(page->getInputStrip(0).button(component::pello::InputWidget::denoise));
    clickNow(page->getInputStrip(1).button(component::pello::InputWidget::autogain));
    juce::Component::SafePointer<juce::Component> windows[] = {
        page->denoiseWindow.getComponent(), page->autoGainWindow.getComponent(), page->autoSetupWindow.getComponent()};
    for (auto& window : windows)
        ASSERT_NE(window, nullptr);
    page.reset();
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
        server.setQuery(update::applicationDeviceId, R"({"ID":"a","MD5":"0","version":"5.2.1"})");
        server.setQuery(update::pelloFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"1.0.9"})");
    }
    void TearDown() override
    {
        if (page != nullptr)
            if (auto* window = page->getUpdateChecker().getRemoteUpdateWindow())
                delete window;
    }

    int queries() const { return server.requests().size(); }

    testing::UpdateTestServer server;
};

TEST_F(PelloPageUpdateTest, UpdateFirmwareOpensOneWindowAndHoldsTheUpdateFlagLikeEveryOtherStarter)
{
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{1, 0, 6};
    plugAndOpen(spec);
    makePage(true, server.siteRoot());
    ASSERT_TRUE(page->isBannerShown());

    page->onUpdateFirmwareClicked();
    EXPECT_TRUE(page->getUpdateFlag().load()) << "while the check runs";
    page->onUpdateFirmwareClicked(); // a second click during the check starts none
    ASSERT_TRUE(testing::pumpUntil([&] { return page->getUpdateChecker().getRemoteUpdateWindow() != nullptr; }));
    EXPECT_EQ(queries(), 2);
    auto* window = page->getUpdateChecker().getRemoteUpdateWindow();
    EXPECT_TRUE(page->getUpdateFlag().load());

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
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); }));
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
}

TEST_F(PelloPageUpdateTest, TheAutomaticCheckAsksOnceAfterFifteenHundredTicks)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    server.setQuery(update::pelloFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"1.0.7"})");
    makePage(true, server.siteRoot());
    tick(PelloComponent::updateCheckTicks - 1);
    EXPECT_EQ(queries(), 0);
    tick();
    EXPECT_TRUE(page->getUpdateFlag().load()) << "while the check runs";
    ASSERT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); })) << "nothing newer";
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
    tick(10);
    EXPECT_FALSE(page->getUpdateChecker().isChecking()) << "the check runs once";
}

TEST_F(PelloPageUpdateTest, AnOptOutAfterThePageOpenedIsHonouredWhenTheCheckFallsDue)
{
    setBoolSetting(keys::automaticUpdates, true);
    plugAndOpen();
    makePage(true, server.siteRoot());
    ASSERT_EQ(page->getUpdateCheckCountdown(), PelloComponent::updateCheckTicks);
    setBoolSetting(keys::automaticUpdates, false); // the tour's check box or the settings switch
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
    page->getUpdateFlag() = true;
    tick(PelloComponent::updateCheckTicks);
    EXPECT_EQ(queries(), 0);
    EXPECT_TRUE(page->getUpdateFlag().load());
}

TEST_F(PelloPageTest, CancelOnTheBannerQuitsTheProgram)
{
    auto& actions = update::programActions();
    const auto kept = actions;
    int quits = 0;
    actions.quit = [&quits] { ++quits; };
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{1, 0, 5};
    plugAndOpen(spec);
    makePage();
    clickNow(page->getCancelButton());
    EXPECT_EQ(quits, 1);
    actions = kept;
}
} // namespace
} // namespace varnel::testing
