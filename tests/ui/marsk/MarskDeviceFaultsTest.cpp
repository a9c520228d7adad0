// The MARSK page while the device fails: every kind of driver request the page makes fails for
// a while (an error status, or success without a byte), the user changes things meanwhile, and
// then the device answers again. The page must neither throw nor stop polling, and no change
// the user made may be lost.
#include "MarskPageTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
namespace ids = tree::ids;
using standin::Function;

const DeviceFaultCase kFaults[] = {
    {"LevelsRead", Function::AudioControlRequestGet, addressOf(levelsId), false},
    {"LevelsReadWithoutBytes", Function::AudioControlRequestGet, addressOf(levelsId), true},
    {"StatusRead", Function::AudioControlRequestGet, addressOf(statusId), false},
    {"SettingsRead", Function::AudioControlRequestGet, addressOf(settingsId), false},
    {"MixerReadWithoutBytes", Function::AudioControlRequestGet, addressOf(mixerId), true},
    {"DspRead", Function::AudioControlRequestGet, addressOf(dspId), false},
    {"SettingsWrite", Function::AudioControlRequestSet, addressOf(settingsId), false},
    {"MixerWrite", Function::AudioControlRequestSet, addressOf(mixerId), false},
    {"MixerWriteWithoutBytes", Function::AudioControlRequestSet, addressOf(mixerId), true},
    {"DspWrite", Function::AudioControlRequestSet, addressOf(dspId), false},
    {"SampleRateRead", Function::GetCurrentSampleRate, std::nullopt, false},
    {"SampleRateWrite", Function::SetSampleRate, std::nullopt, false, true},
    {"BufferSizeRead", Function::GetASIOInstanceInfo, std::nullopt, false},
};

class MarskDeviceFaultsTest : public DeviceFaultsTest<MarskPageTest>
{
};

TEST_P(MarskDeviceFaultsTest, ThePageKeepsPollingAndLosesNoChangeMadeWhileTheDeviceFails)
{
    injectForAWhile();
    TickCounter listener(*page);
    EXPECT_NO_THROW(tick(2));
    clickNow(page->getStereoLinkButton());               // mixer block
    clickNow(page->getMixPanel(1).getMaximizerSwitch()); // settings block
    leafOf(*page, {ids::Speakers, ids::Volume}).getValue() = -7.0;
    page->getHeader().getSampleRateBox().setSelectedId(44100 + 1, juce::sendNotificationSync);
    EXPECT_NO_THROW(tick(3));
    EXPECT_EQ(listener.ticks, 5) << "the listeners tick through the failure";

    bus.clearFaults();
    tick(3);
    const auto mixer = deviceMixer();
    const auto settings = deviceSettings();
    EXPECT_EQ(mixer.in12_stereolink_enabled, 1);
    EXPECT_EQ(settings.dsp.mixB_maximizer, 1);
    EXPECT_EQ(settings.gen.out_volumes[0], -7 * 256);
    if (GetParam().refusesRate)
    {
        EXPECT_EQ(page->getHeader().getSampleRateBox().getSelectedId(),
                  static_cast<int>(bus.device(busId)->sampleRate) + 1);
    }
    else
    {
        EXPECT_EQ(bus.device(busId)->sampleRate, 44100u);
    }
    EXPECT_TRUE(page->getStereoLinkButton().getToggleState());
    EXPECT_TRUE(page->getMixPanel(1).getMaximizerSwitch().getToggleState());
}

INSTANTIATE_TEST_SUITE_P(EveryRequestKind, MarskDeviceFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarskPageTest, AChangeOnTheHardwareDuringAFailedWriteIsNotOverwrittenByStaleValues)
{
    openPage();
    tick();
    clickNow(page->getStereoLinkButton());
    bus.injectFault(Function::AudioControlRequestSet, {tusb::kStatusFailed, false, 1}, addressOf(mixerId));
    tick(); // the write fails: the link stays pending
    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, MIXB_faders), static_cast<std::int16_t>(-3 * 256));
    tick();
    const auto mixer = deviceMixer();
    EXPECT_EQ(mixer.in12_stereolink_enabled, 1);
    EXPECT_EQ(mixer.MIXB_faders[0], -3 * 256) << "the hardware's change survives the page's write";
}

TEST_F(MarskPageTest, GoingBackToTheDevicesValueWhileAChangeWaitsIsTheLastWord)
{
    openPage();
    tick();
    auto& volume = leafOf(*page, {ids::Speakers, ids::Volume});
    const double original = volume.getValue().getValue();
    bus.injectFault(Function::AudioControlRequestSet, {tusb::kStatusFailed, false, -1}, addressOf(settingsId));
    volume.getValue() = original - 7.0;
    tick(); // the write fails: the new volume waits, and the page keeps showing it
    EXPECT_DOUBLE_EQ(static_cast<double>(volume.getValue().getValue()), original - 7.0);

    volume.getValue() = original;
    bus.clearFaults();
    tick(2);
    EXPECT_EQ(deviceSettings().gen.out_volumes[0], static_cast<std::int16_t>(original * 256));
    EXPECT_DOUBLE_EQ(static_cast<double>(volume.getValue().getValue()), original);
}
} // namespace
} // namespace varnel::testing
