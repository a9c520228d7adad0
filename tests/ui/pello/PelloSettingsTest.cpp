// The PELLO settings window over an emulated PELLO: the general area's own parts (update
// buttons, factory reset with its question), the concertina, and
// every control of the three sections as the device receives it, byte for byte.
#include "PelloPageTestSupport.h"

#include "app/ApplicationSettings.h"
#include "app/update/RemoteUpdateWindow.h"
#include "support/MessageLoop.h"
#include "ui/pello/AudioSettingsComponent.h"
#include "ui/pello/CustomSettingsComponent.h"
#include "ui/pello/LedSettingsComponent.h"
#include "ui/SettingsWindowTestSupport.h"
#include "ui/pello/SettingsComponent.h"

#include <gmock/gmock.h>

namespace varnel::testing
{
namespace
{
using namespace component::pello;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using St = api::iface_settings_t;

// Fixture that opens the settings window over the emulated PELLO page, with SettingsComponent as
// the window's content; every test first builds the page with openPage or makePage, then opens the
// window.
class PelloSettingsTest : public SettingsWindowTest<PelloPageTest, SettingsComponent>
{
protected:
    // dynamic_cast on a reference throws std::bad_cast when the section is of another type, so a
    // section in the wrong slot fails the test instead of being used as the wrong component; the
    // leds and custom helpers below work the same way.
    AudioSettingsComponent& audio(SettingsComponent& s)
    {
        return dynamic_cast<AudioSettingsComponent&>(s.getSection(SettingsSection::audio));
    }
    LEDsSettingsComponent& leds(SettingsComponent& s)
    {
        return dynamic_cast<LEDsSettingsComponent&>(s.getSection(SettingsSection::leds));
    }
    CustomSettingsComponent& custom(SettingsComponent& s)
    {
        return dynamic_cast<CustomSettingsComponent&>(s.getSection(SettingsSection::customButton));
    }

    // Gives nullptr both when nothing is modal and when the modal component is not an AlertWindow,
    // so tests can wait on it appearing and disappearing.
    static juce::AlertWindow* question()
    {
        return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
    }

    // Clicks the question's button by its shown text, hence the translated label. The waits on
    // either side let the asynchronous question open and close, and delivering queued messages
    // then runs the answer's consequences before the caller goes on. A failed ASSERT here returns
    // only from this helper, not from the test.
    static void answer(const juce::String& button)
    {
        ASSERT_TRUE(pumpUntil([] { return question() != nullptr; }));
        question()->triggerButtonClick(juce::translate(button));
        ASSERT_TRUE(pumpUntil([] { return question() == nullptr; }));
        deliverQueuedMessages();
    }

    // rfind with position 0 only matches at the start, so this keeps the traffic entries that
    // begin with "command" and drops the status reads and settings writes.
    std::vector<std::string> commands()
    {
        std::vector<std::string> sent;
        for (auto& event : traffic())
            if (event.rfind("command", 0) == 0)
                sent.push_back(event);
        return sent;
    }
};

// ---- general area (what both pages share is tested over both in ui/page) ----

TEST_F(PelloSettingsTest, FactoryResetSitsAtTheWindowsBottomRight)
{
    openPage();
    auto& s = openSettings();
    // The window is opened at its default size, so these are fixed pixel bounds, not ones worked
    // out from the content.
    EXPECT_EQ(s.getFactoryResetButton().getBounds(), juce::Rectangle<int>(740, 500, 140, 30));
}

// ---- the header's window ----

TEST_F(PelloSettingsTest, ASecondClickBringsTheOpenWindowForwardAndAClosedOneComesBackBound)
{
    openPage();
    openSettings();
    // Kept so the second click can be checked against it: the header hands back the same window
    // instead of making a new one.
    auto* first = page->getHeader().getSettingsWindow();
    page->getHeader().onSettingsClicked();
    EXPECT_EQ(page->getHeader().getSettingsWindow(), first);

    first->closeButtonPressed();
    // Closing the window clears the header's pointer, so the next click has to build a new window.
    EXPECT_EQ(page->getHeader().getSettingsWindow(), nullptr);
    auto& again = openSettings();
    // A non-null bound property on the new window's reset button shows that the sections bind on
    // every opening, not only the first.
    EXPECT_NE(leds(again).getResetColoursButton().getBoundProperties().front(), nullptr) << "bound again";
}

// ---- the concertina ----

TEST_F(PelloSettingsTest, OneSectionAtATimeOpensAndTheOpenOneClosesAgain)
{
    openPage();
    auto& s = openSettings();
    // The filler stands for "no section open"; all three real sections start collapsed to their
    // header height.
    EXPECT_EQ(s.openSection(), SettingsSection::filler) << "none open at first";
    for (const auto section : {SettingsSection::audio, SettingsSection::leds, SettingsSection::customButton})
        EXPECT_EQ(s.getSection(section).getParentComponent()->getHeight(), SettingsComponent::headerHeight);

    // One click and the section expected open after it. The second row clicks the already open
    // audio header, which closes it and leaves the filler as the open one.
    struct Step
    {
        SettingsSection clicked;
        SettingsSection open;
    };
    const Step steps[] = {{SettingsSection::audio, SettingsSection::audio},
                          {SettingsSection::audio, SettingsSection::filler},
                          {SettingsSection::audio, SettingsSection::audio},
                          {SettingsSection::leds, SettingsSection::leds},
                          {SettingsSection::customButton, SettingsSection::customButton}};
    for (const auto& step : steps)
    {
        // Calling the change callback with the header as its source skips the asynchronous change
        // message a real mouse click goes through; the next test covers that path.
        s.changeListenerCallback(&s.getHeader(step.clicked));
        // The heights animate, so the test waits for the section to settle before checking it.
        EXPECT_TRUE(waitForOpenSection(s.getSections(), step.open)); // the concertina animates
        EXPECT_EQ(s.openSection(), step.open);
    }
    const int open = s.getSection(SettingsSection::customButton).getParentComponent()->getHeight();
    // The two closed sections keep only their headers, so the open one gets the concertina's
    // expected 473 pixels less two header heights.
    EXPECT_EQ(open, 473 - 2 * SettingsComponent::headerHeight) << "the open section takes all but the headers";
}

TEST_F(PelloSettingsTest, AClickOnAHeaderOpensItsSectionAfterTheChangeMessage)
{
    openPage();
    auto& s = openSettings();
    auto& header = s.getHeader(SettingsSection::leds);
    // mouseUp only posts a change message, so right after the call nothing is open yet; the pump
    // delivers the message.
    header.mouseUp(mouseEventAt(header));
    EXPECT_EQ(s.openSection(), SettingsSection::filler) << "the change message is delivered later";
    EXPECT_TRUE(pumpUntil([&] { return s.openSection() == SettingsSection::leds; }));

    auto& filler = s.getHeader(SettingsSection::filler);
    // The filler's header has zero height, so there is nothing to click that would select it.
    EXPECT_EQ(filler.getHeight(), 0) << "the filler has no header to click";
}

TEST_F(PelloSettingsTest, TheCustomButtonHeaderCarriesItsIconRightOfItsName)
{
    openPage();
    auto& s = openSettings();
    auto& header = s.getHeader(SettingsSection::customButton);
    ASSERT_NE(header.getTitleIcon(), nullptr);
    // The name's width is measured with the label's own font and rounded up, so the expected
    // position still holds if the font changes.
    const int nameWidth = static_cast<int>(std::ceil(header.getLabel().getFont().getStringWidthFloat("Custom button")));
    // x = 20 + the name's width + a 15 pixel gap; the icon is 15 by 15 at y 5.
    EXPECT_EQ(header.getTitleIcon()->getBounds(), juce::Rectangle<int>(20 + nameWidth + 15, 5, 15, 15));
    EXPECT_EQ(s.getHeader(SettingsSection::audio).getTitleIcon(), nullptr);
}

// ---- factory reset ----

TEST_F(PelloSettingsTest, FactoryResetAsksFirstAndSendsTheResetOnceOnYesAndNothingOnNo)
{
    openPage();
    auto& s = openSettings();
    // Two values away from the defaults are put on the hardware first, so the reset visibly
    // changes them. The tick brings them into the page, and forgetting the traffic leaves
    // commands() with only what the reset causes.
    changeSettingOnHardware(offsetof(St, led.brightness), std::uint8_t{40});
    changeSettingOnHardware(offsetof(St, touch.custom_short), std::uint8_t{9});
    tick();
    forgetTraffic();

    clickNow(s.getFactoryResetButton());
    // The reset is only queued once Yes is answered, so the button stays off while the question is
    // up.
    EXPECT_FALSE(s.getFactoryResetButton().getToggleState()) << "nothing is queued before the answer";
    answer("No");
    // Two ticks give the polls a chance to send anything "No" might have queued; none may appear.
    tick(2);
    EXPECT_THAT(commands(), IsEmpty());

    clickNow(s.getFactoryResetButton());
    answer("Yes");
    // This third click, made after Yes, asks again. That question is dismissed below without a
    // button, and the check after three ticks shows only one reset went out.
    clickNow(s.getFactoryResetButton()); // asked again, and left open
    ASSERT_NE(question(), nullptr);
    question()->exitModalState(0);
    tick(3);
    EXPECT_THAT(commands(), ElementsAre(commandEvent(api::Command::FactoryReset)))
        << "one reset, whatever else was clicked";
    // 80 is the brightness the device takes on reset, and 0 selects the first custom-button radio,
    // as the next check shows.
    EXPECT_EQ(deviceSettings().led.brightness, 80) << "the device is back at its defaults";
    EXPECT_EQ(deviceSettings().touch.custom_short, 0);
    EXPECT_EQ(custom(s).getRadio(0).getToggleState(), true) << "the page shows the defaults";
    EXPECT_EQ(s.getRestartWindow(), nullptr) << "no restart in the normal mode";
    EXPECT_FALSE(s.getFactoryResetButton().getToggleState()) << "off again after the pull";
}

TEST_F(PelloSettingsTest, FactoryResetInStreamingModeAlsoAsksToRestartIntoTheNormalMode)
{
    // 0x0002 is the product id the streaming-switch test below treats as the streaming mode, where
    // the switch shows on.
    standin::DeviceSpec spec;
    spec.productId = 0x0002;
    plugAndOpen(spec);
    makePage();
    auto& s = openSettings();
    forgetTraffic();
    clickNow(s.getFactoryResetButton());
    answer("Yes");
    auto* restart = s.getRestartWindow();
    ASSERT_NE(restart, nullptr);
    // Kept in leftOpen like the update window below, because the test does not close it itself.
    leftOpen.emplace_back(restart);
    EXPECT_EQ(restart->getContent().getRequestedMode(), VRN::Pello::PelloDeviceMode::normal);
    EXPECT_TRUE(restart->getContent().getMessageLabel().getText().startsWith("Performing a factory reset will"));
    tick();
    // The reset is still sent with the tick while the restart window is open.
    EXPECT_THAT(commands(), ElementsAre(commandEvent(api::Command::FactoryReset)));
}

// ---- update buttons ----

TEST_F(PelloSettingsTest, CheckForUpdatesOpensTheWindowEvenWithNothingNewerAndOnlyOnce)
{
    openPage();
    auto& s = openSettings();
    clickNow(s.getCheckForUpdatesButton());
    // The check runs asynchronously, so the test pumps messages until the window exists.
    ASSERT_TRUE(testing::pumpUntil([&] { return s.getUpdateChecker().getRemoteUpdateWindow() != nullptr; }));
    auto* window = s.getUpdateChecker().getRemoteUpdateWindow();
    leftOpen.emplace_back(window);
    // The page's update flag is set even though no newer version was offered.
    EXPECT_TRUE(page->getUpdateFlag().load());
    clickNow(s.getCheckForUpdatesButton());
    // A second click keeps the window already open instead of opening another.
    EXPECT_EQ(s.getUpdateChecker().getRemoteUpdateWindow(), window);
}

// ---- audio section ----

TEST_F(PelloSettingsTest, AudioSwitchesReachTheirDeviceBytes)
{
    // One audio switch and the offset of its byte in the settings block; most names match, but
    // mixToSpeakers writes speaker.source.
    struct Case
    {
        AudioSwitch which;
        std::size_t offset;
    };
    const Case cases[] = {{AudioSwitch::gainLock, offsetof(St, general.gain_lock)},
                          {AudioSwitch::mixToSpeakers, offsetof(St, speaker.source)},
                          {AudioSwitch::highImpedanceHeadphone, offsetof(St, headphone.hi_mode_enabled)},
                          {AudioSwitch::highVolumeSpeaker, offsetof(St, speaker.hg_mode_enabled)},
                          {AudioSwitch::mobileStreaming, offsetof(St, general.mic_inst_mix_enabled)}};
    openPage();
    auto& a = audio(openSettings());
    for (const auto& c : cases)
    {
        // Re-reads the emulated memory on each call, so every check sees the current byte and not
        // a copy taken earlier.
        auto bytes = [&] { return bus.memory(busId, addressOf(settingsId))[c.offset]; };
        // Every byte must start at zero, which also shows that clicking the earlier switches left
        // this one's byte alone.
        ASSERT_EQ(bytes(), 0) << audioSwitchRows()[static_cast<std::size_t>(c.which)].label;
        clickNow(a.getSwitch(c.which));
        tick();
        EXPECT_NE(bytes(), 0) << audioSwitchRows()[static_cast<std::size_t>(c.which)].label;
        std::uint8_t off = 0;
        // Writing zero straight into the hardware memory, then ticking twice, lets the page pull
        // the change back so the switch shows off again.
        ASSERT_TRUE(bus.changeOnHardware(busId, addressOf(settingsId), c.offset, {&off, 1}));
        tick(2);
        EXPECT_FALSE(a.getSwitch(c.which).getToggleState()) << "follows the device";
    }
}

TEST_F(PelloSettingsTest, VolumeMapAndBufferSizeReachTheDeviceAndTheDriver)
{
    openPage();
    auto& a = audio(openSettings());
    // choose selects by item id; the ids are the values written, 2 for the volume map and 256 for
    // the buffer size.
    choose(a.getVolumeMapBox(), 2);
    choose(a.getBufferSizeBox(), 256);
    tick();
    EXPECT_EQ(deviceSettings().general.native_vol_mapping, 2);
    EXPECT_EQ(bus.asioBufferSize(), 256u) << "the buffer size goes through the driver";
    EXPECT_EQ(deviceSettings().gui_persistent.buffer_size, 256);

    // No entry has id 100, so the box shows nothing selected (id 0) instead of a wrong size.
    bus.setAsioBufferSize(100); // a size no entry carries
    tick(2);
    EXPECT_EQ(a.getBufferSizeBox().getSelectedId(), 0);
}

TEST_F(PelloSettingsTest, TheStreamingSwitchShowsTheModeAndOnlyOpensTheRestartWindow)
{
    // Product id, whether the switch then shows on, the mode the restart window asks for, and the
    // message's first words.
    struct Case
    {
        std::uint16_t productId;
        bool shown;
        VRN::Pello::PelloDeviceMode requested;
        const char* firstLine;
    };
    const Case cases[] = {
        {0x0004, false, VRN::Pello::PelloDeviceMode::macosStreaming, "Turning on macOS streaming mode"},
        {0x0002, true, VRN::Pello::PelloDeviceMode::normal, "Turning off macOS streaming mode"},
    };
    for (const auto& c : cases)
    {
        standin::DeviceSpec spec;
        spec.productId = c.productId;
        plugAndOpen(spec);
        makePage();
        auto& a = audio(openSettings());
        auto& toggle = a.getSwitch(AudioSwitch::macosStreaming);
        EXPECT_EQ(toggle.getToggleState(), c.shown);
        forgetTraffic();
        clickNow(toggle);
        // Clicking does not flip the switch; it keeps showing the current mode until the device
        // restarts in the other one.
        EXPECT_EQ(toggle.getToggleState(), c.shown) << "the switch shows the mode until the restart";
        auto* restart = a.getRestartWindow();
        ASSERT_NE(restart, nullptr);
        EXPECT_EQ(restart->getContent().getRequestedMode(), c.requested);
        const auto text = restart->getContent().getMessageLabel().getText();
        EXPECT_TRUE(text.startsWith(c.firstLine)) << text;
        EXPECT_TRUE(text.endsWith("Do you want to continue?"));
        // The restart window only asks, so no command reaches the device before OK.
        EXPECT_THAT(commands(), IsEmpty()) << "nothing before OK";
        // The restart window, page, device and bus are all dropped so the next case starts from
        // its own plugAndOpen and makePage.
        delete restart;
        page.reset();
        device.reset();
        bus.reset();
    }
}

TEST_F(PelloSettingsTest, TheAudioSectionLayoutAtTheWindowsWidth)
{
    openPage();
    auto& a = audio(openSettings());
    // At 450 wide the boxes sit at x 280 and are 150 wide, so they end at 430, 20 pixels in from
    // the right edge; the switches end there too, 396 + 34 = 430.
    a.setSize(450, 338);
    EXPECT_EQ(a.getVolumeMapBox().getBounds(), juce::Rectangle<int>(280, 0, 150, 27));
    EXPECT_EQ(a.getBufferSizeBox().getBounds(), juce::Rectangle<int>(280, 44, 150, 27));
    // Indexed by the AudioSwitch value, not by row order; the uneven steps between the y values
    // separate groups of rows.
    const int switchY[] = {100, 140, 167, 194, 220, 260};
    for (const auto& row : audioSwitchRows())
        EXPECT_EQ(a.getSwitch(row.which).getBounds(),
                  juce::Rectangle<int>(396, switchY[static_cast<int>(row.which)], 34, 18))
            << row.label;
}

// ---- LEDs section ----

TEST_F(PelloSettingsTest, ColourButtonsWriteTheirThreeBytesAndShowTheDevicesColour)
{
    // The colour row and the offset of its red byte.
    struct Case
    {
        std::size_t row;
        std::size_t offset; // red, green, blue follow
    };
    const Case cases[] = {{0, offsetof(St, led.color.icons)},
                          {1, offsetof(St, led.color.metering)},
                          {2, offsetof(St, led.color.mute)},
                          {3, offsetof(St, led.color.values)},
                          {4, offsetof(St, led.color.gr)}};
    openPage();
    auto& l = leds(openSettings());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ledColourRows()[c.row].label);
        auto* leaf = l.getColourButton(c.row).getBoundProperties().front();
        ASSERT_NE(leaf, nullptr);
        // Setting the bound leaf does what the colour picker would, without opening it. The tick
        // then writes 0x123456 as three bytes: red 0x12, green 0x34 and blue 0x56 at consecutive
        // offsets.
        leaf->getValue() = ledValueFromColour(juce::Colour(0xFF123456));
        tick();
        const auto bytes = bus.memory(busId, addressOf(settingsId));
        EXPECT_EQ(bytes[c.offset], 0x12);
        EXPECT_EQ(bytes[c.offset + 1], 0x34);
        EXPECT_EQ(bytes[c.offset + 2], 0x56);

        const std::uint8_t green[] = {0x00, 0xFF, 0x00};
        // Pure green written on the hardware must come back on the button as the opaque colour
        // 0xFF00FF00.
        ASSERT_TRUE(bus.changeOnHardware(busId, addressOf(settingsId), c.offset, green));
        tick(2);
        EXPECT_EQ(l.getColourButton(c.row).getColour(), juce::Colour(0xFF00FF00));
    }
}

TEST_F(PelloSettingsTest, ColourConversionsKeepOnlyTheLow24Bits)
{
    struct Case
    {
        juce::var value;
        juce::uint32 colour;
    };
    // Only the low 24 bits are kept and alpha is always made opaque. 0x7F123456 becomes
    // 0xFF123456, -1 gives opaque white, and a void var counts as 0, giving opaque black.
    const Case cases[] = {{0xFF0000, 0xFFFF0000},
                          {0x00FF00, 0xFF00FF00},
                          {0x7F123456, 0xFF123456},
                          {-1, 0xFFFFFFFF},
                          {juce::var(), 0xFF000000}};
    for (const auto& c : cases)
        EXPECT_EQ(colourFromLedValue(c.value).getARGB(), c.colour) << c.value.toString();
    // 16711680 is 0xFF0000, red with its alpha dropped.
    EXPECT_EQ(static_cast<int>(ledValueFromColour(juce::Colours::red)), 16711680);
    EXPECT_EQ(static_cast<int>(ledValueFromColour(juce::Colour(0x80123456))), 0x123456) << "alpha dropped";
}

TEST_F(PelloSettingsTest, BrightnessShowsItsEntryOrNone)
{
    openPage();
    auto& l = leds(openSettings());
    // Device value and the text the box should show; 55 matches no entry, so the box shows no
    // text.
    const std::pair<std::uint8_t, juce::String> cases[] = {{40, "Low"}, {80, "Medium"}, {100, "High"}, {55, ""}};
    for (const auto& [value, text] : cases)
    {
        changeSettingOnHardware(offsetof(St, led.brightness), value);
        tick(2);
        EXPECT_EQ(l.getBrightnessBox().getText(), text) << int(value);
    }
    // The item id is the brightness value itself, so choosing id 100 writes 100.
    choose(l.getBrightnessBox(), 100);
    tick();
    EXPECT_EQ(deviceSettings().led.brightness, 100);
}

TEST_F(PelloSettingsTest, ResetLedColoursQueuesTheCommandOncePerPollAndTheDeviceAnswersWithItsDefaults)
{
    openPage();
    auto& l = leds(openSettings());
    // Mute is changed away from its default so the reset's red is visible afterwards.
    changeSettingOnHardware(offsetof(St, led.color.mute), std::uint8_t{0x11});
    tick();
    forgetTraffic();

    auto& reset = l.getResetColoursButton();
    clickNow(reset);
    // The button turns on when the command is queued and stays on until the next poll pulls the
    // device's answer.
    EXPECT_TRUE(reset.getToggleState());
    clickNow(reset); // a second click before the poll must not send it again
    EXPECT_TRUE(reset.getToggleState());
    tick();
    // Both clicks together give one command.
    EXPECT_THAT(commands(), ElementsAre(commandEvent(api::Command::ResetLedColors)));
    tick();
    EXPECT_FALSE(reset.getToggleState()) << "off after the pull";
    // Red's first byte, 0xFF, comes back from the device's own defaults, not from the page.
    EXPECT_EQ(deviceSettings().led.color.mute[0], 0xFF) << "the device's default mute colour, red";
    // Row 2 is the mute colour, in the same order as the cases in the colour-button test.
    EXPECT_EQ(l.getColourButton(2).getColour(), juce::Colour(0xFFFF0000));

    clickNow(reset);
    tick();
    EXPECT_THAT(commands(), ElementsAre(commandEvent(api::Command::ResetLedColors))) << "a later click sends it again";
}

// ---- custom button section ----

TEST_F(PelloSettingsTest, EachRadioWritesItsActionAndTheLeafSelectsOneRadio)
{
    openPage();
    auto& c = custom(openSettings());
    // Each row pairs a label with the action value written to touch.custom_short.
    const auto rows = customButtonRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        clickNow(c.getRadio(i));
        tick();
        EXPECT_EQ(deviceSettings().touch.custom_short, static_cast<std::uint8_t>(rows[i].action)) << rows[i].label;
        for (std::size_t j = 0; j < rows.size(); ++j)
            EXPECT_EQ(c.getRadio(j).getToggleState(), i == j) << rows[i].label << " / " << rows[j].label;
    }
    // The radio select values are 0, 12, 13, 1, 2, 8, 9 and 14, so 5 matches none and every radio
    // must show off.
    changeSettingOnHardware(offsetof(St, touch.custom_short), std::uint8_t{5}); // offered by no radio
    tick(2);
    for (std::size_t j = 0; j < rows.size(); ++j)
        EXPECT_FALSE(c.getRadio(j).getToggleState()) << rows[j].label;
}

TEST_F(PelloSettingsTest, TheCustomButtonRowsAndNotes)
{
    openPage();
    auto& c = custom(openSettings());
    c.setSize(450, 338);
    // Label text and the radio's select value; the two "Toggle" rows differ only by value, 1 and
    // 2.
    const std::pair<const char*, int> labels[] = {{"Show KORVANE", 0},
                                                  {"Toggle mic preamp styles", 12},
                                                  {"Toggle instrument preamp styles", 13},
                                                  {"Toggle", 1},
                                                  {"Toggle", 2},
                                                  {"Dim outputs", 8},
                                                  {"Mono/stereo outputs", 9},
                                                  {"Toggle brightness settings", 14}};
    // Rows step 25 pixels, but rows 3 and 4 are followed by 50, which leaves room for their notes;
    // note 3 at y 160 falls between 125 and 175.
    const int y[] = {0, 25, 50, 75, 125, 175, 200, 225};
    for (std::size_t i = 0; i < std::size(labels); ++i)
    {
        EXPECT_EQ(c.getLabel(i).getText(), labels[i].first);
        EXPECT_EQ(c.getRadio(i).getSelectValue(), labels[i].second);
        // x 404 plus the width of 26 ends at 430, the same right edge as the audio section's
        // controls.
        EXPECT_EQ(c.getRadio(i).getBounds(), juce::Rectangle<int>(404, y[i], 26, 26));
    }
    // The note starts with the character 0x2022 and two spaces before its text.
    EXPECT_EQ(c.getNote(0).getText(), juce::String::charToString(0x2022) + "  mute headphone, unmute speakers");
    EXPECT_EQ(c.getNote(3).getBounds(), juce::Rectangle<int>(35, 160, 395, 15));
}
} // namespace
} // namespace varnel::testing
