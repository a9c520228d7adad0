// Every bound control of the PELLO page both ways through the emulated device: a change made on
// the hardware reaches the control with the next tick, and a change made on the control reaches
// the device with the next tick.
#include "PelloPageTestSupport.h"
#include "app/toolkit/ClipMark.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/VertSlider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace varnel::testing
{
namespace
{
using component::pello::InputWidget;
using component::pello::MonitorWidget;
using component::pello::OutputKind;
using component::pello::OutputWidget;
using S = api::iface_settings_t;

class PelloRoundTripTest : public PelloPageTest
{
protected:
    // Each test starts with the page open and one tick done, so every control already shows the
    // device's settings.
    void SetUp() override
    {
        openPage();
        tick();
    }

    // A fresh copy of the device's settings is taken on each call, so the byte reflects what the
    // device holds now.
    std::uint8_t settingsByte(std::size_t offset)
    {
        const auto settings = deviceSettings();
        return reinterpret_cast<const std::uint8_t*>(&settings)[offset];
    }
    std::int16_t settingsWord(std::size_t offset)
    {
        const auto settings = deviceSettings();
        std::int16_t word;
        // memcpy reads the two bytes at any offset, aligned or not.
        std::memcpy(&word, reinterpret_cast<const std::uint8_t*>(&settings) + offset, sizeof word);
        return word;
    }
    void changeStatusOnHardware(std::size_t offset, std::int16_t value)
    {
        std::uint8_t bytes[2];
        std::memcpy(bytes, &value, 2);
        // The two bytes of the value go in the order memcpy copies them from memory, and the write
        // must succeed or the test fails.
        ASSERT_TRUE(bus.changeOnHardware(busId, addressOf(statusId), offset, bytes));
    }
};

// ---- switches over one byte ----

struct SwitchCase
{
    const char* name;
    std::function<component::Button&(PelloComponent&)> button;
    std::size_t offset;
};

// GoogleTest calls this to print a parameter, so a failing case shows its name.
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

component::Button& input(PelloComponent& p, int channel, InputWidget w)
{
    return p.getInputStrip(channel).button(w);
}
component::Button& output(PelloComponent& p, OutputKind kind)
{
    // The mute widget comes back as a generic component and is cast to the button type the cases
    // need.
    return static_cast<component::Button&>(*p.getOutputStrip(kind).widget(OutputWidget::mute));
}

// Each row names a switch, gives a way to reach its button on the page, and gives the byte offset
// of its field in iface_settings_t.
const SwitchCase kSwitches[] = {
    {"MicrophonePhantomPower", [](auto& p) -> auto& {return input(p, 0, InputWidget::phantomPower);
} // namespace
, offsetof(S, mic.phantom_enabled)
} // namespace varnel::testing
, {"MicrophoneLowCut", [](auto& p) -> auto& {return input(p, 0, InputWidget::lowCut);
}
, offsetof(S, mic.hpf_enabled)
}
, {"MicrophoneClipguard", [](auto& p) -> auto& {return input(p, 0, InputWidget::clipguard);
}
, offsetof(S, mic.clipguard_enabled)
}
, {"MicrophoneMute", [](auto& p) -> auto& {return input(p, 0, InputWidget::mute);
}
, offsetof(S, mic.mute)
}
, {"MicrophoneCompressor", [](auto& p) -> auto& {return input(p, 0, InputWidget::compress);
}
, offsetof(S, mic.compressor_enabled)
}
, {"InstrumentLowCut", [](auto& p) -> auto& {return input(p, 1, InputWidget::lowCut);
}
, offsetof(S, inst.hpf_enabled)
}
, {"InstrumentClipguard", [](auto& p) -> auto& {return input(p, 1, InputWidget::clipguard);
}
, offsetof(S, inst.clipguard_enabled)
}
, {"InstrumentMute", [](auto& p) -> auto& {return input(p, 1, InputWidget::mute);
}
, offsetof(S, inst.mute)
}
, {"InstrumentCompressor", [](auto& p) -> auto& {return input(p, 1, InputWidget::compress);
}
, offsetof(S, inst.compressor_enabled)
}
, {"LoopbackMute", [](auto& p) -> auto& {return output(p, OutputKind::loopback);
}
, offsetof(S, loopback.mute)
}
, {"SpeakerMute", [](auto& p) -> auto& {return output(p, OutputKind::speaker);
}
, offsetof(S, speaker.mute)
}
, {"HeadphoneMute", [](auto& p) -> auto& {return output(p, OutputKind::headphone);
}
, offsetof(S, headphone.mute)
}
, {"Dim", [](auto& p) -> auto& {return p.getMonitorPanel().getSwitch(MonitorWidget::dimSwitch);
}
, offsetof(S, headphone.dim_enabled)
}
, {"Mono", [](auto& p) -> auto& {return p.getMonitorPanel().getSwitch(MonitorWidget::monoSwitch);
}
, offsetof(S, headphone.mono_switch_enabled)
}
,
}
;

class PelloSwitchRoundTripTest : public PelloRoundTripTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(PelloSwitchRoundTripTest, TheSwitchFollowsTheDeviceAndTheDeviceFollowsTheSwitch)
{
    auto& button = GetParam().button(*page);
    // Every switch must start off; the test depends on this because it writes 1 from the hardware
    // next.
    ASSERT_FALSE(button.getToggleState());
    changeSettingOnHardware(GetParam().offset, std::uint8_t{1});
    tick();
    EXPECT_TRUE(button.getToggleState()) << "changed on the hardware";

    clickNow(button);
    EXPECT_FALSE(button.getToggleState());
    // The click changes the button at once but writes to the device only on the next tick, so the
    // byte still holds the hardware's 1.
    EXPECT_EQ(settingsByte(GetParam().offset), 1) << "nothing is sent before the tick";
    tick();
    EXPECT_EQ(settingsByte(GetParam().offset), 0);
    clickNow(button);
    // Two ticks are given here before the byte is read back.
    tick(2);
    EXPECT_EQ(settingsByte(GetParam().offset), 1);
    EXPECT_TRUE(button.getToggleState()) << "stays pressed after a click";
}

// The name field becomes the test's name, so every name in the table must be unique and a valid
// test name.
INSTANTIATE_TEST_SUITE_P(Switches, PelloSwitchRoundTripTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- choices over one field ----

TEST_F(PelloRoundTripTest, ThePreampStylesActAsOneChoiceOverTheDevicesStyle)
{
    for (int channel : {0, 1})
    {
        SCOPED_TRACE(channel);
        auto& strip = page->getInputStrip(channel);
        const std::size_t offset = channel == 0 ? offsetof(S, mic.preamp_style) : offsetof(S, inst.preamp_style);
        // The styles map in order to the values 0, 1 and 2: clicking warm stores 1, and the
        // hardware's 2 must light only vivid.
        const InputWidget styles[] = {InputWidget::clean, InputWidget::warm, InputWidget::vivid};
        clickNow(strip.button(InputWidget::warm));
        tick(2);
        EXPECT_EQ(settingsByte(offset), 1);
        changeSettingOnHardware(offset, std::uint8_t{2});
        tick();
        for (int style = 0; style < 3; ++style)
            EXPECT_EQ(strip.button(styles[style]).getToggleState(), style == 2);
    }
}

TEST_F(PelloRoundTripTest, TheMonitoringSwitchesSetTheDirectSourceCode)
{
    auto& panel = page->getMonitorPanel();
    auto& microphone = panel.getSwitch(MonitorWidget::microphoneSwitch);
    auto& instrument = panel.getSwitch(MonitorWidget::instrumentSwitch);
    const auto offset = offsetof(S, monitor.direct_source);
    // The field holds one code for the pair of switches rather than a bit per switch.
    changeSettingOnHardware(offset, std::uint8_t{1}); // the microphone only
    tick();
    EXPECT_TRUE(microphone.getToggleState());
    EXPECT_FALSE(instrument.getToggleState());
    clickNow(instrument);
    tick();
    EXPECT_EQ(settingsByte(offset), 2) << "both";
}

// ---- continuous controls ----

TEST_F(PelloRoundTripTest, GainKnobsBalanceAndVolumeFadersCarryDecibels)
{
    auto& microphone = page->getInputStrip(0).getGainKnob();
    auto& instrument = page->getInputStrip(1).getGainKnob();
    auto& balance = page->getMonitorPanel().getBalanceKnob();
    auto& speaker = static_cast<component::VertSlider&>(
        *page->getOutputStrip(OutputKind::speaker).widget(OutputWidget::volumeFader));
    auto& headphone = static_cast<component::VertSlider&>(
        *page->getOutputStrip(OutputKind::headphone).widget(OutputWidget::volumeFader));

    microphone.setValue(33.0);
    instrument.setValue(12.5);
    balance.setValue(-30.0);
    speaker.setValue(-12.5);
    headphone.setValue(-60.0);
    tick();
    // Values are carried as fixed point with 256 steps per decibel. 33 dB becomes 8448, and 12.5
    // dB becomes 12 × 256 + 128 = 3200.
    EXPECT_EQ(settingsWord(offsetof(S, mic.gain)), 33 * 256);
    EXPECT_EQ(settingsWord(offsetof(S, inst.gain)), 12 * 256 + 128);
    EXPECT_EQ(settingsWord(offsetof(S, monitor.balance)), 30 * 256) << "the device holds the balance negated";
    EXPECT_EQ(settingsWord(offsetof(S, speaker.volume)), -(12 * 256 + 128));
    EXPECT_EQ(settingsWord(offsetof(S, headphone.volume)), -60 * 256);

    // The word written from the hardware reaches the controls only after the next tick. For
    // balance, 100 × 256 is negated to -100.
    changeSettingOnHardware(offsetof(S, mic.gain), static_cast<std::int16_t>(40 * 256));
    changeSettingOnHardware(offsetof(S, monitor.balance), static_cast<std::int16_t>(100 * 256));
    changeSettingOnHardware(offsetof(S, speaker.volume), static_cast<std::int16_t>(-6 * 256));
    tick();
    EXPECT_DOUBLE_EQ(microphone.getValue(), 40.0);
    EXPECT_EQ(microphone.getValueLabel()->getText(), "40");
    EXPECT_DOUBLE_EQ(balance.getValue(), -100.0) << "all direct input: the left stop";
    EXPECT_DOUBLE_EQ(speaker.getValue(), -6.0);
}

TEST_F(PelloRoundTripTest, TheSampleRateChoiceReachesTheDriver)
{
    auto& box = page->getHeader().getSampleRateBox();
    // The box's ids are the rate plus one, so 48000 Hz is id 48001 and 96000 Hz is id 96001.
    EXPECT_EQ(box.getSelectedId(), 48000 + 1);
    // The traffic log is cleared first, so Contains sees only what the rate change sent.
    forgetTraffic();
    box.setSelectedId(96000 + 1, juce::sendNotificationSync);
    tick();
    EXPECT_THAT(traffic(), ::testing::Contains("rate 96000"));
    EXPECT_EQ(bus.device(busId)->sampleRate, 96000u);
}

// ---- readings ----

TEST_F(PelloRoundTripTest, MetersRingAndClipMarksShowWhatTheDeviceReports)
{
    using St = api::iface_status_t;
    changeStatusOnHardware(offsetof(St, mic_level), -20 * 256);
    changeStatusOnHardware(offsetof(St, inst_level), -70 * 256);
    // The offset points 2 bytes into speaker_level, which is the word the right meter reads.
    changeStatusOnHardware(offsetof(St, speaker_level) + 2, -6 * 256);
    changeSettingOnHardware(offsetof(S, mic.gain), static_cast<std::int16_t>(8 * 256)); // reported back as 8
    changeStatusOnHardware(offsetof(St, mic_clip_count), 1);
    tick();
    auto meter = [&](juce::Component* c) { return static_cast<component::Meter*>(c)->getLevel(); };
    EXPECT_FLOAT_EQ(meter(page->getInputStrip(0).widget(InputWidget::levelMeter)), -20.0f);
    // -70 dB lies below the meter's scale and is shown as -60.
    EXPECT_FLOAT_EQ(meter(page->getInputStrip(1).widget(InputWidget::levelMeter)), -60.0f) << "limited to the scale";
    EXPECT_FLOAT_EQ(meter(page->getOutputStrip(OutputKind::speaker).widget(OutputWidget::rightMeter)), -6.0f);
    EXPECT_FLOAT_EQ(page->getInputStrip(0).getGainReductionRing().level, 8.0f);
    EXPECT_TRUE(static_cast<component::ClipMark*>(page->getInputStrip(0).widget(InputWidget::clipMark))->isClipped());
    EXPECT_FALSE(static_cast<component::ClipMark*>(page->getInputStrip(1).widget(InputWidget::clipMark))->isClipped());
}

// Whether the ring covers the point on its middle circle at an angle (0 at twelve o'clock).
bool ringCovers(component::RotaryMeter& ring, float degrees)
{
    // The point checked lies 35.5 pixels from the centre: 0° is straight up, and 90° is (centre.x
    // + 35.5, centre.y).
    const auto centre = ring.getLocalBounds().toFloat().getCentre();
    const float a = juce::degreesToRadians(degrees);
    return ring.segment().contains(centre.x + 35.5f * std::sin(a), centre.y - 35.5f * std::cos(a));
}

TEST_F(PelloRoundTripTest, TheGainRingGrowsFromTheKnobsMaximumEndBackTowardsItsMinimum)
{
    auto& ring = page->getInputStrip(0).getGainReductionRing();
    struct Case
    {
        int reported;
        std::vector<float> covered;
        std::vector<float> uncovered;
    };
    // The cases are ordered by reported value. 0 covers nothing; 5 covers from 135° down past 100°
    // but not 60°; 10 reaches 10° but not -20°; 30 covers the full sweep from 135° to -135°.
    for (const auto& c : {Case{0, {}, {-130.0f, 0.0f, 130.0f}}, Case{5, {100.0f, 135.0f}, {-130.0f, 0.0f, 60.0f}},
                          Case{10, {10.0f, 135.0f}, {-130.0f, -20.0f}}, Case{30, {-135.0f, 0.0f, 135.0f}, {}}})
    {
        changeSettingOnHardware(offsetof(S, mic.gain), static_cast<std::int16_t>(c.reported * 256));
        tick();
        for (const float angle : c.covered)
            EXPECT_TRUE(ringCovers(ring, angle)) << c.reported << " @" << angle;
        for (const float angle : c.uncovered)
            EXPECT_FALSE(ringCovers(ring, angle)) << c.reported << " @" << angle;
    }
}

TEST_F(PelloRoundTripTest, RenamedStripsKeepTheirOwnNames)
{
    auto& loopback = page->getOutputStrip(OutputKind::loopback);
    auto& speaker = page->getOutputStrip(OutputKind::speaker);
    // The two output strips must store their names under different keys, so renaming one does not
    // rename the other.
    EXPECT_NE(loopback.nameSettingsKey(), speaker.nameSettingsKey());
    EXPECT_EQ(loopback.nameSettingsKey(), "ChannelNames.Main.Loopback.Name");
    EXPECT_EQ(page->getInputStrip(1).nameSettingsKey(), "ChannelNames.Main.Instrument.Name");
}
} // namespace
} // namespace varnel::testing
