// Every bound control of the channel strips both ways through the emulated MARSK: a change made
// on the hardware reaches the control with the next tick, and a change made on the control
// reaches the device's bytes with the next tick (and not before).
#include "StripTestSupport.h"
#include "app/toolkit/ComboBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::testing
{
namespace
{
using component::marsk::CommonWidget;
using component::marsk::InputWidget;
using component::marsk::OutputWidget;
using Settings = marskApi::iface_settings_t;
using Mixer = marskApi::iface_mixer_t;
using Levels = marskApi::iface_levels_t;

// Every test in this fixture starts from a plugged, opened MARSK with still meters and one tick
// done, so the strips already show the device's first state and a test's first tick carries only
// its own change.
class StripRoundTripTest : public MarskStripTest
{
protected:
    void SetUp() override
    {
        plugAndOpen();
        tick();
    }
};

// ---- switches over one byte ----

struct SwitchCase
{
    const char* name;
    std::function<component::Button&(StripHost&)> button;
    // The message whose memory holds the control (settingsAddress or mixerAddress), and the byte
    // within it, given as offsetof into that message's struct.
    std::uint16_t address;
    std::size_t offset;
    bool onWhileByteSet; // false for the send buttons (lit while not muted) and the links (the device keeps "unlinked")
};

// Google Test finds this overload to print a case in failure messages; it prints the name, since
// the std::function member has no printable form.
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

// These builders capture index and widget by value and look the button up only when called with a
// host, because the table is built once, before any fixture exists, and each test gets a new host.
std::function<component::Button&(StripHost&)> input(int i, InputWidget w)
{
    return [i, w](StripHost& h) -> component::Button& { return h.input(i).button(w); };
}
std::function<component::Button&(StripHost&)> common(int i, CommonWidget w)
{
    return [i, w](StripHost& h) -> component::Button& { return h.common(i).button(w); };
}
std::function<component::Button&(StripHost&)> outputMute(int i)
{
    // Dereferences the mute button pointer, so it is used only for outputs 3 to 6, the strips the
    // host builds with their mute flag set.
    return [i](StripHost& h) -> component::Button& { return *h.output(i).getMuteButton(); };
}

// The offsets do not follow the strip indices one to one: the Out 1/2 strip (common 2) uses
// MIXA_mutes[4], Headphone2 (output 5) uses out_mutes[3], and the Out 7/8 strip has out78 fields
// of its own rather than array elements.
const SwitchCase kSwitches[] = {
    {"Input1PhantomPower", input(0, InputWidget::phantomPowerSwitch), settingsAddress,
     offsetof(Settings, gen.phantom_power[0]), true},
    {"Input1HighPassFilter", input(0, InputWidget::highPassFilterSwitch), settingsAddress,
     offsetof(Settings, dsp.in_filters[0]), true},
    {"Input1PhaseFlip", input(0, InputWidget::phaseFlipSwitch), settingsAddress, offsetof(Settings, dsp.in_invert[0]),
     true},
    {"Input1Mute", input(0, InputWidget::muteButton), settingsAddress, offsetof(Settings, gen.in_mutes[0]), true},
    {"Input1Expander", input(0, InputWidget::expanderSwitch), settingsAddress, offsetof(Settings, dsp.in_expander[0]),
     true},
    {"Input1Compressor", input(0, InputWidget::compressorSwitch), settingsAddress,
     offsetof(Settings, dsp.in_compressor[0]), true},
    {"Input1Equalizer", input(0, InputWidget::equalizerSwitch), settingsAddress,
     offsetof(Settings, dsp.in_equalizer[0]), true},
    {"Input1MixA", input(0, InputWidget::mixAButton), mixerAddress, offsetof(Mixer, MIXA_mutes[0]), false},
    {"Input1MixB", input(0, InputWidget::mixBButton), mixerAddress, offsetof(Mixer, MIXB_mutes[0]), false},
    {"Input1Link", input(0, InputWidget::linkButton), mixerAddress, offsetof(Mixer, faders_unlinked[0]), false},
    {"Input2PhantomPower", input(1, InputWidget::phantomPowerSwitch), settingsAddress,
     offsetof(Settings, gen.phantom_power[1]), true},
    {"Input2PhaseFlip", input(1, InputWidget::phaseFlipSwitch), settingsAddress, offsetof(Settings, dsp.in_invert[1]),
     true},
    {"Input2Mute", input(1, InputWidget::muteButton), settingsAddress, offsetof(Settings, gen.in_mutes[1]), true},
    {"Input2Equalizer", input(1, InputWidget::equalizerSwitch), settingsAddress,
     offsetof(Settings, dsp.in_equalizer[1]), true},
    {"Input2MixB", input(1, InputWidget::mixBButton), mixerAddress, offsetof(Mixer, MIXB_mutes[1]), false},
    {"AuxInMixA", common(0, CommonWidget::mixAButton), mixerAddress, offsetof(Mixer, MIXA_mutes[2]), false},
    {"AuxInLink", common(0, CommonWidget::linkButton), mixerAddress, offsetof(Mixer, faders_unlinked[2]), false},
    {"AuxInDucker", common(0, CommonWidget::duckerSwitch), settingsAddress, offsetof(Settings, dsp.ducker[0]), true},
    {"MobileInMixB", common(1, CommonWidget::mixBButton), mixerAddress, offsetof(Mixer, MIXB_mutes[3]), false},
    {"MobileInDucker", common(1, CommonWidget::duckerSwitch), settingsAddress, offsetof(Settings, dsp.ducker[1]), true},
    {"Out12MixA", common(2, CommonWidget::mixAButton), mixerAddress, offsetof(Mixer, MIXA_mutes[4]), false},
    {"Out12Ducker", common(2, CommonWidget::duckerSwitch), settingsAddress, offsetof(Settings, dsp.ducker[2]), true},
    {"Out56Link", common(4, CommonWidget::linkButton), mixerAddress, offsetof(Mixer, faders_unlinked[6]), false},
    {"Out78MixA", common(5, CommonWidget::mixAButton), mixerAddress, offsetof(Mixer, MIXA_out78_mute), false},
    {"Out78MixB", common(5, CommonWidget::mixBButton), mixerAddress, offsetof(Mixer, MIXB_out78_mute), false},
    {"Out78Link", common(5, CommonWidget::linkButton), mixerAddress, offsetof(Mixer, out78_faders_unlinked), false},
    {"Out78Ducker", common(5, CommonWidget::duckerSwitch), settingsAddress, offsetof(Settings, dsp.ducker[5]), true},
    {"SpeakersMute", outputMute(3), settingsAddress, offsetof(Settings, gen.out_mutes[0]), true},
    {"Headphone1Mute", outputMute(4), settingsAddress, offsetof(Settings, gen.out_mutes[1]), true},
    {"Headphone2Mute", outputMute(5), settingsAddress, offsetof(Settings, gen.out_mutes[3]), true},
    {"MobileOutMute", outputMute(6), settingsAddress, offsetof(Settings, gen.out_mutes[4]), true},
};

class StripSwitchRoundTripTest : public StripRoundTripTest, public ::testing::WithParamInterface<SwitchCase>
{
};

// Trace for a send button such as Input1MixA (onWhileByteSet false): byte 1 turns it off, byte 0
// turns it on, the first click turns it off and after the tick writes 1, and the second click
// turns it on and writes 0.
TEST_P(StripSwitchRoundTripTest, TheSwitchFollowsTheDeviceAndTheDeviceFollowsTheSwitch)
{
    const auto& c = GetParam();
    auto& button = c.button(*host);
    // Setting and then clearing the byte from the hardware side leaves it at 0, so the 1 expected
    // after the click can only come from the control.
    changeByteOnHardware(c.address, c.offset, 1);
    tick();
    EXPECT_EQ(button.getToggleState(), c.onWhileByteSet) << "set on the hardware";
    changeByteOnHardware(c.address, c.offset, 0);
    tick();
    EXPECT_EQ(button.getToggleState(), !c.onWhileByteSet) << "cleared on the hardware";

    // clickNow acts at once, so the toggle state changes here while the byte must wait for the
    // tick's device sync.
    clickNow(button);
    EXPECT_EQ(button.getToggleState(), c.onWhileByteSet);
    EXPECT_EQ(deviceByte(c.address, c.offset), 0) << "nothing is sent before the tick";
    tick();
    EXPECT_EQ(deviceByte(c.address, c.offset), 1);
    clickNow(button);
    // This tick both sends the click and pulls from the device, so the final state check shows
    // that the pull does not put the old value back over the click.
    tick();
    EXPECT_EQ(deviceByte(c.address, c.offset), 0);
    EXPECT_EQ(button.getToggleState(), !c.onWhileByteSet) << "stays where the click left it";
}

// Each instance is named after its case, for example
// Switches/StripSwitchRoundTripTest.TheSwitchFollowsTheDeviceAndTheDeviceFollowsTheSwitch/Input1Mute,
// so case names must stay letters and digits only.
INSTANTIATE_TEST_SUITE_P(Switches, StripSwitchRoundTripTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- continuous controls in dB ----

struct LevelCase
{
    const char* name;
    std::function<juce::Slider&(StripHost&)> slider;
    std::uint16_t address;
    std::size_t offset;
    // Both values are in dB; the device word holds dB times 256, so 30.5 is written as 7808 and
    // -33.5 as -8576. Every value here is a multiple of 0.5, so the product is exact and the word
    // can be compared exactly.
    double userValue;
    double hardwareValue;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

const LevelCase kLevels[] = {
    {"Input1Gain", [](StripHost& h) -> juce::Slider& { return h.input(0).getGainKnob(); }, settingsAddress,
     offsetof(Settings, gen.in_volumes[0]), 30.5, 12.0},
    {"Input2Gain", [](StripHost& h) -> juce::Slider& { return h.input(1).getGainKnob(); }, settingsAddress,
     offsetof(Settings, gen.in_volumes[1]), -6.0, 72.0},
    {"Input1MixAFader", [](StripHost& h) -> juce::Slider& { return h.input(0).getFader(InputWidget::mixAFader); },
     mixerAddress, offsetof(Mixer, MIXA_faders[0]), -10.0, -20.0},
    {"Input2MixBFader", [](StripHost& h) -> juce::Slider& { return h.input(1).getFader(InputWidget::mixBFader); },
     mixerAddress, offsetof(Mixer, MIXB_faders[1]), -33.5, 0.0},
    {"AuxInMixBFader", [](StripHost& h) -> juce::Slider& { return h.aux().getFader(CommonWidget::mixBFader); },
     mixerAddress, offsetof(Mixer, MIXB_faders[2]), 12.0, -30.0},
    {"Out34MixAFader", [](StripHost& h) -> juce::Slider& { return h.common(3).getFader(CommonWidget::mixAFader); },
     mixerAddress, offsetof(Mixer, MIXA_faders[5]), 6.0, -60.0},
    {"Out78MixAFader", [](StripHost& h) -> juce::Slider& { return h.common(5).getFader(CommonWidget::mixAFader); },
     mixerAddress, offsetof(Mixer, MIXA_out78_fader), -1.5, 3.0},
    {"LoopbackVolume", [](StripHost& h) -> juce::Slider& { return h.output(0).getVolumeFader(); }, settingsAddress,
     offsetof(Settings, gen.in_volumes[4]), -12.0, -40.0},
    {"Loopback3Volume", [](StripHost& h) -> juce::Slider& { return h.output(2).getVolumeFader(); }, settingsAddress,
     offsetof(Settings, ex.loopback_volumes[1]), -3.0, -50.0},
    {"SpeakersVolume", [](StripHost& h) -> juce::Slider& { return h.output(3).getVolumeFader(); }, settingsAddress,
     offsetof(Settings, gen.out_volumes[0]), 0.0, -6.0},
    {"Headphone2Volume", [](StripHost& h) -> juce::Slider& { return h.output(5).getVolumeFader(); }, settingsAddress,
     offsetof(Settings, gen.out_volumes[3]), -60.0, -25.5},
    {"MobileOutVolume", [](StripHost& h) -> juce::Slider& { return h.mobileOut().getVolumeFader(); }, settingsAddress,
     offsetof(Settings, gen.out_volumes[4]), -7.0, -8.0},
};

class StripLevelRoundTripTest : public StripRoundTripTest, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(StripLevelRoundTripTest, TheControlCarriesDecibelsBothWays)
{
    const auto& c = GetParam();
    auto& slider = c.slider(*host);
    // sendNotificationSync runs the slider's listeners inside setValue, so the change is in place
    // before the tick that sends it.
    slider.setValue(c.userValue, juce::sendNotificationSync);
    tick();
    EXPECT_EQ(deviceWord(c.address, c.offset), static_cast<std::int16_t>(c.userValue * 256));
    // Written as a raw signed word, for example -20.0 dB as -5120, and read back through the
    // tick's pull, which must divide by 256 to give the slider -20.0.
    changeWordOnHardware(c.address, c.offset, static_cast<std::int16_t>(c.hardwareValue * 256));
    tick();
    EXPECT_DOUBLE_EQ(slider.getValue(), c.hardwareValue);
}

INSTANTIATE_TEST_SUITE_P(Levels, StripLevelRoundTripTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// The tops differ per strip: input 1's mix A fader stops at 0 dB while the Out 1/2 mix B fader
// reaches 12 dB; the gain knob's ends, -6 and 72, are the two values the Input2Gain case uses.
TEST_F(StripRoundTripTest, TheFadersReachTheTopOfTheirOwnRange)
{
    EXPECT_DOUBLE_EQ(host->input(0).getFader(InputWidget::mixAFader).getMaximum(), 0.0);
    EXPECT_DOUBLE_EQ(host->common(2).getFader(CommonWidget::mixBFader).getMaximum(), 12.0);
    EXPECT_DOUBLE_EQ(host->output(3).getVolumeFader().getMaximum(), 0.0);
    EXPECT_DOUBLE_EQ(host->input(0).getGainKnob().getMinimum(), -6.0);
    EXPECT_DOUBLE_EQ(host->input(0).getGainKnob().getMaximum(), 72.0);
}

// ---- the source of an output ----

TEST_F(StripRoundTripTest, EveryOutputChoosesItsSourceFromTheSameElevenAndShowsTheDevicesChoice)
{
    // For example output 3, the Speakers strip, reads and writes mixer_mapping[0], and output 0,
    // Loopback, uses mixer_mapping[5].
    const std::size_t mapping[] = {5, 6, 7, 0, 1, 3, 4}; // mixer_mapping index of each output strip
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        auto& box = host->output(i).getSourceBox();
        EXPECT_EQ(box.getNumItems(), 11);
        // Comparing with output 0's first item checks that every box offers the same list, not
        // only the same count.
        EXPECT_EQ(box.getItemText(0), host->output(0).getSourceBox().getItemText(0));
        const std::size_t offset = offsetof(Mixer, mixer_mapping) + mapping[i];
        // The box shows option id + 1 and writes the selected item id - 1.
        const int optionId = box.getItemId(3) - 1;
        box.setSelectedId(optionId + 1, juce::sendNotificationSync);
        tick();
        // The byte is read unsigned and compared as signed, to match an option id stored as a
        // signed byte.
        EXPECT_EQ(static_cast<std::int8_t>(deviceByte(mixerAddress, offset)), optionId);
        // Item 7 differs from item 3, so the selection the box shows after this tick can only come
        // from the device.
        const int otherId = box.getItemId(7) - 1;
        changeByteOnHardware(mixerAddress, offset, static_cast<std::uint8_t>(otherId));
        tick();
        EXPECT_EQ(box.getSelectedId(), otherId + 1);
    }
}

// ---- readings ----

TEST_F(StripRoundTripTest, MetersAndClipMarksShowWhatTheDeviceReports)
{
    // Each level is written as dB times 256, for example -20 dB as -5120.
    changeWordOnHardware(levelsAddress, offsetof(Levels, in_level[0]), -20 * 256);
    // -70 dB lies below the meter's scale, so input 2's meter is expected at -60.
    changeWordOnHardware(levelsAddress, offsetof(Levels, in_level[1]), -70 * 256);
    changeWordOnHardware(levelsAddress, offsetof(Levels, aux_level[1]), -12 * 256);
    changeWordOnHardware(levelsAddress, offsetof(Levels, play_level[3][0]), -3 * 256);
    changeWordOnHardware(levelsAddress, offsetof(Levels, loopback2_level[1]), -45 * 256);
    changeWordOnHardware(levelsAddress, offsetof(Levels, hp1_level[0]), -9 * 256);
    // A nonzero clip count for input 2 only; input 1's count keeps its plugged value, so only
    // input 2's mark is set.
    std::uint8_t oneClip[4] = {1, 0, 0, 0};
    changeOnHardware(levelsAddress, offsetof(Levels, in_clip_count[1]), oneClip);
    tick();
    EXPECT_FLOAT_EQ(host->input(0).getLevelMeter().getLevel(), -20.0f);
    EXPECT_FLOAT_EQ(host->input(1).getLevelMeter().getLevel(), -60.0f) << "limited to the scale";
    EXPECT_FLOAT_EQ(host->aux().getMeter(CommonWidget::rightMeter).getLevel(), -12.0f);
    // The level arrays are named by device index, not by strip: common 5 (Out 7/8) shows
    // play_level[3], output 2 (Loopback3) shows loopback2_level, and output 5 (Headphone2) shows
    // hp1_level.
    EXPECT_FLOAT_EQ(host->common(5).getMeter(CommonWidget::leftMeter).getLevel(), -3.0f);
    EXPECT_FLOAT_EQ(host->output(2).getMeter(OutputWidget::rightMeter).getLevel(), -45.0f);
    EXPECT_FLOAT_EQ(host->output(5).getMeter(OutputWidget::leftMeter).getLevel(), -9.0f);
    EXPECT_FALSE(host->input(0).getClipMark().isClipped());
    EXPECT_TRUE(host->input(1).getClipMark().isClipped());
}

// Two input meters, two for each of the 6 common strips and two for each of the 7 output strips
// make the 28 meters. Each must change on each of three ticks, so a meter that updates only on
// some ticks, or never, fails.
TEST_F(StripRoundTripTest, WithTheDevicesMetersMovingEveryMeterOfEveryStripMovesEveryTick)
{
    // SetUp plugged the device with still meters, so the readings taken below are those of the
    // first tick, and movement starts with this test's ticks.
    bus.setMetersMoving(busId, true);
    std::vector<component::Meter*> meters;
    for (int i : {0, 1})
        meters.push_back(&host->input(i).getLevelMeter());
    for (int i = 0; i < 6; ++i)
        for (auto which : {CommonWidget::leftMeter, CommonWidget::rightMeter})
            meters.push_back(&host->common(i).getMeter(which));
    for (int i = 0; i < 7; ++i)
        for (auto which : {OutputWidget::leftMeter, OutputWidget::rightMeter})
            meters.push_back(&host->output(i).getMeter(which));
    ASSERT_EQ(meters.size(), 28u);
    std::vector<float> before;
    for (auto* m : meters)
        before.push_back(m->getLevel());
    for (int round = 0; round < 3; ++round)
    {
        tick();
        for (std::size_t m = 0; m < meters.size(); ++m)
        {
            EXPECT_NE(meters[m]->getLevel(), before[m]) << "meter " << m << " in round " << round;
            // Each round compares with the previous tick rather than the first one, so a meter
            // that changes once and then stops fails in a later round.
            before[m] = meters[m]->getLevel();
        }
    }
}
} // namespace
} // namespace varnel::testing
