// The MARSK settings window over an emulated MARSK: the right area's update buttons (its
// versions, switches and links are tested over both pages in ui/page), the concertina, the
// general section's controls as the device receives them, and the channel mapping rows with the
// user's channel names.
#include "MarskPageTestSupport.h"

#include "app/ApplicationSettings.h"
#include "app/toolkit/OptionTables.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/UpdateComponentNoUpdates.h"
#include "app/update/UpdateTestServer.h"
#include "support/MessageLoop.h"
#include "ui/marsk/ChannelMapping.h"
#include "ui/marsk/GeneralSettingsComponent.h"
#include "ui/SettingsWindowTestSupport.h"
#include "ui/marsk/SettingsComponent.h"
#include "ui/marsk/SettingsWindow.h"

#include <gmock/gmock.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using namespace component::marsk;
using St = api::iface_settings_t;
using Mx = api::iface_mixer_t;

// Fixture over an emulated MARSK. Because ApplicationSettings is a single instance shared by the
// whole run, it clears stored values both when a test starts and when it ends.
class MarskSettingsTest : public SettingsWindowTest<MarskPageTest, SettingsComponent_Marsk>
{
protected:
    // Every test starts with no stored general switches and no channel names, whatever earlier
    // tests in the run left behind.
    MarskSettingsTest()
    {
        auto* file = ApplicationSettings::getInstance();
        // Each general switch row's key is removed under the general prefix, so the window falls
        // back to its defaults.
        for (const auto& row : generalSwitchRows())
            file->removeValue(settingsKey(keys::general, row.key));
        forgetChannelNames();
    }

    // Only options with a non-empty name key can hold a user's name, so only those are removed.
    static void forgetChannelNames()
    {
        for (const auto& row : usbChannelMappingOptions())
            if (row.nameKey.isNotEmpty())
                ApplicationSettings::getInstance()->removeValue(settingsKey(keys::channelNames, row.nameKey));
    }

    ~MarskSettingsTest() override
    {
        forgetChannelNames(); // later tests of the run see the default names
    }

    void openLivePage()
    {
        // The extra tick lets the page take in the emulated device's state before a test opens the
        // settings window.
        openPage();
        tick();
    }

    // Closes the window through the same handler as its close button. This requires the settings
    // window to be open, because the pointer is dereferenced without a check.
    void closeSettings() { page->getHeader().getSettingsWindow()->closeButtonPressed(); }

    // A dynamic_cast to a reference throws std::bad_cast if the section is of another type, so a
    // wrong section fails the test instead of being misread.
    static GeneralSettingsComponent& general(SettingsComponent_Marsk& s)
    {
        return dynamic_cast<GeneralSettingsComponent&>(s.getSection(SettingsSection::general));
    }
    static MappingInfoComponent& mapping(SettingsComponent_Marsk& s)
    {
        return dynamic_cast<MappingInfoComponent&>(s.getSection(SettingsSection::channelMapping));
    }

    // Writes the byte as the device would, then ticks twice and delivers the queued messages, so a
    // caller can read the page and the window immediately afterwards.
    void sourceOnHardware(int source)
    {
        changeOnHardware(mixerId, offsetof(Mx, in12_mapping), static_cast<std::uint8_t>(source));
        tick(2);
        deliverQueuedMessages();
    }
    // Reads back what the emulated device holds, not what the window shows.
    int sourceOnDevice() { return deviceMixer().in12_mapping; }

    // Stores a channel name under the channel names prefix, where the source options and mapping
    // rows read it.
    static void nameChannel(const char* key, const juce::String& name) { setSetting(keys::channelNames, key, name); }
};

// ---- the concertina ----

TEST_F(MarskSettingsTest, OneSectionAtATimeOpensAndTheOpenOneClosesAgain)
{
    openLivePage();
    auto& s = openSettings();
    EXPECT_EQ(s.openSection(), SettingsSection::filler) << "none open at first";
    EXPECT_EQ(s.getHeader(SettingsSection::general).getLabel().getText(), "General");
    EXPECT_EQ(s.getHeader(SettingsSection::channelMapping).getLabel().getText(), "Channel mapping info");

    struct Step
    {
        SettingsSection clicked;
        SettingsSection open;
    };
    // Each step names the header clicked and the section expected to be open afterwards. Clicking
    // the header of the section already open closes it and leaves the filler; the third and last
    // steps check this.
    const Step steps[] = {{SettingsSection::general, SettingsSection::general},
                          {SettingsSection::channelMapping, SettingsSection::channelMapping},
                          {SettingsSection::channelMapping, SettingsSection::filler},
                          {SettingsSection::general, SettingsSection::general},
                          {SettingsSection::general, SettingsSection::filler}};
    for (const auto& step : steps)
    {
        // Drives the concertina through its change listener, with the header as the source.
        s.changeListenerCallback(&s.getHeader(step.clicked));
        EXPECT_TRUE(waitForOpenSection(s.getSections(), step.open)); // the concertina animates
        EXPECT_EQ(s.openSection(), step.open);
    }
}

// ---- update buttons ----

TEST_F(MarskSettingsTest, CheckForUpdatesOpensOneWindowEvenWithNothingNewer)
{
    openLivePage();
    auto& s = openSettings();
    clickNow(s.getCheckForUpdatesButton());
    // The first click starts a check and sets the page's flag while it runs.
    EXPECT_TRUE(page->getUpdateFlag().load()) << "while the check runs";
    clickNow(s.getCheckForUpdatesButton()); // a second click during the check starts none
    // The window appears only after the check ends, so the message loop is pumped until it exists.
    ASSERT_TRUE(testing::pumpUntil([&] { return s.getUpdateChecker().getRemoteUpdateWindow() != nullptr; }));
    auto* window = s.getUpdateChecker().getRemoteUpdateWindow();
    // The window is handed to leftOpen instead of being closed here.
    leftOpen.emplace_back(window);
    EXPECT_TRUE(page->getUpdateFlag().load());
    // A third click, with the window open and the flag still set, must start no check and open no
    // second window.
    clickNow(s.getCheckForUpdatesButton());
    EXPECT_FALSE(s.getUpdateChecker().isChecking());
    EXPECT_EQ(s.getUpdateChecker().getRemoteUpdateWindow(), window) << "one window while the flag is set";
}

// The settings window closes while its check runs (the user, or a device that came or went):
// the check goes with it and the page may check again.
TEST_F(MarskSettingsTest, ClosingTheSettingsDuringACheckDropsItAndFreesThePage)
{
    testing::UpdateTestServer server;
    ASSERT_TRUE(server.isRunning());
    // The server stalls the application query, so the check is still running when the window is
    // closed below.
    server.setBehaviour("query-" + juce::String(update::applicationDeviceId),
                        testing::UpdateTestServer::Behaviour::stall);
    plugAndOpen();
    makePage(true, server.siteRoot());
    auto& s = openSettings();
    clickNow(s.getCheckForUpdatesButton());
    ASSERT_TRUE(s.getUpdateChecker().isChecking());
    ASSERT_TRUE(page->getUpdateFlag().load());
    closeSettings();
    // Dropping the check must clear the flag; the message loop is pumped until it does.
    EXPECT_TRUE(testing::pumpUntil([&] { return !page->getUpdateFlag().load(); }));
}

TEST_F(MarskSettingsTest, UpdateButtonsDoNothingWhileThePageIsBusy)
{
    openLivePage();
    auto& s = openSettings();
    // Setting the flag directly makes the page look busy without starting a real check.
    page->getUpdateFlag() = true;
    clickNow(s.getCheckForUpdatesButton());
    EXPECT_EQ(s.getUpdateChecker().getRemoteUpdateWindow(), nullptr);
    // Cleared again so the flag does not stay set after the test.
    page->getUpdateFlag() = false;
}

// A check that got no usable answer says so in the window it opens, and is not reported as
// "nothing newer"; a check the server answered with nothing newer says that.
TEST_F(MarskSettingsTest, CheckForUpdatesTellsAFailedCheckFromNothingNewer)
{
    testing::UpdateTestServer server;
    ASSERT_TRUE(server.isRunning());
    // Both queries start with valid answers whose versions are not newer, which the first case
    // relies on for nothing newer.
    server.setQuery(update::applicationDeviceId, R"({"ID":"a","MD5":"0","version":"0.0.1"})");
    server.setQuery(update::marskFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"2.2.5"})");
    struct Case
    {
        const char* what;
        juce::String site;
        // A status of -1 replaces the firmware answer with truncated JSON, and a positive status
        // makes the server return that HTTP status.
        int status; // of the firmware query; 0 leaves it answering
        bool failed;
        juce::String title;
    };
    const Case cases[] = {
        {"nothing newer", server.siteRoot(), 0, false, "No update available:"},
        {"nobody listens", unreachableSite, 0, true, component::UpdateComponentNoUpdates::checkFailedTitle},
        {"damaged answer", server.siteRoot(), -1, true, component::UpdateComponentNoUpdates::checkFailedTitle},
        {"server error", server.siteRoot(), 500, true, component::UpdateComponentNoUpdates::checkFailedTitle},
    };
    // Changes made to the server are not undone between cases, so each case runs against whatever
    // the earlier cases set. The unreachable site case does not use the server at all.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.status > 0)
            server.setStatus("query-" + juce::String(update::marskFirmwareDeviceId), c.status);
        if (c.status < 0)
            server.setQuery(update::marskFirmwareDeviceId, "{\"ID\":");
        plugAndOpen();
        makePage(true, c.site);
        tick();
        auto& s = openSettings();
        clickNow(s.getCheckForUpdatesButton());
        ASSERT_TRUE(testing::pumpUntil([&] { return s.getUpdateChecker().getRemoteUpdateWindow() != nullptr; }));
        auto* window = s.getUpdateChecker().getRemoteUpdateWindow();
        leftOpen.emplace_back(window);
        EXPECT_EQ(s.getUpdateChecker().lastCheckFailed(), c.failed);
        auto* content = dynamic_cast<component::UpdateComponentNoUpdates*>(window->getContentComponent());
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getTitleLabel().getText(), c.title);
        // Deleting the window directly must be enough to clear the page's flag.
        delete window;
        EXPECT_FALSE(page->getUpdateFlag().load()) << "closing the window lets the page check again";
        // The settings window and the page are closed so the next case plugs in and builds a fresh
        // page.
        closeSettings();
        closePage();
    }
}

// ---- general section ----

TEST_F(MarskSettingsTest, ComboBoxesAndTheStreamingSwitchReachTheirDeviceBytes)
{
    openLivePage();
    auto& g = general(openSettings());
    EXPECT_EQ(g.getComboLabel(0).getText(), "Map native volume controls to:");
    // Items are chosen by id, and the same number is expected in the device byte for the volume
    // map and LED brightness.
    choose(g.getVolumeMapBox(), 4);
    choose(g.getBrightnessBox(), 2);
    choose(g.getBufferSizeBox(), 256);
    clickNow(g.getMobileStreamingSwitch());
    tick();
    EXPECT_EQ(deviceSettings().gen.master_slider_map, 4);
    EXPECT_EQ(deviceSettings().ex.led_brightness, 2);
    EXPECT_EQ(bus.asioBufferSize(), 256u) << "the buffer size goes through the driver";
    // The mobile streaming switch lands in the mono-mix byte of the mixer block, matching its
    // caption about inputs 1 and 2 summed to mono.
    EXPECT_EQ(deviceMixer().in12_monomix_enabled, 1);

    // Brightness byte 1 is expected to show as "Low" in the box.
    changeOnHardware(settingsId, offsetof(St, ex.led_brightness), std::uint8_t{1});
    tick(2);
    // The result of pumpUntil is not checked here; the expectation that follows reports a box that
    // never updated.
    pumpUntil([&g] { return g.getBrightnessBox().getText() == "Low"; });
    EXPECT_EQ(g.getBrightnessBox().getText(), "Low") << "follows the device";
}

TEST_F(MarskSettingsTest, SourceOptionsCarryTheUsersNamesAndOneLineOnly)
{
    nameChannel("Main.MixerB.Name", "Stream\nmix");
    nameChannel("Main.AuxIn.Name", "   ");
    // The name with a line break comes out on one line as "Stream mix". The name made only of
    // spaces falls back to the default "Aux in". The ids run from 1 to 7 in a fixed order.
    const auto options = input12SourceOptions();
    std::vector<std::pair<int, juce::String>> shown;
    for (const auto& option : options)
        shown.emplace_back(option.id, option.label);
    const std::vector<std::pair<int, juce::String>> expected{{1, "Aux in"},   {2, "Mobile in"},  {3, "Loopback1"},
                                                             {4, "Mix A"},    {5, "Stream mix"}, {6, "Loopback2"},
                                                             {7, "Loopback3"}};
    EXPECT_EQ(shown, expected);
}

TEST_F(MarskSettingsTest, WithSourceZeroTheSwitchIsOffTheOverlayCoversAndTheBoxShowsDashes)
{
    openLivePage();
    auto& g = general(openSettings());
    // Source 0 is the device's "off": the switch is off, the overlay covers the box, and the box
    // shows dashes with nothing selected.
    ASSERT_EQ(sourceOnDevice(), 0);
    EXPECT_FALSE(g.getOverwriteSwitch().getToggleState());
    EXPECT_TRUE(g.getOverlay().isVisible());
    EXPECT_EQ(g.getOverlay().getBounds(), g.getSourceBox().getBounds());
    EXPECT_EQ(g.getSourceBox().getSelectedId(), 0);
    EXPECT_EQ(g.getSourceBox().getTextWhenNothingSelected(), " - - - ");

    // Turning the switch on with nothing remembered writes 4, which is Mix A.
    clickNow(g.getOverwriteSwitch());
    tick();
    EXPECT_EQ(sourceOnDevice(), 4) << "Mix A before anything was remembered";
    EXPECT_TRUE(g.getOverwriteSwitch().getToggleState());
    EXPECT_FALSE(g.getOverlay().isVisible());
}

TEST_F(MarskSettingsTest, OffThenOnRestoresTheSourceAndTheBoxKeepsShowingItWhileOff)
{
    openLivePage();
    // The device starts with source 5 (Mix B), so the switch opens already on.
    sourceOnHardware(5);
    auto& g = general(openSettings());
    ASSERT_TRUE(g.getOverwriteSwitch().getToggleState());

    clickNow(g.getOverwriteSwitch());
    tick();
    // Queued messages are delivered so the overlay and box reflect the switch before they are
    // read.
    deliverQueuedMessages();
    EXPECT_EQ(sourceOnDevice(), 0);
    EXPECT_TRUE(g.getOverlay().isVisible());
    EXPECT_EQ(g.getSourceBox().getText(), "Mix B") << "greyed under the overlay";

    clickNow(g.getOverwriteSwitch());
    tick();
    // Turning the switch back on writes the 5 that was remembered when it went off.
    EXPECT_EQ(sourceOnDevice(), 5);
}

TEST_F(MarskSettingsTest, TheSwitchAndOverlayFollowTheDeviceSoNoStaleSourceIsWrittenBack)
{
    openLivePage();
    auto& g = general(openSettings());
    // The window is already open when the device changes, so this checks that it follows the
    // device and not just what it read on opening.
    sourceOnHardware(3);
    EXPECT_TRUE(g.getOverwriteSwitch().getToggleState());
    EXPECT_FALSE(g.getOverlay().isVisible());
    EXPECT_EQ(g.getSourceBox().getText(), "Loopback1");

    // Off now stores 0 and remembers 3 (not the 4 of a fresh window).
    clickNow(g.getOverwriteSwitch());
    tick();
    EXPECT_EQ(sourceOnDevice(), 0);
    clickNow(g.getOverwriteSwitch());
    tick();
    EXPECT_EQ(sourceOnDevice(), 3);

    // The device going to 0 on its own turns the switch off and brings the overlay back.
    sourceOnHardware(0);
    EXPECT_FALSE(g.getOverwriteSwitch().getToggleState());
    EXPECT_TRUE(g.getOverlay().isVisible());
}

// ---- channel mapping ----

TEST_F(MarskSettingsTest, MappingRowsForEachSource)
{
    // The renamed Mix A appears in the first row only for source 4, and always in the fifth row
    // (Input 9/10).
    nameChannel("Main.MixerA.Name", "Podcast");
    struct Case
    {
        int source;
        const char* first;
    };
    // Sources 0 and 9 both fall back to Mic/Line/Instr. 1/2 in the first row. The last row always
    // shows that name too.
    const Case cases[] = {{0, "Mic/Line/Instr. 1/2"}, {1, "Aux in"}, {3, "Loopback1"}, {4, "Podcast"}, {5, "Mix B"},
                          {9, "Mic/Line/Instr. 1/2"}};
    for (const auto& c : cases)
    {
        const auto rows = channelMappingRows(c.source);
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows.front().usbChannels, "Input 1/2");
        EXPECT_EQ(rows.front().name, c.first) << c.source;
        EXPECT_EQ(rows[4].usbChannels, "Input 9/10");
        EXPECT_EQ(rows[4].name, "Podcast");
        EXPECT_EQ(rows.back().usbChannels, "Input 17/18");
        EXPECT_EQ(rows.back().name, "Mic/Line/Instr. 1/2");
    }
}

TEST_F(MarskSettingsTest, TheTableFollowsTheSourceOnTheDevice)
{
    // Each of the carriage return and the line feed becomes one space, giving two spaces, and the
    // markup stays as plain text.
    nameChannel("Main.MobileIn.Name", "Phone\r\n<i>call</i>");
    openLivePage();
    auto& m = mapping(openSettings());
    auto& table = m.getTable();
    EXPECT_EQ(table.getNumRows(), 9);
    EXPECT_EQ(table.getRows().front().name, "Mic/Line/Instr. 1/2");
    // The third row (Input 5/6) carries the Mobile in name while the source is 0.
    EXPECT_EQ(table.getRows()[2].name, "Phone  <i>call</i>") << "one line, the markup as plain text";

    // With source 2 (Mobile in), the first row takes that channel's name.
    sourceOnHardware(2);
    EXPECT_EQ(m.getCurrentSource(), 2);
    EXPECT_EQ(table.getRows().front().name, "Phone  <i>call</i>");
    EXPECT_EQ(table.getListBox().getHeader().getColumnName(1), "USB input channel");
    EXPECT_EQ(table.getListBox().getHeader().getColumnName(2), "Name");
}

// ---- pictures ----

TEST_F(MarskSettingsTest, TheWindowWithEachSectionOpenAtScalesOneAndTwo)
{
    nameChannel("Main.MixerB.Name", "Stream mix");
    openLivePage();
    sourceOnHardware(5);
    auto& s = openSettings();
    for (const auto section : {SettingsSection::general, SettingsSection::channelMapping})
    {
        s.changeListenerCallback(&s.getHeader(section));
        ASSERT_TRUE(waitForOpenSection(s.getSections(), section));
        const juce::String name =
            section == SettingsSection::general ? "marsk-settings-general" : "marsk-settings-mapping";
        for (const float scale : {1.0f, 2.0f})
        {
            // The window is drawn over magenta; if no magenta pixel remains, the window painted
            // every pixel at that scale.
            const auto picture = testing::snapshot(s, juce::Colour(0xFFFF00FF), scale);
            testing::keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(picture.getWidth(), static_cast<int>(900 * scale));
            EXPECT_EQ(testing::countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0)
                << name << " at scale " << scale;
        }
    }
}
} // namespace
} // namespace varnel::testing
