// The PELLO page while the device fails: every kind of driver request the page makes fails for a
// while (an error status, or success without a byte), the user changes things meanwhile, and
// then the device answers again. The page must neither throw nor stop polling, and no change
// the user made may be lost.
#include "PelloPageTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace varnel::testing
{
namespace
{
using component::pello::InputWidget;
using standin::Function;
using S = api::iface_settings_t;

const DeviceFaultCase kFaults[] = {
    {"StatusRead", Function::AudioControlRequestGet, addressOf(statusId), false},
    {"StatusReadWithoutBytes", Function::AudioControlRequestGet, addressOf(statusId), true},
    {"SettingsRead", Function::AudioControlRequestGet, addressOf(settingsId), false},
    {"SettingsWrite", Function::AudioControlRequestSet, addressOf(settingsId), false},
    {"SettingsWriteWithoutBytes", Function::AudioControlRequestSet, addressOf(settingsId), true},
    {"CommandWrite", Function::AudioControlRequestSet, addressOf(triggersId), false},
    {"SampleRateRead", Function::GetCurrentSampleRate, std::nullopt, false},
    {"SampleRateWrite", Function::SetSampleRate, std::nullopt, false, true},
    {"BufferSizeRead", Function::GetASIOInstanceInfo, std::nullopt, false},
};

class PelloDeviceFaultsTest : public DeviceFaultsTest<PelloPageTest>
{
};

TEST_P(PelloDeviceFaultsTest, ThePageKeepsPollingAndLosesNoChangeMadeWhileTheDeviceFails)
{
    injectForAWhile();
    auto& gain = page->getInputStrip(0).getGainKnob();
    auto& mute = page->getInputStrip(1).button(InputWidget::mute);
    EXPECT_NO_THROW(tick(2));
    gain.setValue(33.0);
    clickNow(mute);
    page->getHeader().getSampleRateBox().setSelectedId(44100 + 1, juce::sendNotificationSync);
    EXPECT_NO_THROW(tick(3));
    EXPECT_NO_THROW(clickNow(page->getInputStrip(0).button(InputWidget::autogain)));
    EXPECT_TRUE(page->isTimerRunning());

    bus.clearFaults();
    tick(3);
    const auto settings = deviceSettings();
    EXPECT_EQ(settings.mic.gain, 33 * 256);
    EXPECT_EQ(settings.inst.mute, 1);
    if (GetParam().refusesRate)
    {
        EXPECT_EQ(page->getHeader().getSampleRateBox().getSelectedId(),
                  static_cast<int>(bus.device(busId)->sampleRate) + 1);
    }
    else
    {
        EXPECT_EQ(bus.device(busId)->sampleRate, 44100u);
    }
    EXPECT_DOUBLE_EQ(gain.getValue(), 33.0);
    EXPECT_TRUE(mute.getToggleState());
}

INSTANTIATE_TEST_SUITE_P(EveryRequestKind, PelloDeviceFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PelloPageTest, AChangeOnTheHardwareDuringAFailedWriteIsNotOverwrittenByStaleValues)
{
    openPage();
    tick();
    page->getInputStrip(0).getGainKnob().setValue(25.0);
    bus.injectFault(Function::AudioControlRequestSet, {tusb::kStatusFailed, false, 1}, addressOf(settingsId));
    tick(); // the write fails: the gain stays pending
    changeSettingOnHardware(offsetof(S, speaker.volume), static_cast<std::int16_t>(-3 * 256));
    tick();
    const auto settings = deviceSettings();
    EXPECT_EQ(settings.mic.gain, 25 * 256);
    EXPECT_EQ(settings.speaker.volume, -3 * 256) << "the hardware's change survives the page's write";
}
} // namespace
} // namespace varnel::testing
