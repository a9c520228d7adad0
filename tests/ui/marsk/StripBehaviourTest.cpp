// What the strips do beyond carrying values: faders greyed out while their mix is muted, linked
// faders moving together, the connection overlays of the aux and mobile strips following the
// device, renamed strips, and the stereo link of the inputs with the cover over input 2.
#include "StripTestSupport.h"
#include "support/MessageLoop.h"
#include "ui/marsk/StereoLink.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using component::marsk::CommonWidget;
using component::marsk::InputWidget;
using component::marsk::OutputWidget;
using Mixer = marskApi::iface_mixer_t;

// Each test starts after plugAndOpen and one tick, so the strips already hold the emulated
// device's state. For example, the link test below asserts that both faders start linked without
// ticking first.
class StripBehaviourTest : public MarskStripTest
{
protected:
    void SetUp() override
    {
        plugAndOpen();
        tick();
    }
};

// ---- faders ----

TEST_F(StripBehaviourTest, AFaderGreysOutWhileItsMixIsMutedForTheChannel)
{
    auto& input = host->input(0);
    clickNow(input.button(InputWidget::mixAButton)); // Mix A off: the channel muted in Mix A
    // Checked before any tick: the faders react to the Mix A button at once. The device byte only
    // changes once the tick below has run.
    EXPECT_FALSE(input.getFader(InputWidget::mixAFader).isEnabled());
    EXPECT_TRUE(input.getFader(InputWidget::mixBFader).isEnabled());
    tick();
    // Input 1 is index 0 of the mute arrays, so its Mix A mute lands at MIXA_mutes[0] as 1.
    EXPECT_EQ(deviceByte(mixerAddress, offsetof(Mixer, MIXA_mutes[0])), 1);

    // Muted in Mix B on the hardware: only the Out 1/2 Mix B fader greys out.
    changeByteOnHardware(mixerAddress, offsetof(Mixer, MIXB_mutes[4]), 1);
    // A change made on the hardware reaches the page only through a tick.
    tick();
    // common(2) is the strip the renaming test names Out 1/2. Muting index 4 of Mix B on the
    // hardware greys out only that strip's Mix B fader.
    auto& out12 = host->common(2);
    EXPECT_TRUE(out12.getFader(CommonWidget::mixAFader).isEnabled());
    EXPECT_FALSE(out12.getFader(CommonWidget::mixBFader).isEnabled());
    // The next strip, common(3), keeps its Mix B fader enabled, so one mute byte touches one
    // strip.
    EXPECT_TRUE(host->common(3).getFader(CommonWidget::mixBFader).isEnabled());
    // Clearing the byte enables the fader again after one tick, so the greying follows the device
    // in both directions.
    changeByteOnHardware(mixerAddress, offsetof(Mixer, MIXB_mutes[4]), 0);
    tick();
    EXPECT_TRUE(out12.getFader(CommonWidget::mixBFader).isEnabled());
}

TEST_F(StripBehaviourTest, LinkedFadersMoveTogetherAndUnlinkedOnesAlone)
{
    // Input 2 is input(1) and keeps its faders at index 1. Out 5/6 is common(4) and keeps them at
    // index 6. The references point into the host's widgets, so the host must stay alive while the
    // table is used.
    const struct
    {
        const char* strip;
        component::VertSlider& a;
        component::VertSlider& b;
        component::Button& link;
        // These are byte offsets into the mixer block. Each fader is stored there as a 16-bit word
        // in steps of 1/256 dB.
        std::size_t aOffset;
        std::size_t bOffset;
    } strips[] = {{"Input 2", host->input(1).getFader(InputWidget::mixAFader),
                   host->input(1).getFader(InputWidget::mixBFader), host->input(1).button(InputWidget::linkButton),
                   offsetof(Mixer, MIXA_faders[1]), offsetof(Mixer, MIXB_faders[1])},
                  {"Out 5/6", host->common(4).getFader(CommonWidget::mixAFader),
                   host->common(4).getFader(CommonWidget::mixBFader), host->common(4).button(CommonWidget::linkButton),
                   offsetof(Mixer, MIXA_faders[6]), offsetof(Mixer, MIXB_faders[6])}};
    for (const auto& s : strips)
    {
        SCOPED_TRACE(s.strip);
        ASSERT_TRUE(s.link.getToggleState()) << "the device starts linked";
        // Both at -6 dB: moving one by 10 dB moves the other by as much.
        s.a.setValue(-16.0, juce::sendNotificationSync);
        // The linked partner moves through the message loop, not within setValue. pumpUntil
        // therefore waits for it, and the ASSERT ends the case if it never arrives.
        ASSERT_TRUE(pumpUntil([&] { return juce::approximatelyEqual(s.b.getValue(), -16.0); }));
        tick();
        // -16 dB is stored as -16 * 256 = -4096 in both words.
        EXPECT_EQ(deviceWord(mixerAddress, s.aOffset), -16 * 256);
        EXPECT_EQ(deviceWord(mixerAddress, s.bOffset), -16 * 256);

        // The click unlinks the pair, and the tick sends that to the device before b is moved.
        clickNow(s.link);
        tick();
        s.b.setValue(-30.0, juce::sendNotificationSync);
        // Pending messages are run here so that a still-linked partner would already have moved.
        // If a stays at -16, the link is off.
        deliverQueuedMessages();
        EXPECT_DOUBLE_EQ(s.a.getValue(), -16.0) << "unlinked";
        tick();
        // Each word now holds its own fader: -4096 for a and -30 * 256 = -7680 for b.
        EXPECT_EQ(deviceWord(mixerAddress, s.aOffset), -16 * 256);
        EXPECT_EQ(deviceWord(mixerAddress, s.bOffset), -30 * 256);
    }
}

// ---- connection overlays ----

struct StripOverlayCase
{
    // Passed to SCOPED_TRACE to say which step failed.
    const char* state;
    // Written raw to offset 0 of the status block. It is also handed to the bus as connected only
    // when it equals 1.
    std::uint8_t auxByte;
    // Handed to the bus unchanged as the mobile port status.
    std::uint8_t mobileByte;
    // Expected visibility of the strip's widgets. The overlay is expected to show exactly when
    // these are hidden.
    bool auxShown;
    bool mobileShown;
};

TEST_F(StripBehaviourTest, TheConnectionOverlaysFollowTheAuxPlugAndTheMobilePortWithinOneTick)
{
    // The cases run in order, each starting from the state the previous one left. Only a byte
    // equal to 1 counts as connected here: 2, 0xFF and 255 all hide the strips. The last case
    // checks the way back from the all-hidden state.
    const StripOverlayCase cases[] = {
        {"nothing connected", 0, 0, false, false},        {"aux cable in", 1, 0, true, false},
        {"a phone on the mobile port", 1, 1, true, true}, {"another port state", 0, 2, false, false},
        {"a negative aux byte", 0xFF, 255, false, false}, {"both back", 1, 1, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        // The aux state goes both to the bus and to the status byte. The strips must follow within
        // the single tick below.
        bus.setAuxConnected(busId, c.auxByte == 1);
        changeByteOnHardware(statusAddress, 0, c.auxByte);
        bus.setMobileStatus(busId, c.mobileByte);
        tick();

        auto& aux = host->aux();
        // Walks every CommonWidget value from 0 through duckerButton by casting each int back to
        // the enum.
        for (int w = 0; w <= static_cast<int>(CommonWidget::duckerButton); ++w)
        {
            EXPECT_EQ(aux.widget(static_cast<CommonWidget>(w)).isVisible(), c.auxShown) << "aux widget " << w;
            EXPECT_EQ(host->mobileIn().widget(static_cast<CommonWidget>(w)).isVisible(), c.mobileShown)
                << "mobile in widget " << w;
        }
        // Picture and caption are the inverse of the widgets: either the controls or the overlay
        // show, never both.
        EXPECT_EQ(aux.getOverlayPicture()->isVisible(), !c.auxShown);
        EXPECT_EQ(aux.getOverlayLabel()->isVisible(), !c.auxShown);
        EXPECT_EQ(host->mobileIn().getOverlayPicture()->isVisible(), !c.mobileShown);
        // The name label sits outside what the overlay hides, so it shows in every case.
        EXPECT_TRUE(aux.getNameLabel()->isVisible());
        EXPECT_TRUE(host->mobileIn().getNameLabel()->isVisible());

        // Output strips hand out widgets as pointers, and the loop below walks their enum up to
        // muteButton.
        auto& mobileOut = host->mobileOut();
        for (int w = 0; w <= static_cast<int>(OutputWidget::muteButton); ++w)
            EXPECT_EQ(mobileOut.widget(static_cast<OutputWidget>(w))->isVisible(), c.mobileShown)
                << "mobile out widget " << w;
        EXPECT_EQ(mobileOut.getOverlayPicture()->isVisible(), !c.mobileShown);
        EXPECT_TRUE(mobileOut.getCaptionPicture()->isVisible()) << "the icon stays";

        // Strips without an overlay always show everything.
        EXPECT_TRUE(host->common(2).widget(CommonWidget::duckerButton).isVisible());
        // output(3) has no overlay, so its fader stays visible whatever the bytes say.
        EXPECT_TRUE(host->output(3).widget(OutputWidget::volumeFader)->isVisible());
    }
}

TEST_F(StripBehaviourTest, AStripWithAnOverlayStaysHiddenUntilTheBindingReportsTheConnection)
{
    // Built locally rather than taken from the host. Until it is bound, nothing has reported a
    // connection.
    CommonChannelPanel strip(tooltips::noTooltip, ids::AuxIn, "Aux in", true, host.get(), 1);
    strip.addConnectionOverlay(ref::PropertyPath(ids::Connected), component::marsk::stripImages::auxPlugPicture(),
                               "plug");
    // An unbound strip with an overlay starts in the disconnected look: its controls are hidden
    // and the picture is shown.
    EXPECT_FALSE(strip.widget(CommonWidget::leftMeter).isVisible());
    EXPECT_TRUE(strip.getOverlayPicture()->isVisible());
    EXPECT_EQ(strip.getOverlayLabel()->getText(), "plug");
    // Both start true, so the expectation passes only if the call writes false to each of them.
    bool clicks = true;
    bool childClicks = true;
    strip.getOverlayLabel()->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks) << "clicks pass through the caption";

    host->addChildComponent(strip);
    // Binding to the host's tree shows the controls and hides the overlay at once, without a tick.
    tree::bindComponentTree(&strip, host->tree.root.get());
    EXPECT_TRUE(strip.widget(CommonWidget::leftMeter).isVisible()) << "the stand-in's aux input has a cable";
    EXPECT_FALSE(strip.getOverlayPicture()->isVisible());
    host->removeChildComponent(&strip);
}

TEST_F(StripBehaviourTest, RenamingTheAuxStripRenamesItsOverlayCaptionAtOnceAndIsRemembered)
{
    auto& aux = host->aux();
    // The caption is the translated word Connect, a newline, then the strip's current name.
    EXPECT_EQ(aux.getOverlayLabel()->getText(), juce::translate("Connect") + "\nAux in");
    // sendNotificationSync runs the listeners before setText returns, which is why the caption is
    // already updated on the next line.
    aux.getNameLabel()->setText("Turntable", juce::sendNotificationSync);
    EXPECT_EQ(aux.getPanelName(), "Turntable");
    EXPECT_EQ(aux.getOverlayLabel()->getText(), juce::translate("Connect") + "\nTurntable");
    // Keys follow ChannelNames.Main.<strip id>.Name. Input 2 is input(1).
    EXPECT_EQ(aux.nameSettingsKey(), "ChannelNames.Main.AuxIn.Name");
    EXPECT_EQ(host->mobileIn().nameSettingsKey(), "ChannelNames.Main.MobileIn.Name");
    EXPECT_EQ(host->input(1).nameSettingsKey(), "ChannelNames.Main.Input2.Name");

    // A page built later shows the remembered name, the overlay caption included.
    host.reset();
    // A new host on the same device shows Turntable, so the rename was stored under the key above
    // and not only in the old widgets.
    host = std::make_unique<StripHost>(device.get());
    EXPECT_EQ(host->aux().getPanelName(), "Turntable");
    EXPECT_EQ(host->aux().getOverlayLabel()->getText(), juce::translate("Connect") + "\nTurntable");
    EXPECT_EQ(host->common(2).getPanelName(), "Out 1/2") << "the other strips keep theirs";
    // Puts back the name Aux in, which the overlay showed before the rename.
    host->aux().getNameLabel()->setText("Aux in", juce::sendNotificationSync);
}

// ---- stereo link of inputs 1 and 2 ----

TEST_F(StripBehaviourTest, TheStereoLinkCoversTheSecondInputWhileTheInputsAreLinked)
{
    // The button and the cover are built locally and added to the host. The cover starts as a
    // hidden child, while the button is shown.
    component::marsk::StereoLinkButton linkButton(tooltips::TooltipKey(1010, 1011, &host->tooltipStore));
    component::marsk::StereoLinkCover cover;
    host->addChildComponent(cover);
    host->addAndMakeVisible(linkButton);
    // The cover's page bounds are x 139 to 275 and y 100 to 705, so the point (200, 300) used
    // below lies inside it.
    cover.setBounds(component::marsk::StereoLinkCover::pageBounds());
    linkButton.setBounds(component::marsk::StereoLinkButton::pageBounds());
    // Binding both to the tree root makes them follow the mixer's stereo link byte, as the steps
    // below check.
    tree::bindIdentity(host->tree.root.get(), &cover);
    tree::bindIdentity(host->tree.root.get(), &linkButton);

    host->setVisible(true); // hit tests find visible components only
    const auto insideInput2 = juce::Point<int>(200, 300);
    EXPECT_FALSE(linkButton.getToggleState());
    EXPECT_FALSE(cover.isVisible());
    const auto onInput2 = [&] {
        auto* hit = host->getComponentAt(insideInput2);
        // Hit tests return the deepest component, so a child of input 2's strip counts as a hit on
        // input 2.
        return hit == &host->input(1) || host->input(1).isParentOf(hit);
    };
    EXPECT_TRUE(onInput2()) << "input 2 usable";

    const std::size_t stereoLink = offsetof(Mixer, in12_stereolink_enabled);
    // Setting the stereo link byte to 1 on the hardware turns the button on and shows the cover
    // after one tick.
    changeByteOnHardware(mixerAddress, stereoLink, 1);
    tick();
    EXPECT_TRUE(linkButton.getToggleState());
    EXPECT_TRUE(cover.isVisible());
    // The cover lies above input 2, so clicks at that point reach the cover and not the strip.
    EXPECT_EQ(host->getComponentAt(insideInput2), &cover) << "the cover takes the clicks";
    EXPECT_EQ(cover.findColour(juce::Label::backgroundColourId), paletteColour(palette::stereoLinkLabelBackground));

    // The cover hides as soon as the button is clicked. The device byte still reads 1 until the
    // tick sends the change.
    clickNow(linkButton);
    EXPECT_FALSE(cover.isVisible()) << "at once";
    EXPECT_EQ(deviceByte(mixerAddress, stereoLink), 1);
    tick();
    EXPECT_EQ(deviceByte(mixerAddress, stereoLink), 0);
    // A second click links the inputs again. After the tick, the byte and the cover are both back.
    clickNow(linkButton);
    tick();
    EXPECT_EQ(deviceByte(mixerAddress, stereoLink), 1);
    EXPECT_TRUE(cover.isVisible());

    // Leaves the host without the two local components, as it was before the test.
    host->removeChildComponent(&cover);
    host->removeChildComponent(&linkButton);
}
} // namespace
} // namespace varnel::testing
