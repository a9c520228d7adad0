// Write -> synchronise -> pull through the stand-in driver, one case per binding kind: what a
// leaf's value sends to the hardware and what it reads back; and hardware changes reaching the
// read-only leaves.

#include "TreeTestSupport.h"

namespace varnel::testing
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

// Addresses of the messages: (API version << 8) | id.
namespace pello_address
{
// Version 1 sits in the high byte and the message id in the low byte, so 0x104 is message 4 of
// version 1.
constexpr std::uint16_t settings = 0x100, status = 0x102, triggers = 0x104;
}
namespace marsk_address
{
constexpr std::uint16_t settings = 0x100, status = 0x101, mixer = 0x102, dspCommand = 0x10C, dsp = 0x10D,
                        levels = 0x111;
}

// Gives the 16-bit little-endian form of a value, low byte first. Negatives go in two's
// complement, so word(-256) is {0x00, 0xFF}.
Bytes word(int value)
{
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

// A value written into a leaf and what the hardware and the leaf hold after the next tick.
struct WriteCase
{
    std::string path;
    juce::var written;
    // address and offset locate the bytes that must equal onHardware after the tick. readBack is
    // what the leaf shows once its value has been limited or converted.
    std::uint16_t address;
    int offset;
    Bytes onHardware;
    juce::var readBack;
};

// Lets gtest print a failing case as its path and written value.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.path << " := " << c.written.toString();
}

// A change on the hardware and what the leaf shows after the next tick.
struct HardwareCase
{
    std::string path;
    // bytes go into the hardware memory at offset of address before the tick, and shown is the
    // leaf value expected after it.
    std::uint16_t address;
    int offset;
    Bytes bytes;
    juce::var shown;
};

void PrintTo(const HardwareCase& c, std::ostream* os)
{
    *os << c.path;
}

class TreeRoundTrip : public StandinTreeTest
{
protected:
    // On a Marsk the levels are read before sync, so the pull in the same tick already sees them.
    // After sync the written values are on the hardware, as the write cases check, and pull then
    // brings the device values into the leaves.
    template <typename Device>
    void tick(Device& device, varnel::tree::ParameterTree& tree)
    {
        if constexpr (std::is_same_v<Device, VRN::Marsk::MarskDevice>)
            device.readLevels();
        device.sync(true);
        tree.pull();
    }

    Bytes hardware(int busId, std::uint16_t address, int offset, std::size_t size)
    {
        const auto memory = bus.memory(busId, address);
        // Memory too short for the range gives an empty vector, which makes the comparing EXPECT
        // fail instead of reading past the end.
        if (memory.size() < offset + size)
            return {};
        return Bytes(memory.begin() + offset, memory.begin() + offset + static_cast<long>(size));
    }

    // The payloads written to one message address, in order.
    std::vector<Bytes> writesTo(std::uint16_t address)
    {
        std::vector<Bytes> result;
        // A call matches when it is an AudioControlRequestSet whose args 3 and 4 form the address,
        // high byte first. For 0x10C those args are 0x01 and 0x0C.
        for (const auto& call : bus.callLog())
            if (call.function == varnel::standin::Function::AudioControlRequestSet
                && ((call.args.at(3) << 8) | call.args.at(4)) == address)
                result.push_back(call.data);
        return result;
    }

    // Finds the leaf by path and writes it, then ticks once and compares the hardware bytes and
    // the leaf's value. A wrong encoding and a wrong read back therefore fail as separate checks.
    template <typename Device>
    void checkWrite(Device& device, varnel::tree::ParameterTree& tree, int busId, const WriteCase& c)
    {
        auto* leaf = findLeaf(*tree.root, c.path);
        ASSERT_NE(leaf, nullptr);
        leaf->getValue() = c.written;
        tick(device, tree);
        EXPECT_EQ(hardware(busId, c.address, c.offset, c.onHardware.size()), c.onHardware);
        EXPECT_EQ(leaf->getValue().getValue(), c.readBack) << leaf->getValue().getValue().toString();
    }

    template <typename Device>
    void checkHardware(Device& device, varnel::tree::ParameterTree& tree, int busId, const HardwareCase& c)
    {
        auto* leaf = findLeaf(*tree.root, c.path);
        ASSERT_NE(leaf, nullptr);
        // A false return from changeOnHardware stops the case before the tick runs.
        ASSERT_TRUE(bus.changeOnHardware(busId, c.address, static_cast<std::size_t>(c.offset), c.bytes));
        tick(device, tree);
        EXPECT_EQ(leaf->getValue().getValue(), c.shown) << leaf->getValue().getValue().toString();
    }
};

// ---- MARSK ----

class MarskWrite : public TreeRoundTrip, public ::testing::WithParamInterface<WriteCase>
{
};

// Each case opens its own device and tree, so no write carries over from one case into the next.
TEST_P(MarskWrite, ReachesTheHardwareAndReadsBack)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    checkWrite(*device, tree, busId, GetParam());
}

using namespace marsk_address;

// Decibel words hold dB times 256: -12.5 dB is -3200 and -6 dB is -1536. The magnitude word stores
// 12 dB for -12 and reads back 12, and only the Out12 ducker stores its 12 dB as -3072. Count
// words are limited, so 70000 becomes 65535 and -5 becomes 0. The ratio byte keeps only the low
// byte of 300, which is 44. Source -1 goes out as 0xFF and reads back as -1. Cases are named by
// their index.
INSTANTIATE_TEST_SUITE_P(EveryWritableKind, MarskWrite,
                         ::testing::Values(
                             // flag
                             WriteCase{"Main/Input2/PhantomPower", true, settings, 37, {1}, true},
                             // unsigned flag
                             WriteCase{"Main/Input1/Equalizer/Channel2/Enabled", true, dsp, 8, {1}, true},
                             // inverted flag
                             WriteCase{"Main/Out34/MixABLinked", false, mixer, 62, {1}, false},
                             // decibel word
                             WriteCase{"Main/Input2/FaderMixB", -12.5, mixer, 16, word(-3200), -12.5},
                             WriteCase{"Main/Headphone2/Volume", -6.0, settings, 6, word(-1536), -6.0},
                             WriteCase{"Main/Loopback2/Volume", -3.0, settings, 64, word(-768), -3.0},
                             // magnitude decibel word
                             WriteCase{"Main/Input1/Expander/Reduction", -12.0, dsp, 74, word(3072), 12.0},
                             // negated decibel word (the Out12 ducker only) and its plain neighbour
                             WriteCase{"Main/Out12/Ducker/GainReduction", 12.0, dsp, 203, word(-3072), 12.0},
                             WriteCase{"Main/Out34/Ducker/GainReduction", 12.0, dsp, 212, word(3072), 12.0},
                             // count word: limited to the 16-bit range, never wrapped
                             WriteCase{"Main/Input2/Equalizer/Channel4/Frequency", 70000, dsp, 60, word(65535), 65535},
                             WriteCase{"Main/Input1/Equalizer/Channel1/Frequency", -5, dsp, 2, word(0), 0},
                             WriteCase{"Main/AuxIn/Ducker/Attack", 250, dsp, 187, word(250), 250},
                             // byte value and enumerations
                             WriteCase{"Main/Input1/Expander/Ratio", 300, dsp, 68, {44}, 44},
                             WriteCase{"Main/Speakers/Source", 10, mixer, 31, {10}, 10},
                             WriteCase{"Main/HardwareBox/Input12Source", -1, mixer, 67, {0xFF}, -1},
                             WriteCase{"Main/HardwareBox/MasterSliderMap", 3, settings, 38, {3}, 3},
                             WriteCase{"Main/Out78/Ducker/DuckerButtons", 0x3D, dsp, 227, {0x3D}, 0x3D},
                             // device triples
                             WriteCase{"Main/HardwareBox/BufferSize", 256, settings, 61, word(256), 256}),
                         [](const auto& info) { return std::to_string(info.index); });

class MarskHardware : public TreeRoundTrip, public ::testing::WithParamInterface<HardwareCase>
{
};

TEST_P(MarskHardware, ReachesTheLeaf)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    checkHardware(*device, tree, busId, GetParam());
}

// Meter levels are counts over 256, held to -60 to 0 dB, so -20000 reads -60, 256 (1 dB) reads 0
// and -2560 reads -10. A raw level is not held, so the same -20000 reads -20000/256 = -78.125.
// Connected reads true for 0x7F and false for 0x80. The compressor's Active reads false for 0x80
// and true for 2.
INSTANTIATE_TEST_SUITE_P(EveryReadOnlyKind, MarskHardware,
                         ::testing::Values(
                             // meter level: limited to -60 ... 0 dB
                             HardwareCase{"Main/Input2/Level", levels, 90, word(-20000), -60.0},
                             HardwareCase{"Main/Input1/Level", levels, 88, word(256), 0.0},
                             HardwareCase{"Main/MixerA/Gain", levels, 74, word(-2560), -10.0},
                             HardwareCase{"Main/Out78/Ducker/RightLevel", levels, 126, word(-128), -0.5},
                             // raw level: not limited
                             HardwareCase{"Main/Input1/Compressor/InLevel", levels, 40, word(-20000), -78.125},
                             HardwareCase{"Main/MobileIn/Ducker/Gain", levels, 54, word(512), 2.0},
                             // status byte as an enumeration, as a flag
                             HardwareCase{"Main/Input2/CalibrationStatus", status, 14, {241}, 241},
                             HardwareCase{"Main/HardwareBox/MobileStatus", status, 6, {0xFF}, 255},
                             HardwareCase{"Main/AuxIn/Connected", status, 0, {0x7F}, true},
                             HardwareCase{"Main/AuxIn/Connected", status, 0, {0x80}, false},
                             // a value the hardware changed in a writable block
                             HardwareCase{"Main/Input1/Compressor/Active", settings, 45, {0x80}, false},
                             HardwareCase{"Main/Input1/Compressor/Active", settings, 45, {2}, true}),
                         [](const auto& info) { return std::to_string(info.index); });

// Mixer B's volume is set relative to a target read from dsp offset 172. At 2.5 the word at offset
// 170 is the target less 1280 counts, which is 5 dB at 256 per dB, settings byte 59 holds 1 and
// Enabled reads on. At 0 the word equals the target and Enabled reads off.
TEST_F(TreeRoundTrip, MarskMixVolumeSetsTheMaximizer)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    const Bytes target = hardware(busId, dsp, 172, 2);
    ASSERT_EQ(target.size(), 2u);
    // The two bytes are little-endian and signed, so the cast through int16_t keeps a negative
    // target negative.
    const int targetCount = static_cast<std::int16_t>(target[0] | (target[1] << 8));

    auto* volume = findLeaf(*tree.root, "Main/MixerB/Volume");
    auto* enabled = findLeaf(*tree.root, "Main/MixerB/Enabled");
    volume->getValue() = 2.5; // 5 dB under the target
    tick(*device, tree);
    EXPECT_EQ(hardware(busId, dsp, 170, 2), word(targetCount - 1280));
    EXPECT_EQ(hardware(busId, settings, 59, 1), Bytes{1});
    EXPECT_EQ(static_cast<double>(volume->getValue().getValue()), 2.5);
    EXPECT_TRUE(static_cast<bool>(enabled->getValue().getValue()));

    volume->getValue() = 0.0;
    tick(*device, tree);
    EXPECT_EQ(hardware(busId, dsp, 170, 2), word(targetCount));
    EXPECT_FALSE(static_cast<bool>(enabled->getValue().getValue()));
}

TEST_F(TreeRoundTrip, MarskSampleRateReachesTheDriver)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    auto* rate = findLeaf(*tree.root, "Main/HardwareBox/SampleRate");
    ASSERT_NE(rate, nullptr);
    rate->getValue() = 44100;
    tick(*device, tree);
    EXPECT_EQ(bus.device(busId)->sampleRate, 44100u);
    EXPECT_EQ(static_cast<int>(rate->getValue().getValue()), 44100);
}

TEST_F(TreeRoundTrip, MarskBufferSizeReachesTheDriver)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    auto* size = findLeaf(*tree.root, "Main/HardwareBox/BufferSize");
    ASSERT_NE(size, nullptr);
    size->getValue() = 128;
    tick(*device, tree);
    // Unlike the sample rate, the buffer size is checked on the bus's ASIO buffer size and not on
    // the device at busId.
    EXPECT_EQ(bus.asioBufferSize(), 128u);
    EXPECT_EQ(static_cast<int>(size->getValue().getValue()), 128);
}

TEST_F(TreeRoundTrip, MarskClippingShowsForOneTickAfterTheCounterMoves)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    auto* clip2 = findLeaf(*tree.root, "Main/Input2/Clipping");
    auto* clip1 = findLeaf(*tree.root, "Main/Input1/Clipping");
    tick(*device, tree);
    ASSERT_FALSE(static_cast<bool>(clip2->getValue().getValue()));

    const Bytes counter{7, 0, 0, 0};
    // The four bytes at levels offset 136 hold the clip counter, and moving it to 7 flags Input2
    // but not Input1.
    ASSERT_TRUE(bus.changeOnHardware(busId, levels, 136, counter));
    tick(*device, tree);
    EXPECT_TRUE(static_cast<bool>(clip2->getValue().getValue()));
    EXPECT_FALSE(static_cast<bool>(clip1->getValue().getValue()));
    // With no further movement, the next tick clears the flag again.
    tick(*device, tree);
    EXPECT_FALSE(static_cast<bool>(clip2->getValue().getValue()));
}

TEST_F(TreeRoundTrip, MarskCalibrationCommandsOfOneTickGoOutOnce)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    // Clearing the log first means only this test's tick is counted.
    bus.clearCallLog();
    findLeaf(*tree.root, "Main/Input2/StartGainCalibration")->getValue() = true;
    findLeaf(*tree.root, "Main/Input2/StartNoiseLevelCalibration")->getValue() = true;
    findLeaf(*tree.root, "Main/Input1/StartGainCalibration")->getValue() = true;
    tick(*device, tree);
    const auto sent = writesTo(dspCommand);
    // Three command leaves set before one tick still produce a single write to the command
    // address.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at(0), 1);
    EXPECT_EQ(sent[0].at(1), 2); // the later command of input 2 replaced the first
    bus.clearCallLog();
    // A tick with no new command sends nothing, so a command is not repeated.
    tick(*device, tree);
    EXPECT_TRUE(writesTo(dspCommand).empty());
}

TEST_F(TreeRoundTrip, MarskDuckerSwitchIsOneByteUnderTwoLeaves)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    findLeaf(*tree.root, "Main/Out34/DuckerActive")->getValue() = true;
    // The settings block's pending ducker entry 3 is set at once on assignment, before any tick.
    // After the tick, settings byte 54 on the hardware holds 1, and the second leaf,
    // Ducker/Active, reads the same byte as true.
    EXPECT_EQ(device->settings().pending().payload.dsp.ducker[3], 1);
    tick(*device, tree);
    EXPECT_EQ(hardware(busId, settings, 54, 1), Bytes{1});
    EXPECT_TRUE(static_cast<bool>(findLeaf(*tree.root, "Main/Out34/Ducker/Active")->getValue().getValue()));
}

TEST_F(TreeRoundTrip, MarskAutoMakeupFollowsTheCompressorWhileOn)
{
    int busId = 0;
    auto device = openMarsk(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildMarskTree(device.get()));
    // Ratio 4 and threshold -20 dB reach the device first, so auto makeup has its inputs when it
    // is switched on.
    findLeaf(*tree.root, "Main/Input1/Compressor/Ratio")->getValue() = 4.0;
    findLeaf(*tree.root, "Main/Input1/Compressor/Threshold")->getValue() = -20.0;
    tick(*device, tree);

    auto* autoMakeup = findLeaf(*tree.root, "Main/Input1/Compressor/AutoMakeup");
    auto* makeup = findLeaf(*tree.root, "Main/Input1/Compressor/Makeup");
    autoMakeup->getValue() = true;
    // Switching auto makeup on puts computeAutoMakeupGain(4, -20) into the pending makeup at once,
    // and after the tick the leaf reads 9 dB.
    EXPECT_EQ(device->dsp().pending().payload.ctweak[0].makeupdb, VRN::Marsk::computeAutoMakeupGain(4.0, -20.0));
    tick(*device, tree);
    EXPECT_EQ(static_cast<double>(makeup->getValue().getValue()), 9.0);

    // While on, a new threshold brings a new makeup with the same cycle.
    findLeaf(*tree.root, "Main/Input1/Compressor/Threshold")->getValue() = -30.0;
    tick(*device, tree);
    EXPECT_EQ(static_cast<double>(makeup->getValue().getValue()), 16.5);
    // 16.5 dB is 4224 counts at 256 per dB, at dsp offset 132.
    EXPECT_EQ(hardware(busId, dsp, 132, 2), word(4224));

    // Off: the makeup stays where it is.
    autoMakeup->getValue() = false;
    findLeaf(*tree.root, "Main/Input1/Compressor/Threshold")->getValue() = -40.0;
    tick(*device, tree);
    EXPECT_EQ(static_cast<double>(makeup->getValue().getValue()), 16.5);
    EXPECT_FALSE(static_cast<bool>(autoMakeup->getValue().getValue()));
}

// ---- PELLO ----

class PelloWrite : public TreeRoundTrip, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(PelloWrite, ReachesTheHardwareAndReadsBack)
{
    int busId = 0;
    auto device = openPello(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildPelloTree(device.get()));
    checkWrite(*device, tree, busId, GetParam());
}

namespace pa = pello_address;

// Q8.8 words hold dB times 256, rounded down: 10.3 dB is 2636.8 counts, stored as 2636 and read
// back as 2636/256 = 10.296875. The microphone stops at 85 dB (21760), the instrument at 0 from
// below and the headphone at 0 from above. Balance is negated, so 2 goes out as -512. Dim given
// 0.5 stores 1 and reads 1.0. Brightness 150 is held to 100. Colours go out as three bytes, high
// first, keeping only the low 24 bits, so 0x1234567 ends as 0x234567.
INSTANTIATE_TEST_SUITE_P(
    EveryWritableKind, PelloWrite,
    ::testing::Values(
        // Q8.8 with limits
        WriteCase{"Main/Microphone/Volume", 10.3, pa::settings, 0, word(2636), 10.296875},
        WriteCase{"Main/Microphone/Volume", 85.1, pa::settings, 0, word(21760), 85.0},
        WriteCase{"Main/Instrument/Volume", -3.0, pa::settings, 10, word(0), 0.0},
        WriteCase{"Main/Speaker/Volume", -12.25, pa::settings, 20, word(-3136), -12.25},
        WriteCase{"Main/Headphone/Volume", 0.5, pa::settings, 27, word(0), 0.0},
        // negated, no limit
        WriteCase{"Main/Monitor/Balance", 2.0, pa::settings, 35, word(-512), 2.0},
        // flag, switch as real
        WriteCase{"Main/Microphone/PhantomPower", true, pa::settings, 5, {1}, true},
        WriteCase{"Main/Monitor/Dim", 0.5, pa::settings, 32, {1}, 1.0},
        // preamp style views
        WriteCase{"Main/Instrument/VividPreampType", true, pa::settings, 15, {2}, true},
        // byte values and enumerations
        WriteCase{"Main/HardwareBox/LEDBrightness", 150, pa::settings, 37, {100}, 100},
        WriteCase{"Main/HardwareBox/CustomButton", 9, pa::settings, 53, {9}, 9},
        WriteCase{"Main/HardwareBox/MixToSpeakers", 255, pa::settings, 23, {255}, 255},
        // colour
        WriteCase{"Main/HardwareBox/Icons", 0xFF8000, pa::settings, 38, {0xFF, 0x80, 0x00}, 0xFF8000},
        WriteCase{"Main/HardwareBox/GainReduction", 0x1234567, pa::settings, 50, {0x23, 0x45, 0x67}, 0x234567},
        // direct monitoring
        WriteCase{"Main/Monitor/MonitorInstrument", false, pa::settings, 34, {1}, false},
        // buffer size, remembered in the settings
        WriteCase{"Main/HardwareBox/BufferSize", 256, pa::settings, 68, word(256), 256}),
    [](const auto& info) { return std::to_string(info.index); });

class PelloHardware : public TreeRoundTrip, public ::testing::WithParamInterface<HardwareCase>
{
};

TEST_P(PelloHardware, ReachesTheLeaf)
{
    int busId = 0;
    auto device = openPello(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildPelloTree(device.get()));
    checkHardware(*device, tree, busId, GetParam());
}

// Levels are held to -60 to 0 dB, so 100 counts shows 0 and -1280 shows -5. Metering bytes 1, 2, 3
// read high byte first as 0x010203. For the microphone the setup result byte 0x00 shows 1 and 0x20
// shows 2, and for the instrument 0x60 shows 0.
INSTANTIATE_TEST_SUITE_P(
    EveryReadOnlyKind, PelloHardware,
    ::testing::Values(HardwareCase{"Main/Microphone/Level", pa::status, 0, word(-20000), -60.0},
                      HardwareCase{"Main/Headphone/RightLevel", pa::status, 28, word(100), 0.0},
                      HardwareCase{"Main/Loopback/LeftLevel", pa::status, 18, word(-1280), -5.0},
                      HardwareCase{"Main/Microphone/AutoSetupProgress", pa::status, 36, {57}, 57.0},
                      HardwareCase{"Main/Instrument/AutoSetupResult", pa::status, 35, {0x60}, 0},
                      HardwareCase{"Main/Microphone/AutoSetupResult", pa::status, 35, {0x20}, 2},
                      HardwareCase{"Main/Microphone/AutoSetupResult", pa::status, 35, {0x00}, 1},
                      HardwareCase{"Main/Monitor/Mono", pa::settings, 33, {7}, 1.0},
                      HardwareCase{"Main/HardwareBox/Metering", pa::settings, 47, {1, 2, 3}, 0x010203}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(TreeRoundTrip, PelloClippingShowsForOneTickAfterTheCounterMoves)
{
    int busId = 0;
    auto device = openPello(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildPelloTree(device.get()));
    auto* clip = findLeaf(*tree.root, "Main/Instrument/Clipping");
    tick(*device, tree);
    ASSERT_FALSE(static_cast<bool>(clip->getValue().getValue()));
    // The Pello clip counter is the word at status offset 48, and moving it to 3 flags the
    // instrument only.
    ASSERT_TRUE(bus.changeOnHardware(busId, pa::status, 48, word(3)));
    tick(*device, tree);
    EXPECT_TRUE(static_cast<bool>(clip->getValue().getValue()));
    EXPECT_FALSE(static_cast<bool>(findLeaf(*tree.root, "Main/Microphone/Clipping")->getValue().getValue()));
    tick(*device, tree);
    EXPECT_FALSE(static_cast<bool>(clip->getValue().getValue()));
}

TEST_F(TreeRoundTrip, PelloCommandsOfOneTickSendTheLastWordOnce)
{
    int busId = 0;
    auto device = openPello(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildPelloTree(device.get()));
    bus.clearCallLog();
    // FactoryReset and AutoGain set before one tick leave a single trigger write whose first two
    // bytes hold AutoGainMicrophone, so only the later command goes out.
    findLeaf(*tree.root, "Main/HardwareBox/FactoryReset")->getValue() = true;
    findLeaf(*tree.root, "Main/Microphone/AutoGain")->getValue() = true;
    tick(*device, tree);
    const auto sent = writesTo(pa::triggers);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 2),
              word(static_cast<int>(VRN::Pello::APIv1::Command::AutoGainMicrophone)));
    bus.clearCallLog();
    // With no new command set, the next tick writes nothing to the trigger address.
    tick(*device, tree);
    EXPECT_TRUE(writesTo(pa::triggers).empty());
}

TEST_F(TreeRoundTrip, PelloSampleRateReachesTheDriver)
{
    int busId = 0;
    auto device = openPello(&busId);
    varnel::tree::ParameterTree tree;
    tree.setRoot(varnel::tree::buildPelloTree(device.get()));
    auto* rate = findLeaf(*tree.root, "Main/HardwareBox/SampleRate");
    rate->getValue() = 96000;
    tick(*device, tree);
    EXPECT_EQ(bus.device(busId)->sampleRate, 96000u);
    EXPECT_EQ(static_cast<int>(rate->getValue().getValue()), 96000);
}

} // namespace
} // namespace varnel::testing
