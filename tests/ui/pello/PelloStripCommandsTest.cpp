// The command sequences of the input strips and the caption as the emulated PELLO receives them:
// which message (settings block or one-shot command), which command word, in which order, and
// whether the click itself sent it or the next tick does.
#include "PelloPageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
namespace ids = tree::ids;
using component::pello::InputWidget;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum api::Command;

// What one click is followed by on the device: the click's own synchronisation reads the
// status and the settings, writes the settings when they changed, then the command.
std::vector<std::string> commandAlone(api::Command command)
{
    // Used for clicks that change no setting, such as autogain, so no "write settings" appears
    // between the reads and the command.
    return {"status", "settings", commandEvent(command)};
}

// The parameter picks the strip: 0 is the microphone and 1 the instrument, as the suite's names
// show.
class PelloStripCommandsTest : public PelloPageTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // One tick settles the page's first sync, and forgetting the traffic leaves each test with
        // only what it causes itself.
        openPage();
        tick();
        forgetTraffic();
    }

    // Installs window makers that record the callbacks the strips hand over.
    void installWindows()
    {
        // Stubs stand in for the real windows. The denoise and autogain makers keep the finished
        // callbacks so a test can end a measurement by calling them; the auto-setup maker keeps
        // nothing.
        auto& contents = page->windowContents;
        contents.denoise = [this](ref::Identity& strip, std::function<void(bool)> finished) {
            denoiseFinished.push_back(std::move(finished));
            return std::make_unique<StubWindowContent>(strip);
        };
        contents.autoGain = [this](ref::Identity& strip, std::function<void()> finished) {
            autoGainFinished.push_back(std::move(finished));
            return std::make_unique<StubWindowContent>(strip);
        };
        contents.autoSetup = [](ref::Identity& caption, PelloComponent&) {
            return std::make_unique<StubWindowContent>(caption);
        };
    }

    component::pello::InputChannelPanel& strip() { return page->getInputStrip(GetParam()); }
    component::Button& button(InputWidget which) { return strip().button(which); }
    std::uint8_t deviceExpander()
    {
        // Denoise on the device is the expander byte of the strip's own input.
        return GetParam() == 0 ? deviceSettings().mic.expander_enabled : deviceSettings().inst.expander_enabled;
    }
    bool denoiseLeaf()
    {
        // The value in the page's tree, as opposed to the device's byte.
        return leafOf(*page, GetParam() == 0 ? ids::Microphone : ids::Instrument, ids::Denoise).getValue().getValue();
    }

    // Callbacks in the order the strips handed them over; front() is the first click's.
    std::vector<std::function<void(bool)>> denoiseFinished;
    std::vector<std::function<void()>> autoGainFinished;
};

TEST_P(PelloStripCommandsTest, DenoiseOnSendsTheSwitchThenWindowOpenedAtOnceAndOpensTheMeasurement)
{
    installWindows();
    clickNow(button(InputWidget::denoise));
    // The whole sequence runs inside the click: the reads, the settings write that turns denoise
    // on, then the opened command.
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", "write settings", commandEvent(MeasurementWindowOpened)));
    EXPECT_EQ(deviceExpander(), 1);
    EXPECT_TRUE(page->getMeasurementBanner().isVisible());
    EXPECT_EQ(page->getMeasurementBanner().getLabel().getText(), "Denoise measurement active");
    EXPECT_NE(page->denoiseWindow, nullptr);
    ASSERT_EQ(denoiseFinished.size(), 1u);
    // The timer is running again after the click.
    EXPECT_TRUE(page->isTimerRunning()) << "polling resumed";
}

TEST_P(PelloStripCommandsTest, ASuccessfulDenoiseKeepsItOnAndSendsWindowClosed)
{
    installWindows();
    clickNow(button(InputWidget::denoise));
    forgetTraffic();
    // true reports a finished measurement; the setting does not change, so no settings write
    // appears before the closed command.
    denoiseFinished.front()(true);
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", commandEvent(MeasurementWindowClosed)));
    EXPECT_TRUE(button(InputWidget::denoise).getToggleState());
    EXPECT_EQ(deviceExpander(), 1);
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
}

// Mended: the button used to show off while the device kept denoise on.
TEST_P(PelloStripCommandsTest, AFailedDenoiseSwitchesItOffOnTheDeviceTooSoButtonAndDeviceAgree)
{
    installWindows();
    clickNow(button(InputWidget::denoise));
    forgetTraffic();
    // false reports a failed measurement, so the click's sync writes denoise off before the closed
    // command; the page's leaf, the button and the device byte all show off.
    denoiseFinished.front()(false);
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", "write settings", commandEvent(MeasurementWindowClosed)));
    EXPECT_FALSE(button(InputWidget::denoise).getToggleState());
    EXPECT_FALSE(denoiseLeaf());
    EXPECT_EQ(deviceExpander(), 0);
    // Two more ticks pull the device's value back, and the button must still agree with it.
    tick(2);
    EXPECT_FALSE(button(InputWidget::denoise).getToggleState()) << "the device's value is what the button shows";
}

TEST_P(PelloStripCommandsTest, DenoiseOffOnlyWritesTheSwitchWithTheNextTick)
{
    installWindows();
    clickNow(button(InputWidget::denoise));
    denoiseFinished.front()(true);
    // Closed the way a finished measurement closes it, so the next click starts with no window.
    page->denoiseWindow.close(); // a finished measurement closes its window
    forgetTraffic();
    clickNow(button(InputWidget::denoise));
    // Switching off sends nothing at once and opens no measurement window; the next tick writes
    // the switch.
    EXPECT_THAT(traffic(), IsEmpty());
    EXPECT_EQ(page->denoiseWindow, nullptr);
    tick();
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", "write settings"));
    EXPECT_EQ(deviceExpander(), 0);
}

TEST_P(PelloStripCommandsTest, WithoutAMeasurementWindowDenoiseEndsAtOnceAsNotDone)
{
    // Without installWindows there is no window maker, so the run ends as not done inside the same
    // click. Both sequences appear, and denoise ends off on the device.
    clickNow(button(InputWidget::denoise));
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", "write settings", commandEvent(MeasurementWindowOpened),
                                       "status", "settings", "write settings", commandEvent(MeasurementWindowClosed)));
    EXPECT_FALSE(button(InputWidget::denoise).getToggleState());
    EXPECT_EQ(deviceExpander(), 0);
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
}

TEST_P(PelloStripCommandsTest, AutogainSendsWindowOpenedThenWindowClosedWhenItsWindowEnds)
{
    installWindows();
    clickNow(button(InputWidget::autogain));
    EXPECT_THAT(traffic(), ::testing::ElementsAreArray(commandAlone(MeasurementWindowOpened)));
    EXPECT_EQ(page->getMeasurementBanner().getLabel().getText(), "Autogain measurement active");
    ASSERT_EQ(autoGainFinished.size(), 1u);
    autoGainFinished.front()();
    EXPECT_THAT(traffic(), ::testing::ElementsAreArray(commandAlone(MeasurementWindowClosed)));
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
}

// Mended: auto-gain used to be a toggle that stayed pressed after an odd number of clicks.
TEST_P(PelloStripCommandsTest, AutogainIsAMomentaryCommand)
{
    auto& autogain = button(InputWidget::autogain);
    // Three clicks prove the button never latches, whether the count is odd or even.
    for (int click = 1; click <= 3; ++click)
    {
        clickNow(autogain);
        EXPECT_FALSE(autogain.getToggleState()) << "after click " << click;
        EXPECT_EQ(&autogain.imageFor(false, false), &autogain.getImages().defaultImage);
    }
    EXPECT_EQ(&autogain.imageFor(false, true), &autogain.getImages().pressed) << "pressed only while held";
}

TEST_P(PelloStripCommandsTest, ACommandThatDoesNotGetThroughIsSentByTheNextTick)
{
    installWindows();
    // The injected fault makes the set request at the triggers address fail. The failed attempt is
    // logged with commandEvent's second argument true, and the next tick sends the command again.
    bus.injectFault(standin::Function::AudioControlRequestSet, {tusb::kStatusFailed, false, 1}, addressOf(triggersId));
    clickNow(button(InputWidget::autogain));
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", commandEvent(MeasurementWindowOpened, true)));
    EXPECT_TRUE(page->isTimerRunning());
    tick();
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", commandEvent(MeasurementWindowOpened)));
}

TEST_P(PelloStripCommandsTest, ADeviceUnpluggedDuringACommandLeavesThePagePolling)
{
    installWindows();
    // The device is gone before the click, so the click, the finish callback and the ticks must
    // all return without throwing, and the page must keep polling.
    bus.unplug(busId);
    EXPECT_NO_THROW(clickNow(button(InputWidget::denoise)));
    EXPECT_TRUE(page->isTimerRunning());
    EXPECT_NO_THROW(denoiseFinished.front()(false));
    EXPECT_NO_THROW(tick(2));
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
}

TEST_P(PelloStripCommandsTest, CompressorOffClearsTheGainReductionRingAtOnce)
{
    // Compressor on and a raw gain of 12 * 256 = 3072 on the hardware; the ASSERT confirms the
    // ring shows some reduction before the click.
    changeSettingOnHardware(GetParam() == 0 ? offsetof(api::iface_settings_t, mic.compressor_enabled)
                                            : offsetof(api::iface_settings_t, inst.compressor_enabled),
                            std::uint8_t{1});
    changeSettingOnHardware(GetParam() == 0 ? offsetof(api::iface_settings_t, mic.gain)
                                            : offsetof(api::iface_settings_t, inst.gain),
                            static_cast<std::int16_t>(12 * 256));
    tick(2);
    ASSERT_GT(strip().getGainReductionRing().level, 0.0f);
    forgetTraffic();
    clickNow(button(InputWidget::compress));
    // The ring is cleared by the click itself, while the switch waits for the tick.
    EXPECT_EQ(strip().getGainReductionRing().level, 0.0f);
    EXPECT_THAT(traffic(), IsEmpty()) << "the switch goes with the next tick";
}

TEST_P(PelloStripCommandsTest, ASecondLockAfterTheButtonsFollowedTheDeviceRestoresNothing)
{
    // The expander is switched on only on the hardware, so the lock must be what turns it off.
    changeSettingOnHardware(GetParam() == 0 ? offsetof(api::iface_settings_t, mic.expander_enabled)
                                            : offsetof(api::iface_settings_t, inst.expander_enabled),
                            std::uint8_t{1});
    tick();
    strip().setDspLockedForHighRate(true);
    tick(2); // sends the switch and pulls it back: the button shows off
    // The second lock comes after the button already shows off, so the unlock that follows has
    // nothing to turn back on and the expander stays at 0.
    strip().setDspLockedForHighRate(true);
    strip().setDspLockedForHighRate(false);
    tick();
    EXPECT_EQ(deviceExpander(), 0);
}

TEST_P(PelloStripCommandsTest, UnlockingWithoutALockSwitchesNothingOn)
{
    strip().setDspLockedForHighRate(false);
    tick();
    // Only the reads appear, with no settings write, and the denoise lock widget stays hidden.
    EXPECT_THAT(traffic(), ElementsAre("status", "settings"));
    EXPECT_FALSE(strip().widget(InputWidget::denoiseLock)->isVisible());
}

// The name function gives each instance a readable suffix instead of its index.
INSTANTIATE_TEST_SUITE_P(BothInputs, PelloStripCommandsTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Microphone" : "Instrument"; });

TEST_F(PelloPageTest, OneDenoiseWindowForThePageAnotherStripsClickReplacesIt)
{
    openPage();
    page->windowContents.denoise = [](ref::Identity& strip, std::function<void(bool)>) {
        return std::make_unique<StubWindowContent>(strip);
    };
    clickNow(page->getInputStrip(0).button(InputWidget::denoise));
    // A SafePointer turns null when its component is deleted, which is how the test sees the first
    // window go.
    juce::Component::SafePointer<juce::Component> first(page->denoiseWindow.getComponent());
    ASSERT_NE(first, nullptr);
    clickNow(page->getInputStrip(1).button(InputWidget::denoise));
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(page->denoiseWindow, nullptr);
}

TEST_F(PelloPageTest, AutosetupSendsWindowOpenedAtOnceAndLeavesWindowClosedToTheNextTick)
{
    openPage();
    tick();
    forgetTraffic();
    auto& autosetup = page->getInputsCaption().getAutosetupButton();
    // Without a wizard maker the run ends inside the click: opened is sent at once, and closed
    // waits for the next tick.
    clickNow(autosetup); // no wizard yet: the run ends at once
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", commandEvent(MeasurementWindowOpened)));
    EXPECT_FALSE(autosetup.getToggleState());
    EXPECT_TRUE(autosetup.isEnabled());
    tick();
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", commandEvent(MeasurementWindowClosed)));
}

TEST_F(PelloPageTest, AutosetupWithItsWizardReplacesAnOpenWizardAndKeepsTheBanner)
{
    openPage();
    page->windowContents.autoSetup = [](ref::Identity& caption, PelloComponent&) {
        return std::make_unique<StubWindowContent>(caption);
    };
    auto& autosetup = page->getInputsCaption().getAutosetupButton();
    clickNow(autosetup);
    juce::Component::SafePointer<juce::Component> first(page->autoSetupWindow.getComponent());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(page->getMeasurementBanner().isVisible());
    // While the wizard is open, the button stays disabled and untoggled, and the banner stays
    // visible.
    EXPECT_FALSE(autosetup.isEnabled());
    EXPECT_FALSE(autosetup.getToggleState());
    // Calling the handler directly gets past the disabled button, and the open wizard is replaced
    // instead of a second one being added.
    page->getInputsCaption().onAutosetupClicked();
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(page->autoSetupWindow, nullptr);
    // The new wizard is given the page itself as its device root.
    EXPECT_EQ(page->autoSetupWindow->getDeviceRoot(), page.get());
}
} // namespace
} // namespace varnel::testing
