// One tick of the PELLO page's poll cycle under each condition it reacts to: a press of the
// custom button set to show the application, a measurement started on the hardware, a change
// to and from 96 kHz, a transport failure, and a page without a device. Reactions read what the
// previous tick's synchronisation brought, so they show one tick after the device changed.
#include "PelloPageTestSupport.h"
#include "app/toolkit/DeviceRoot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
namespace ids = tree::ids;
using component::pello::InputWidget;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// A window around the page that counts how often it was brought to the front.
class CountingWindow final : public juce::DocumentWindow
{
public:
    explicit CountingWindow(juce::Component& content) : juce::DocumentWindow("PELLO", juce::Colours::black, 0, true)
    {
        setContentNonOwned(&content, true);
        setVisible(true);
    }
    ~CountingWindow() override { clearContentComponent(); }
    void broughtToFront() override { ++fronts; }
    int fronts = 0;
};

TEST_F(PelloPageTest, ACustomButtonPressShowingTheApplicationBringsTheWindowForwardOnce)
{
    openPage();
    CountingWindow window(*page);
    tick();
    window.fronts = 0;
    ASSERT_NE(window.getPeer(), nullptr);
    const auto nativeWindow = window.getPeer()->getUniqueID();

    bus.pressCustomButton(busId);
    tick(); // reads the press
    EXPECT_EQ(window.fronts, 0) << "a tick acts on what the previous one read";
    tick();
    const int broughtForward = window.fronts;
    EXPECT_GT(broughtForward, 0);
    EXPECT_FALSE(window.isAlwaysOnTop()) << "on top only for the moment of bringing it forward";
    ASSERT_NE(window.getPeer(), nullptr);
    EXPECT_EQ(window.getPeer()->getUniqueID(), nativeWindow) << "brought forward as it is, not made again";
    tick(3);
    EXPECT_EQ(window.fronts, broughtForward) << "one press, one reaction";
}

TEST_F(PelloPageTest, WhileItsWindowIsHiddenTheSlowerTicksStillBringItForwardOnAPress)
{
    openPage();
    CountingWindow window(*page);
    tick(component::PagePace::ticksBetweenLooks); // the page has found its window
    window.setVisible(false);
    window.fronts = 0;

    bus.pressCustomButton(busId);
    tick(2);
    EXPECT_GT(window.fronts, 0);
}

TEST_F(PelloPageTest, ACustomButtonWithAnotherActionLeavesTheWindowWhereItIs)
{
    openPage();
    changeSettingOnHardware(offsetof(api::iface_settings_t, touch.custom_short),
                            static_cast<std::uint8_t>(api::CustomButtonShortPress::DimOutputs));
    CountingWindow window(*page);
    tick();
    window.fronts = 0;
    bus.pressCustomButton(busId);
    tick(3);
    EXPECT_EQ(window.fronts, 0);
}

TEST_F(PelloPageTest, AMeasurementStartedOnTheHardwareCoversTheInputsWhileItRuns)
{
    openPage();
    bus.setMeasurementReads(busId, 3);
    bus.startHardwareMeasurement(busId);
    auto& banner = page->getMeasurementBanner();
    auto& autosetup = page->getInputsCaption().getAutosetupButton();

    tick(); // reads byte 37 = 1
    EXPECT_FALSE(banner.isVisible());
    tick();
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.getLabel().getText(), "Autosetup measurement active");
    EXPECT_FALSE(autosetup.isEnabled());
    tick(); // the third status read ends the measurement: byte 37 = 0
    EXPECT_TRUE(banner.isVisible());
    tick();
    EXPECT_FALSE(banner.isVisible());
    EXPECT_TRUE(autosetup.isEnabled());
}

class PelloHighRateTest : public PelloPageTest
{
protected:
    void SetUp() override
    {
        openPage();
        // Denoise and compressor on for the microphone, denoise only for the instrument.
        changeSettingOnHardware(offsetof(api::iface_settings_t, mic.expander_enabled), std::uint8_t{1});
        changeSettingOnHardware(offsetof(api::iface_settings_t, mic.compressor_enabled), std::uint8_t{1});
        changeSettingOnHardware(offsetof(api::iface_settings_t, inst.expander_enabled), std::uint8_t{1});
        tick();
        ASSERT_TRUE(page->getInputStrip(0).button(InputWidget::denoise).getToggleState());
        forgetTraffic();
    }

    void chooseRate(int rate) { leafOf(*page, ids::HardwareBox, ids::SampleRate).getValue() = rate; }

    bool locked(int channel) { return page->getInputStrip(channel).isDspLocked(); }
};

TEST_F(PelloHighRateTest, SwitchingTo96kHzLocksBothInputsAndSwitchesTheirDspOffInTheSameTick)
{
    chooseRate(96000);
    tick(); // sets the rate
    EXPECT_THAT(traffic(), Contains("rate 96000"));
    EXPECT_FALSE(locked(0));
    tick(); // sees the change before its own synchronisation, which sends the switches
    EXPECT_TRUE(locked(0));
    EXPECT_TRUE(locked(1));
    EXPECT_THAT(traffic(), ElementsAre("status", "settings", "write settings"));
    const auto settings = deviceSettings();
    EXPECT_EQ(settings.mic.expander_enabled, 0);
    EXPECT_EQ(settings.mic.compressor_enabled, 0);
    EXPECT_EQ(settings.inst.expander_enabled, 0);
    EXPECT_TRUE(page->getInputStrip(0).widget(InputWidget::denoiseLock)->isVisible());
    EXPECT_TRUE(page->getInputStrip(1).widget(InputWidget::compressLock)->isVisible());
    EXPECT_TRUE(page->getInputStrip(0).button(InputWidget::autogain).isEnabled()) << "auto-gain stays usable";
}

TEST_F(PelloHighRateTest, LeavingTheHighRateRestoresWhatWasOnAndUnlocks)
{
    chooseRate(96000);
    tick(3);
    chooseRate(44100);
    tick();
    EXPECT_TRUE(locked(0));
    tick();
    EXPECT_FALSE(locked(0));
    EXPECT_FALSE(locked(1));
    const auto settings = deviceSettings();
    EXPECT_EQ(settings.mic.expander_enabled, 1);
    EXPECT_EQ(settings.mic.compressor_enabled, 1);
    EXPECT_EQ(settings.inst.expander_enabled, 1);
    EXPECT_EQ(settings.inst.compressor_enabled, 0) << "it was off before the lock";
    tick();
    EXPECT_TRUE(page->getInputStrip(0).button(InputWidget::compress).getToggleState());
}

TEST_F(PelloHighRateTest, AChangeBetween441And48kHzLocksNothingAndWritesNoSettings)
{
    chooseRate(44100);
    tick(3);
    EXPECT_FALSE(locked(0));
    EXPECT_THAT(traffic(), Not(Contains("write settings")));
    EXPECT_EQ(deviceSettings().mic.expander_enabled, 1);
}

TEST_F(PelloPageTest, ADeviceRunningAt96kHzIsLockedBeforeThePageIsFirstShown)
{
    plugAndOpen();
    device->sampleRate().set(96000);
    device->sync(true);
    makePage();
    EXPECT_TRUE(page->getInputStrip(0).isDspLocked());
    EXPECT_TRUE(page->getInputStrip(1).isDspLocked());
}

// The 96 kHz lock and the wait for the first read combine: a device at 96 kHz whose first reads
// fail shows Autogain and Denoise disabled and unlocked; its first answer locks the inputs and
// enables both buttons (Denoise under the lock's cover); leaving 96 kHz uncovers Denoise, still
// enabled.
TEST_F(PelloPageTest, ADeviceAt96kHzThatAnswersLateIsLockedAndItsMeasurementsEnabledAtTheFirstAnswer)
{
    plugAndOpen();
    device->sampleRate().set(96000);
    device->sync(true);
    bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, -1}, addressOf(settingsId));
    makePage();
    tick();
    ASSERT_FALSE(page->isLive());
    struct Shown
    {
        bool locked, covered, autogain, denoise;
    };
    const auto expectStrips = [this](Shown shown, const char* when) {
        for (int channel : {0, 1})
        {
            auto& strip = page->getInputStrip(channel);
            SCOPED_TRACE(juce::String(when) + ", strip " + juce::String(channel));
            EXPECT_EQ(strip.isDspLocked(), shown.locked);
            EXPECT_EQ(strip.widget(InputWidget::denoiseLock)->isVisible(), shown.covered);
            EXPECT_EQ(strip.widget(InputWidget::compressLock)->isVisible(), shown.covered);
            EXPECT_EQ(strip.button(InputWidget::autogain).isEnabled(), shown.autogain);
            EXPECT_EQ(strip.button(InputWidget::denoise).isEnabled(), shown.denoise);
        }
    };
    expectStrips({false, false, false, false}, "before the first answer");

    bus.clearFaults();
    tick();
    ASSERT_TRUE(page->isLive());
    expectStrips({true, true, true, true}, "at the first answer");

    leafOf(*page, ids::HardwareBox, ids::SampleRate).getValue() = 44100;
    tick(2); // sets the rate, then sees the change
    expectStrips({false, false, true, true}, "back at 44.1 kHz");
}

// Counts the page's ticks that reached the listeners.
class TickCounter final : public component::Distributor::Listener
{
public:
    explicit TickCounter(component::DeviceRoot& page) : root(page) { root.addTickListener(this); }
    ~TickCounter() override { root.removeTickListener(this); }
    void onTick() override { ++ticks; }
    component::DeviceRoot& root;
    int ticks = 0;
};

TEST_F(PelloPageTest, ATransportFailureEndsTheTickQuietlyAndTheTreeKeepsItsValues)
{
    openPage();
    TickCounter listener(*page);
    changeSettingOnHardware(offsetof(api::iface_settings_t, mic.gain), static_cast<std::int16_t>(50 * 256));
    tick();
    ASSERT_EQ(listener.ticks, 1);
    changeSettingOnHardware(offsetof(api::iface_settings_t, mic.gain), static_cast<std::int16_t>(20 * 256));
    bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, 1});
    EXPECT_NO_THROW(tick());
    EXPECT_EQ(listener.ticks, 1) << "pull and listeners are skipped";
    EXPECT_DOUBLE_EQ(page->getInputStrip(0).getGainKnob().getValue(), 50.0);
    tick();
    EXPECT_EQ(listener.ticks, 2);
    EXPECT_DOUBLE_EQ(page->getInputStrip(0).getGainKnob().getValue(), 20.0);
}

TEST_F(PelloPageTest, AnUnpluggedDeviceEndsEveryTickQuietly)
{
    openPage();
    bus.unplug(busId);
    EXPECT_NO_THROW(tick(5));
    EXPECT_TRUE(page->isLive());
}

TEST_F(PelloPageTest, WithoutADeviceATickOnlyAppliesQueuedPresetWrites)
{
    page = std::make_unique<PelloComponent>(nullptr, true, unreachableSite);
    page->stopTimer();
    juce::ValueTree group("Group");
    page->getParameterTree().presetQueue->push({group, "Level", 3});
    tick();
    EXPECT_EQ(static_cast<int>(group.getProperty("Level")), 3);
    EXPECT_TRUE(page->getParameterTree().presetQueue->empty());
    EXPECT_FALSE(page->getParameterTree().applyingPreset);
}
} // namespace
} // namespace varnel::testing
