// The conversions and rules of the bindings at the edges: limits of the decibel words,
// buffer sizes, direct monitoring within one tick, flags, enumerations, colours, mix volume.

#include "TreeTestSupport.h"

#include <cmath>
#include <limits>

namespace varnel::testing
{
namespace
{

// A tree over a device whose blocks the test sets directly (no synchronisation involved).
template <typename Device>
class BoundDevice : public StandinTreeTest
{
protected:
    // Opens the device chosen at compile time by the template parameter and builds its tree over
    // it.
    void SetUp() override
    {
        StandinTreeTest::SetUp();
        if constexpr (std::is_same_v<Device, VRN::Pello::PelloDevice>)
        {
            device = openPello();
            root = varnel::tree::buildPelloTree(device.get());
        }
        else
        {
            device = openMarsk();
            root = varnel::tree::buildMarskTree(device.get());
        }
    }
    void TearDown() override
    {
        // The tree was built from the raw device pointer, so it is released before the device.
        root.reset();
        device.reset();
        StandinTreeTest::TearDown();
    }

public:
    // Finds a leaf's adapter by slash path; an unknown path throws, so a mistyped path fails the
    // test with its name instead of dereferencing null.
    dev::ValueInterface& adapter(const std::string& path)
    {
        auto* leaf = findLeaf(*root, path);
        if (leaf == nullptr)
            throw std::runtime_error("no leaf " + path);
        return leaf->getAdapter();
    }

protected:
    // The same bytes in the current, previous and pending copies: a cycle without changes.
    template <typename Block, typename Edit>
    void setAllCopies(Block& block, Edit edit)
    {
        // previous and pending are copied from current after the edit, so changed() sees no
        // difference and pending holds no edit of its own.
        edit(block.current().payload);
        block.previous() = block.current();
        block.pending() = block.current();
    }

    std::unique_ptr<Device> device;
    std::unique_ptr<varnel::tree::Group> root;
};

using PelloRules = BoundDevice<VRN::Pello::PelloDevice>;
using MarskRules = BoundDevice<VRN::Marsk::MarskDevice>;

// Reads the signed 16-bit word at a byte offset into a payload.
std::int16_t wordAt(const void* payload, int offset)
{
    return VRN::loadField<std::int16_t>(static_cast<const std::uint8_t*>(payload) + offset);
}

// ---- decibel words: limited, never wrapped ----

struct DecibelCase
{
    const char* path;
    // Byte offset of the word in the payload that the leaf writes.
    int offset;
    double written;
    // Expected word in steps of 1/256 dB: 85 dB is 85 times 256 = 21760.
    int stored;
};

TEST_F(PelloRules, DecibelWordsAreLimitedNotWrapped)
{
    // Worked limits: the microphone volume stays within 0 to 85 dB, the instrument's top is 60 dB
    // (15360), and the speaker stays within -60 to 0 dB; 10.3 dB gives 2636.8 steps with the
    // fraction dropped. Balance is stored negated, so 2 becomes -512.
    const DecibelCase cases[] = {
        {"Main/Microphone/Volume", 0, 85.0, 21760},   {"Main/Microphone/Volume", 0, 85.1, 21760},
        {"Main/Microphone/Volume", 0, 256.0, 21760}, // a wrapping count would be 0 dB
        {"Main/Microphone/Volume", 0, 200.0, 21760}, // ... or a negative count
        {"Main/Microphone/Volume", 0, -3.0, 0},       {"Main/Microphone/Volume", 0, 10.3, 2636},
        {"Main/Instrument/Volume", 10, 70.0, 15360},  {"Main/Instrument/Volume", 10, 1e300, 15360},
        {"Main/Speaker/Volume", 20, 0.5, 0},          {"Main/Speaker/Volume", 20, -70.0, -15360},
        {"Main/Speaker/Volume", 20, -300.0, -15360}, // a wrapping count would be +83 dB
        {"Main/Headphone/Volume", 27, -12.25, -3136}, {"Main/Monitor/Balance", 35, 2.0, -512},
        {"Main/Monitor/Balance", 35, 200.0, -32768}, // the 16-bit range, not the low 16 bits
        {"Main/Monitor/Balance", 35, -200.0, 32767},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " := " + std::to_string(c.written));
        adapter(c.path).set(c.written);
        EXPECT_EQ(wordAt(&device->settings().pending().payload, c.offset), c.stored);
    }
}

TEST_F(MarskRules, DecibelWordsAreLimitedNotWrapped)
{
    // Fader words are not floored: -0.001 dB is -0.256 steps and stores 0, not -1, while 1/256 dB
    // stores 1 and -0.5 dB stores -128. The ducker's gain reduction is stored negated, so -12 dB
    // becomes 3072.
    const DecibelCase cases[] = {
        {"Main/Input1/FaderMixA", 0, 200.0, 32767}, // a wrapping count would be -56 dB
        {"Main/Input1/FaderMixA", 0, -200.0, -32768},
        {"Main/Input1/FaderMixA", 0, -0.001, 0},
        {"Main/Input1/FaderMixA", 0, 0.00390625, 1},
        {"Main/Input1/FaderMixA", 0, -0.5, -128},
        {"Main/Input2/Expander/Reduction", 90, -300.0, 32767},
        {"Main/Input2/Expander/Reduction", 90, 12.0, 3072},
        {"Main/Out12/Ducker/GainReduction", 203, 200.0, -32768},
        {"Main/Out12/Ducker/GainReduction", 203, -12.0, 3072},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " := " + std::to_string(c.written));
        adapter(c.path).set(c.written);
        // Fader leaves write the mixer block; every other leaf here writes the DSP block.
        const void* payload = std::string(c.path).find("FaderMix") != std::string::npos
                                  ? static_cast<const void*>(&device->mixer().pending().payload)
                                  : static_cast<const void*>(&device->dsp().pending().payload);
        EXPECT_EQ(wordAt(payload, c.offset), c.stored);
    }
}

TEST_F(MarskRules, NonFiniteDecibelsChangeNothing)
{
    const auto before = device->mixer().pending().payload;
    // NaN and both infinities are written to two faders, and afterwards the whole pending mixer
    // payload must match its earlier bytes.
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
    {
        adapter("Main/Out78/FaderMixB").set(value);
        adapter("Main/Input1/FaderMixA").set(value);
    }
    EXPECT_EQ(std::memcmp(&before, &device->mixer().pending().payload, sizeof before), 0);
}

TEST_F(PelloRules, NonFiniteDecibelsChangeNothing)
{
    const auto before = device->settings().pending().payload;
    for (const char* path : {"Main/Microphone/Volume", "Main/Speaker/Volume", "Main/Monitor/Balance"})
        adapter(path).set(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(std::memcmp(&before, &device->settings().pending().payload, sizeof before), 0);
}

// ---- buffer sizes: exactly the listed ones ----

struct BufferCase
{
    std::int64_t written;
    bool accepted;
};

// rememberedOffset is the byte offset of the remembered buffer size word in the device's settings
// payload.
template <typename Device>
void checkBufferSizes(BoundDevice<Device>& test, Device& device, int rememberedOffset)
{
    // Both oversized values reduce to an accepted size in 16 bits (256 and 512), so they are
    // rejected only when the whole int is checked.
    const BufferCase cases[] = {
        {32, true},           {256, true},   {2048, true}, {48, false},          {100, false},
        {300, false},         {4096, false}, {0, false},   {65536 + 256, false}, // its low 16 bits are 256
        {-65536 + 512, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written);
        const std::uint32_t pendingBefore = device.bufferSize().pending();
        const std::int16_t rememberedBefore = wordAt(&device.settings().pending().payload, rememberedOffset);
        test.adapter("Main/HardwareBox/BufferSize").set(juce::var(static_cast<int>(c.written)));
        // An accepted size goes both to the device's buffer size and to the remembered setting
        // word; a rejected one leaves both untouched.
        if (c.accepted)
        {
            EXPECT_EQ(device.bufferSize().pending(), c.written);
            EXPECT_EQ(wordAt(&device.settings().pending().payload, rememberedOffset), c.written);
        }
        else
        {
            EXPECT_EQ(device.bufferSize().pending(), pendingBefore);
            EXPECT_EQ(wordAt(&device.settings().pending().payload, rememberedOffset), rememberedBefore);
        }
    }
}

TEST_F(PelloRules, BufferSizeAcceptsOnlyTheListedSizes)
{
    checkBufferSizes(*this, *device, 68);
}

TEST_F(MarskRules, BufferSizeAcceptsOnlyTheListedSizes)
{
    checkBufferSizes(*this, *device, 61);
}

// ---- direct monitoring: 0 instrument only, 1 microphone only, 2 both ----

struct MonitorSwitch
{
    const char* leaf; // "MonitorMicrophone" or "MonitorInstrument"
    bool on;
};

struct MonitorCase
{
    std::uint8_t start;
    std::vector<MonitorSwitch> switches; // within one tick
    std::uint8_t sent;
};

TEST_F(PelloRules, DirectMonitorSwitchesOfOneTickAllTakeEffect)
{
    // Each switch starts from the code the previous one left pending. From 1, turning the
    // microphone off gives 0 and then turning the instrument on keeps 0; had the second switch
    // started from the current 1, it would have sent 2.
    const MonitorCase cases[] = {
        {0, {{"MonitorMicrophone", true}}, 2},
        {2, {{"MonitorMicrophone", false}}, 0},
        {1, {{"MonitorMicrophone", false}}, 0}, // the only monitored input: the other one takes over
        {1, {{"MonitorInstrument", true}}, 2},
        {2, {{"MonitorInstrument", false}}, 1},
        {0, {{"MonitorInstrument", false}}, 1},
        // two switches within one tick: both take effect
        {1, {{"MonitorMicrophone", false}, {"MonitorInstrument", true}}, 0},
        {1, {{"MonitorInstrument", true}, {"MonitorMicrophone", false}}, 0},
        {0, {{"MonitorInstrument", false}, {"MonitorMicrophone", true}}, 1},
        {0, {{"MonitorMicrophone", true}, {"MonitorInstrument", false}}, 1},
        {2, {{"MonitorMicrophone", false}, {"MonitorMicrophone", true}}, 2},
        // no code has neither input: the later switch wins and the other input stays on
        {2, {{"MonitorMicrophone", false}, {"MonitorInstrument", false}}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("from " + std::to_string(c.start) + ", switches: " + std::to_string(c.switches.size()));
        // Values are set on all copies and the tree is pulled before switching, so each case
        // starts from its own code.
        setAllCopies(device->settings(), [&](auto& s) { s.monitor.direct_source = c.start; });
        root->pull();
        for (const auto& s : c.switches)
            findLeaf(*root, std::string("Main/Monitor/") + s.leaf)->getValue() = s.on;
        EXPECT_EQ(device->settings().pending().payload.monitor.direct_source, c.sent);
    }
}

TEST(DirectMonitorCode, SwitchingFromEveryCode)
{
    using varnel::tree::MonitoredInput;
    struct Case
    {
        std::uint8_t code;
        MonitoredInput input;
        bool on;
        std::uint8_t result;
    };
    // Turning an input on gives 2 unless only that input was already monitored (1 stays 1 for the
    // microphone, 0 stays 0 for the instrument). Turning an input off always gives the other
    // input's code. The unknown code 9 gives the same results as 0 for these two switches.
    const Case cases[] = {
        {0, MonitoredInput::microphone, true, 2},  {1, MonitoredInput::microphone, true, 1},
        {2, MonitoredInput::microphone, true, 2},  {0, MonitoredInput::microphone, false, 0},
        {1, MonitoredInput::microphone, false, 0}, {2, MonitoredInput::microphone, false, 0},
        {0, MonitoredInput::instrument, true, 0},  {1, MonitoredInput::instrument, true, 2},
        {2, MonitoredInput::instrument, true, 2},  {0, MonitoredInput::instrument, false, 1},
        {1, MonitoredInput::instrument, false, 1}, {2, MonitoredInput::instrument, false, 1},
        {9, MonitoredInput::microphone, true, 2},  {9, MonitoredInput::instrument, false, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.code) + (c.input == MonitoredInput::microphone ? " mic " : " inst ")
                     + (c.on ? "on" : "off"));
        EXPECT_EQ(varnel::tree::directMonitorCode(c.code, c.input, c.on), c.result);
    }
    EXPECT_TRUE(varnel::tree::isDirectlyMonitored(1, MonitoredInput::microphone));
    EXPECT_FALSE(varnel::tree::isDirectlyMonitored(0, MonitoredInput::microphone));
    EXPECT_TRUE(varnel::tree::isDirectlyMonitored(0, MonitoredInput::instrument));
    EXPECT_FALSE(varnel::tree::isDirectlyMonitored(1, MonitoredInput::instrument));
}

// ---- PELLO flags, styles, bytes and colours ----

TEST_F(PelloRules, PreampStyleViews)
{
    // Style 2 is vivid. Writing false to a type that is not selected leaves the style as it is,
    // and writing true to warm selects code 1, while the instrument's style stays untouched.
    setAllCopies(device->settings(), [](auto& s) { s.mic.preamp_style = 2; });
    EXPECT_FALSE(static_cast<bool>(adapter("Main/Microphone/CleanPreampType").get()));
    EXPECT_TRUE(static_cast<bool>(adapter("Main/Microphone/VividPreampType").get()));
    adapter("Main/Microphone/CleanPreampType").set(false);
    EXPECT_EQ(device->settings().pending().payload.mic.preamp_style, 2);
    adapter("Main/Microphone/WarmPreampType").set(true);
    EXPECT_EQ(device->settings().pending().payload.mic.preamp_style, 1);
    EXPECT_EQ(device->settings().pending().payload.inst.preamp_style,
              device->settings().current().payload.inst.preamp_style);
}

TEST_F(PelloRules, LedBrightnessKeepsTheLowByteLimitedTo100)
{
    // The low byte is kept first and then limited: 300 leaves 44, which is under 100, and 256
    // leaves 0.
    const std::pair<int, int> cases[] = {{40, 40}, {100, 100}, {150, 100}, {255, 100}, {256, 0}, {300, 44}};
    for (const auto& [written, stored] : cases)
    {
        adapter("Main/HardwareBox/LEDBrightness").set(written);
        EXPECT_EQ(device->settings().pending().payload.led.brightness, stored) << written;
    }
}

TEST_F(PelloRules, SwitchesShownAsReals)
{
    // Any non-zero number switches on, negative or NaN included; only exactly zero switches off.
    const std::pair<double, int> cases[] = {
        {0.5, 1}, {0.0, 0}, {1.0, 1}, {-2.0, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& [written, stored] : cases)
    {
        adapter("Main/Monitor/Dim").set(written);
        EXPECT_EQ(device->settings().pending().payload.headphone.dim_enabled, stored) << written;
    }
    setAllCopies(device->settings(), [](auto& s) { s.headphone.mono_switch_enabled = 0x80; });
    // Any non-zero byte, here 0x80, reads back as 1.0.
    EXPECT_EQ(static_cast<double>(adapter("Main/Monitor/Mono").get()), 1.0);
}

TEST_F(PelloRules, ColoursAndFlags)
{
    // The colour integer is split high byte first: 0xFF8000 gives the bytes 0xFF, 0x80 and 0x00 in
    // that order.
    adapter("Main/HardwareBox/Parameter").set(0xFF8000);
    const auto& colour = device->settings().pending().payload.led.color.values;
    EXPECT_EQ(colour[0], 0xFF);
    EXPECT_EQ(colour[1], 0x80);
    EXPECT_EQ(colour[2], 0x00);
    setAllCopies(device->settings(), [](auto& s) {
        s.led.color.values[0] = 0xFF;
        s.led.color.values[1] = 0x80;
        s.led.color.values[2] = 0x00;
        s.mic.mute = 0x80;
    });
    // 16744448 is 0xFF8000, the three bytes joined again.
    EXPECT_EQ(static_cast<int>(adapter("Main/HardwareBox/Parameter").get()), 16744448);
    EXPECT_TRUE(static_cast<bool>(adapter("Main/Microphone/Mute").get())) << "any non-zero byte is on";
    EXPECT_FALSE(adapter("Main/HardwareBox/Parameter").changed());
    // Changing one byte of the current copy alone makes it differ from the previous copy, and the
    // leaf then reports a change.
    device->settings().current().payload.led.color.values[2] = 1;
    EXPECT_TRUE(adapter("Main/HardwareBox/Parameter").changed());
}

// ---- MARSK flags and enumerations ----

TEST_F(MarskRules, FlagsAndEnumerationBytes)
{
    setAllCopies(device->settings(), [](auto& s) {
        s.dsp.in_compressor[0] = static_cast<std::int8_t>(0x80);
        s.dsp.in_compressor[1] = 2;
        s.gen.phantom_power[0] = static_cast<std::int8_t>(0xFF);
    });
    setAllCopies(device->dsp(), [](auto& d) { d.eqtweak[0].eq[0].enable = 0xFF; });
    setAllCopies(device->mixer(), [](auto& m) {
        m.mixer_mapping[0] = -1;
        m.faders_unlinked[1] = 0;
    });
    // The compressor and phantom bytes are signed: 0x80 and 0xFF read as off and 2 reads as on,
    // whereas the EQ enable byte 0xFF reads as on.
    EXPECT_FALSE(static_cast<bool>(adapter("Main/Input1/Compressor/Active").get()));
    EXPECT_TRUE(static_cast<bool>(adapter("Main/Input2/Compressor/Active").get()));
    EXPECT_FALSE(static_cast<bool>(adapter("Main/Input1/PhantomPower").get()));
    EXPECT_TRUE(static_cast<bool>(adapter("Main/Input1/Equalizer/Channel1/Enabled").get()));
    // The mapping byte -1 comes back as -1, not 255.
    EXPECT_EQ(static_cast<int>(adapter("Main/Speakers/Source").get()), -1);
    // faders_unlinked is inverted: 0 reads as linked, and unlinking writes 1.
    EXPECT_TRUE(static_cast<bool>(adapter("Main/Input2/MixABLinked").get()));

    // Only the low byte of 257 is stored, so the type becomes 1.
    adapter("Main/Input1/Equalizer/Channel3/Type").set(257);
    EXPECT_EQ(device->dsp().pending().payload.eqtweak[0].eq[2].type, 1);
    adapter("Main/Input2/MixABLinked").set(false);
    EXPECT_EQ(device->mixer().pending().payload.faders_unlinked[1], 1);
}

TEST_F(MarskRules, MixVolumeScaleAndRange)
{
    struct Case
    {
        std::int16_t target;
        std::int16_t threshold;
        double shown;
    };
    // The shown volume is (target - threshold) / 512, limited to 0..10. For example, 0 - (-5120) =
    // 5120 gives 10, while -8000 would give 15.6 and shows 10. A threshold of 512 would give -1
    // and shows 0, and -256 - (-1536) = 1280 gives 2.5.
    const Case cases[] = {{0, -5120, 10.0}, {0, -8000, 10.0}, {0, 512, 0.0}, {0, -2560, 5.0}, {-256, -1536, 2.5}};
    for (const auto& c : cases)
    {
        setAllCopies(device->dsp(), [&](auto& d) {
            d.mixA_mtweak.targetdb = c.target;
            d.mixA_mtweak.thrdb = c.threshold;
        });
        EXPECT_EQ(static_cast<double>(adapter("Main/MixerA/Volume").get()), c.shown);
    }

    setAllCopies(device->dsp(), [](auto& d) {
        d.mixA_mtweak.targetdb = 0;
        d.mixA_mtweak.thrdb = 0;
    });
    setAllCopies(device->settings(), [](auto& s) { s.dsp.mixA_maximizer = 0; });
    // Writing 5 sets the threshold to 0 - 5 times 512 = -2560 and switches the maximizer on;
    // writing 0 puts the threshold back to 0 and the maximizer off.
    adapter("Main/MixerA/Volume").set(5.0);
    // The payload is packed: the checks take copies, a reference to a misaligned field is undefined.
    EXPECT_EQ(std::int16_t{device->dsp().pending().payload.mixA_mtweak.thrdb}, -2560);
    EXPECT_EQ(device->settings().pending().payload.dsp.mixA_maximizer, 1);
    adapter("Main/MixerA/Volume").set(0.0);
    EXPECT_EQ(std::int16_t{device->dsp().pending().payload.mixA_mtweak.thrdb}, 0);
    EXPECT_EQ(device->settings().pending().payload.dsp.mixA_maximizer, 0);
    // Values outside 0..10 are ignored rather than limited: 10.5 limited to 10 would have written
    // -5120.
    for (double outside : {10.5, -1.0})
    {
        adapter("Main/MixerA/Volume").set(outside);
        EXPECT_EQ(std::int16_t{device->dsp().pending().payload.mixA_mtweak.thrdb}, 0);
        EXPECT_EQ(device->settings().pending().payload.dsp.mixA_maximizer, 0);
    }
    // Mix B's threshold keeps its current value.
    EXPECT_EQ(std::int16_t{device->dsp().pending().payload.mixB_mtweak.thrdb},
              std::int16_t{device->dsp().current().payload.mixB_mtweak.thrdb});
}

TEST_F(MarskRules, AutoMakeupSwitchWritesTheComputedMakeupOnlyWhenTurnedOn)
{
    setAllCopies(device->dsp(), [](auto& d) {
        d.ctweak[1].ratio = 1024;  // 4.0
        d.ctweak[1].thrdb = -7680; // -30 dB
        d.ctweak[1].makeupdb = 77;
    });
    // Turning the switch off leaves the makeup word alone.
    adapter("Main/Input2/Compressor/AutoMakeup").set(false);
    EXPECT_EQ(device->dsp().pending().payload.ctweak[1].makeupdb, 77);
    // Turning it on writes the gain computed from ratio 4.0 and threshold -30 dB, and only into
    // Input2's word.
    adapter("Main/Input2/Compressor/AutoMakeup").set(true);
    EXPECT_EQ(device->dsp().pending().payload.ctweak[1].makeupdb, VRN::Marsk::computeAutoMakeupGain(4.0, -30.0));
    EXPECT_EQ(device->dsp().pending().payload.ctweak[0].makeupdb, device->dsp().current().payload.ctweak[0].makeupdb);
    EXPECT_TRUE(static_cast<bool>(adapter("Main/Input2/Compressor/AutoMakeup").get()));
    EXPECT_FALSE(static_cast<bool>(adapter("Main/Input1/Compressor/AutoMakeup").get()));
}

TEST_F(MarskRules, EveryAdapterSeesTheCurrentCopyOnly)
{
    // Pending edits are neither shown nor reported as changes before the synchronisation
    // takes them as current.
    setAllCopies(device->settings(), [](auto& s) { s.gen.in_volumes[0] = -256; });
    // -256 steps is -1 dB. The write of -7 dB sits only in pending, so reading still shows -1.
    adapter("Main/Input1/Volume").set(-7.0);
    EXPECT_EQ(static_cast<double>(adapter("Main/Input1/Volume").get()), -1.0);
    EXPECT_FALSE(adapter("Main/Input1/Volume").changed());
}

} // namespace
} // namespace varnel::testing
