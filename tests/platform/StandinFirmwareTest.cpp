/*
 * Tests the emulated PELLO, MARSK and MARSK mobile through StandinTest handles. It covers which
 * requests each model and firmware accepts, and the contents of the settings, status, version,
 * levels and DSP messages. It also covers device properties, configuration descriptors, scripted
 * measurements and calibrations, mode switches that re-enumerate, and sample rate and ASIO buffer
 * settings. Time-based tests replace the bus clock with a local counter so time advances only when
 * the test moves it. Multi-case loops reset the bus per case so devices and scripts do not carry
 * over.
 */
#if !defined(_WIN32)
// The emulated devices answer driver requests as the firmware of the PELLO and the MARSK does.

#include "StandinDriver.h"

using namespace varnel::testing;
using varnel::standin::CalibrationBehaviour;
using varnel::standin::DescriptorVariant;
using varnel::standin::DeviceSpec;
using varnel::standin::FirmwareVersion;
using varnel::standin::Model;

namespace
{

// One request per row: the model and firmware to plug, read or write, the request code, entity and
// 16-bit address, the buffer size, and the expected status.
struct RequestCase
{
    const char* name;
    Model model;
    FirmwareVersion firmware;
    bool write;
    std::uint8_t request;
    std::uint8_t entity;
    std::uint16_t address;
    std::uint32_t size;
    tusb::Status status;
};

// Lets googletest print a row by its name in failure messages instead of as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr tusb::Status ok = tusb::kStatusOk;
constexpr tusb::Status stall = tusb::kStatusRequestStalled;

// The rows fix which addresses are read-only, write-only or absent per model, and that a wrong
// size or entity stalls. They also fix a switch of request codes on the PELLO. Firmware 1.0.6 uses
// 0x03 and 1.10.9 refuses 0x85. From 1.11.0 reads use 0x85, writes use 0x05, and 0x03 stalls.
const RequestCase kRequests[] = {
    {"pello api message", Model::pello, {1, 0, 6}, false, 0x03, 0x33, 0x000A, 64, ok},
    {"pello settings read", Model::pello, {1, 0, 6}, false, 0x03, 0x33, 0x0100, 128, ok},
    {"pello settings write", Model::pello, {1, 0, 6}, true, 0x03, 0x33, 0x0100, 128, ok},
    {"pello status read", Model::pello, {1, 0, 6}, false, 0x03, 0x33, 0x0102, 64, ok},
    {"pello status is read-only", Model::pello, {1, 0, 6}, true, 0x03, 0x33, 0x0102, 64, stall},
    {"pello version read", Model::pello, {1, 0, 6}, false, 0x03, 0x33, 0x0103, 64, ok},
    {"pello triggers write", Model::pello, {1, 0, 6}, true, 0x03, 0x33, 0x0104, 64, ok},
    {"pello triggers are write-only", Model::pello, {1, 0, 6}, false, 0x03, 0x33, 0x0104, 64, stall},
    {"pello has no mixer id 1", Model::pello, {1, 0, 6}, false, 0x03, 0x33, 0x0101, 64, stall},
    {"pello wrong size", Model::pello, {1, 0, 6}, false, 0x03, 0x33, 0x0100, 64, stall},
    {"pello wrong entity", Model::pello, {1, 0, 6}, false, 0x03, 0x34, 0x0100, 128, stall},
    {"pello 1.10.9 refuses UAC1 codes", Model::pello, {1, 10, 9}, false, 0x85, 0x33, 0x0100, 128, stall},
    {"pello 1.11.0 reads with 0x85", Model::pello, {1, 11, 0}, false, 0x85, 0x33, 0x0100, 128, ok},
    {"pello 1.11.0 writes with 0x05", Model::pello, {1, 11, 0}, true, 0x05, 0x33, 0x0100, 128, ok},
    {"pello 1.11.0 refuses 0x03", Model::pello, {1, 11, 0}, false, 0x03, 0x33, 0x000A, 64, stall},
    {"marsk settings", Model::marsk, {2, 2, 4}, false, 0x03, 0x33, 0x0100, 128, ok},
    {"marsk status", Model::marsk, {2, 2, 4}, false, 0x03, 0x33, 0x0101, 64, ok},
    {"marsk mixer write", Model::marsk, {2, 2, 4}, true, 0x03, 0x33, 0x0102, 128, ok},
    {"marsk version", Model::marsk, {2, 2, 4}, false, 0x03, 0x33, 0x010A, 128, ok},
    {"marsk dsp event write", Model::marsk, {2, 2, 4}, true, 0x03, 0x33, 0x010C, 64, ok},
    {"marsk dsp event is write-only", Model::marsk, {2, 2, 4}, false, 0x03, 0x33, 0x010C, 64, stall},
    {"marsk dsp write", Model::marsk, {2, 2, 4}, true, 0x03, 0x33, 0x010D, 256, ok},
    {"marsk levels", Model::marsk, {2, 2, 4}, false, 0x03, 0x33, 0x0111, 192, ok},
    {"marsk levels are read-only", Model::marsk, {2, 2, 4}, true, 0x03, 0x33, 0x0111, 192, stall},
    {"marsk refuses UAC1 codes", Model::marsk, {2, 2, 4}, false, 0x85, 0x33, 0x0100, 128, stall},
    {"marsk api message", Model::marsk, {2, 2, 4}, false, 0x03, 0x33, 0x000A, 64, ok},
    {"mobile has only the api message", Model::marskMobile, {1, 0, 0}, false, 0x03, 0x33, 0x0100, 128, stall},
};

class RequestTable : public StandinTest, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(RequestTable, AnswersLikeTheFirmware)
{
    const auto& c = GetParam();
    DeviceSpec spec;
    spec.model = c.model;
    spec.firmware = c.firmware;
    const auto h = plugAndOpen(spec);
    std::vector<std::uint8_t> bytes(c.size, 0);
    std::uint32_t transferred = 99;
    // The address is split into high and low bytes as in StandinTest::get.
    const auto status =
        c.write ? driver.AudioControlRequestSet(h, c.entity, c.request, static_cast<std::uint8_t>(c.address >> 8),
                                                static_cast<std::uint8_t>(c.address), bytes.data(), c.size,
                                                &transferred, 500)
                : driver.AudioControlRequestGet(h, c.entity, c.request, static_cast<std::uint8_t>(c.address >> 8),
                                                static_cast<std::uint8_t>(c.address), bytes.data(), c.size,
                                                &transferred, 500);
    EXPECT_EQ(status, c.status);
    // transferred starts at 99, so this also proves a stalled request sets it to 0 rather than
    // leaving it alone.
    EXPECT_EQ(transferred, c.status == ok ? c.size : 0u);
}

// Test names may hold only letters, digits and underscores, so every other character becomes _,
// turning "pello wrong size" into pello_wrong_size.
INSTANTIATE_TEST_SUITE_P(Standin, RequestTable, ::testing::ValuesIn(kRequests), [](const auto& info) {
    std::string name = info.param.name;
    for (auto& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

using StandinFirmware = StandinTest;

// Each block is filled with i*7 plus the address, truncated to a byte, so a shifted or partial
// echo would not match the block read back.
TEST_F(StandinFirmware, SettingsEchoWholeBlocksAndKeepUntouchedBytes)
{
    const auto h = plugAndOpen({.model = Model::marsk});
    for (const auto& [address, size] :
         {std::pair<std::uint16_t, std::uint32_t>{0x0100, 128}, {0x0102, 128}, {0x010D, 256}})
    {
        std::vector<std::uint8_t> block(size);
        for (std::size_t i = 0; i < size; ++i)
            block[i] = static_cast<std::uint8_t>(i * 7 + address);
        ASSERT_EQ(set(h, address, block).status, tusb::kStatusOk);
        EXPECT_EQ(get(h, address, size).bytes, block) << std::hex << address;
    }
}

// Bytes 49, 50 and 51 of the version message carry major, minor and patch.
TEST_F(StandinFirmware, VersionAndApiMessagesCarryTheFirmware)
{
    const auto marsk = plugAndOpen({.model = Model::marsk, .firmware = FirmwareVersion{2, 3, 7}});
    const auto version = get(marsk, 0x010A, 128).bytes;
    EXPECT_EQ(version[49], 2);
    EXPECT_EQ(version[50], 3);
    EXPECT_EQ(version[51], 7);
    const auto api = get(marsk, 0x000A, 64).bytes;
    EXPECT_EQ(api[0], 1); // message API version
}

struct PropertiesCase
{
    Model model;
    FirmwareVersion firmware;
    bool dfu;
    std::uint16_t productId;
    std::uint16_t bcdRevision;
};

// Each case resets the bus and plugs with a fixed serial. The product id depends on model and DFU
// mode, and the revision must equal the value listed for that firmware. For example, a MARSK on
// 2.2.4 reports 0x0224 normally and 0x2240 in DFU mode. Vendor id, manufacturer text and the USB
// mode are checked for every case.
TEST_F(StandinFirmware, PropertiesReportIdsRevisionAndSerialFirst)
{
    const PropertiesCase cases[] = {
        {Model::pello, {1, 0, 6}, false, 0x0004, 0x0106},  {Model::pello, {1, 11, 0}, false, 0x0004, 0x01B0},
        {Model::pello, {1, 0, 6}, true, 0x000A, 0x0106},   {Model::marsk, {2, 2, 4}, false, 0x0005, 0x0224},
        {Model::marsk, {2, 2, 4}, true, 0x000B, 0x2240}, // the DFU image reads 22.4.0
        {Model::marsk, {12, 0, 5}, false, 0x0005, 0x1205}, {Model::marskMobile, {1, 0, 0}, false, 0x0006, 0x0100},
    };
    for (const auto& c : cases)
    {
        bus.reset();
        int id = 0;
        const auto h =
            plugAndOpen({.model = c.model, .serial = "ab12CD34ef56", .firmware = c.firmware, .dfuMode = c.dfu}, &id);
        tusb::DeviceProperties p{};
        ASSERT_EQ(driver.GetDeviceProperties(h, &p), tusb::kStatusOk);
        EXPECT_EQ(p.vendorId, 0xE4B9u);
        EXPECT_EQ(p.productId, c.productId);
        EXPECT_EQ(p.bcdRevision, c.bcdRevision);
        EXPECT_EQ(text(p.serialNumber), "ab12CD34ef56");
        EXPECT_EQ(text(p.manufacturer), "VARNEL");
        // Starting at 9 ensures a call that left mode unset matches neither expected value.
        std::uint32_t mode = 9;
        ASSERT_EQ(driver.GetDeviceUsbMode(h, &mode), tusb::kStatusOk);
        EXPECT_EQ(mode, c.dfu ? tusb::kUsbModeDfu : tusb::kUsbModeApplication);
    }
}

// An independent walk over a configuration descriptor: the DFU interface number or -1.
int dfuInterface(const std::vector<std::uint8_t>& d)
{
    // Steps by each descriptor's length byte and stops at a zero length or the end of the data. It
    // returns byte 2, the interface number, of the first complete interface descriptor (type 4)
    // with class 0xFE and subclass 1.
    for (std::size_t at = 0; at + 2 <= d.size() && d[at] != 0; at += d[at])
        if (d[at + 1] == 4 && at + 9 <= d.size() && d[at + 5] == 0xFE && d[at + 6] == 1)
            return d[at + 2];
    return -1;
}

struct DescriptorCase
{
    Model model;
    bool dfu;
    DescriptorVariant variant;
    int dfuInterfaceNumber; // -1: none reachable
    bool lengthOverBuffer;
    std::uint32_t length; // 0: don't check
};

// Variants break the descriptor: no DFU interface, a zero length byte that stops the walk, a
// reported length beyond the 1024-byte buffer, and a length of 1. With the normal descriptor the
// DFU interface is 3 on a PELLO and 4 on a MARSK, and 0 for either in DFU mode.
TEST_F(StandinFirmware, ConfigurationDescriptorsAndTheirVariants)
{
    const DescriptorCase cases[] = {
        {Model::pello, false, DescriptorVariant::normal, 3, false, 0},
        {Model::marsk, false, DescriptorVariant::normal, 4, false, 0},
        {Model::marsk, true, DescriptorVariant::normal, 0, false, 0},
        {Model::pello, true, DescriptorVariant::normal, 0, false, 0},
        {Model::pello, false, DescriptorVariant::noDfuInterface, -1, false, 0},
        {Model::pello, false, DescriptorVariant::zeroLength, -1, false, 0},
        {Model::marsk, false, DescriptorVariant::lengthOverBuffer, -1, true, 0},
        {Model::marsk, false, DescriptorVariant::tooShort, -1, false, 1},
    };
    for (const auto& c : cases)
    {
        bus.reset();
        const auto h = plugAndOpen({.model = c.model, .dfuMode = c.dfu, .descriptor = c.variant});
        // Filled with 0xAA so bytes the driver did not write cannot pass for zeros.
        std::vector<std::uint8_t> buffer(1024, 0xAA);
        std::uint32_t length = 0;
        ASSERT_EQ(driver.GetUsbConfigDescriptor(h, buffer.data(), 1024, &length), tusb::kStatusOk);
        EXPECT_EQ(length > 1024, c.lengthOverBuffer);
        if (c.length != 0)
        {
            EXPECT_EQ(length, c.length);
        }
        // Only the reported length counts, capped at the buffer, so the walk never reads filler
        // bytes.
        buffer.resize(std::min<std::uint32_t>(length, 1024));
        if (buffer.size() >= 2)
        {
            EXPECT_EQ(buffer[1], 2); // a configuration descriptor comes first
        }
        EXPECT_EQ(dfuInterface(buffer), c.dfuInterfaceNumber) << static_cast<int>(c.variant);
    }
}

// With 4 measurement reads, each status read after the trigger adds 25 to progress. The fourth
// read reaches 100 and sets flag 0x40. Progress then stays, and the gain in settings becomes 40
// dB, stored as 40 * 256.
TEST_F(StandinFirmware, PelloMeasurementRunsProgressThenSetsResultAndGain)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::pello}, &id);
    bus.setMeasurementReads(id, 4);
    std::vector<std::uint8_t> trigger(64, 0);
    trigger[0] = 1; // auto-gain of the microphone
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    std::vector<int> progress;
    std::vector<int> flags;
    for (int i = 0; i < 5; ++i)
    {
        const auto status = get(h, 0x0102, 64).bytes;
        progress.push_back(status[36]);
        flags.push_back(status[35]);
        EXPECT_EQ(status[37], 0); // not started on the hardware
    }
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100, 100}));
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0, 0x40, 0x40}));
    EXPECT_EQ(le16(get(h, 0x0100, 128).bytes, 0), 40 * 256); // the gain the device chose
}

// What a scripted PELLO measurement shows in its status, read by read: progress (byte 36),
// result flags (35), the clip counters (46 microphone, 48 instrument), and the gain it leaves.
struct ScriptCase
{
    const char* name;
    std::uint8_t command;
    varnel::standin::PelloMeasurementScript script;
    std::vector<int> progress;
    std::vector<int> flags;
    std::vector<int> micClips;
    std::vector<int> instClips;
    int micGainAfter; // dB
};

// Each case first finishes a one-read measurement at 100 with flags 0x40 and sets the microphone
// gain to 30 dB. This makes stale results and an untouched gain visible. It then runs the case's
// script and command and reads status once per expected value. Progress stops at a stall, repeats
// the old run for staleReads reads, and is reported as given even above 100.
TEST_F(StandinFirmware, PelloScriptedMeasurementsReadByRead)
{
    const ScriptCase cases[] = {
        {"gain, success",
         1,
         {.statusReads = 4},
         {25, 50, 75, 100, 100},
         {0, 0, 0, 0x40, 0x40},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         40},
        {"gain, no signal keeps the gain",
         1,
         {.statusReads = 4, .resultFlags = 0},
         {25, 50, 75, 100, 100},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         30},
        {"both inputs clip at half way",
         3,
         {.statusReads = 4, .clipAtPercent = 50},
         {25, 50, 75, 100, 100},
         {0, 0, 0, 0x40, 0x40},
         {0, 1, 1, 1, 1},
         {0, 1, 1, 1, 1},
         40},
        {"noise of the instrument clips",
         7,
         {.statusReads = 4, .clipAtPercent = 75},
         {25, 50, 75, 100, 100},
         {0, 0, 0, 0x40, 0x40},
         {0, 0, 0, 0, 0},
         {0, 0, 1, 1, 1},
         30},
        {"stalls and never ends",
         6,
         {.statusReads = 4, .stallAtPercent = 60},
         {25, 50, 60, 60, 60},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         30},
        {"a device slow to start shows the last run",
         6,
         {.statusReads = 2, .staleReads = 2},
         {100, 100, 50, 100, 100},
         {0x40, 0x40, 0, 0x40, 0x40},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         30},
        {"faulty progress as given",
         2,
         {.progress = {40, 120, 30}},
         {40, 120, 30, 30, 30},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         30},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int id = 0;
        const auto h = plugAndOpen({.model = Model::pello}, &id);
        // An earlier measurement that ended with success: progress 100, flags 0x40.
        ASSERT_TRUE(bus.scriptPelloMeasurement(id, {.statusReads = 1}));
        std::vector<std::uint8_t> trigger(64, 0);
        trigger[0] = 6;
        ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
        get(h, 0x0102, 64);
        // The gain is little-endian in 1/256 dB: byte 0 = 0 and byte 1 = 30 read as 7680, which is
        // 30 dB.
        auto settings = get(h, 0x0100, 128).bytes;
        settings[0] = 0x00;
        settings[1] = 30; // microphone gain 30 dB
        ASSERT_EQ(set(h, 0x0100, settings).status, tusb::kStatusOk);

        ASSERT_TRUE(bus.scriptPelloMeasurement(id, c.script));
        trigger[0] = c.command;
        ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
        std::vector<int> progress, flags, micClips, instClips;
        for (std::size_t i = 0; i < c.progress.size(); ++i)
        {
            const auto status = get(h, 0x0102, 64).bytes;
            progress.push_back(status[36]);
            flags.push_back(status[35]);
            micClips.push_back(le16(status, 46));
            instClips.push_back(le16(status, 48));
        }
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(micClips, c.micClips);
        EXPECT_EQ(instClips, c.instClips);
        EXPECT_EQ(le16(get(h, 0x0100, 128).bytes, 0), c.micGainAfter * 256);
        bus.reset();
    }
}

// The bus clock follows the local now. With a 500 ms start delay, reads before 1500 still show the
// earlier run at 100 with 0x40. At 1500 the new run shows 50, and from the next read 100. Its
// flags stay 0 because its script sets resultFlags to 0.
TEST_F(StandinFirmware, APelloSlowToTakeTheStartShowsTheLastRunForItsDelay)
{
    std::uint64_t now = 1000;
    bus.setClock([&now] { return now; });
    int id = 0;
    const auto h = plugAndOpen({.model = Model::pello}, &id);
    // An earlier measurement that ended with success: progress 100, flags 0x40.
    ASSERT_TRUE(bus.scriptPelloMeasurement(id, {.statusReads = 1}));
    std::vector<std::uint8_t> trigger(64, 0);
    trigger[0] = 1;
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    get(h, 0x0102, 64);

    ASSERT_TRUE(bus.scriptPelloMeasurement(id, {.statusReads = 2, .resultFlags = 0, .startDelayMs = 500}));
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk); // at 1000 ms
    std::vector<int> progress, flags;
    for (const std::uint64_t at : {1000, 1200, 1499, 1500, 1520, 1540})
    {
        now = at;
        const auto status = get(h, 0x0102, 64).bytes;
        progress.push_back(status[36]);
        flags.push_back(status[35]);
    }
    EXPECT_EQ(progress, (std::vector<int>{100, 100, 100, 50, 100, 100}));
    EXPECT_EQ(flags, (std::vector<int>{0x40, 0x40, 0x40, 0, 0, 0}));
    bus.setClock({});
}

// Without a script, a measurement runs for the device's own number of reads: 450 for command 1 and
// 200 for command 6. The loop counts the reads before the one that shows 100, hence the +1. The
// cap of 1000 ends a run that never reaches 100.
TEST_F(StandinFirmware, PelloMeasurementsTakeTheDevicesOwnTimeByDefault)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::pello}, &id);
    std::vector<std::uint8_t> trigger(64, 0);
    for (const auto& [command, reads] : {std::pair{1, 450}, std::pair{6, 200}})
    {
        trigger[0] = static_cast<std::uint8_t>(command);
        ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
        int readsTo100 = 0;
        while (get(h, 0x0102, 64).bytes[36] != 100 && readsTo100 < 1000)
            ++readsTo100;
        EXPECT_EQ(readsTo100 + 1, reads) << "command " << command;
    }
}

// With 2 measurement reads, the first read after a hardware start shows byte 37 set and a changed
// byte 38 after the button press. The second shows progress 100, byte 37 cleared and the
// configured flags 0x20.
TEST_F(StandinFirmware, PelloHardwareMeasurementAndButtonShowInStatus)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::pello}, &id);
    bus.setMeasurementReads(id, 2);
    bus.setMeasurementResultFlags(id, 0x20);
    const auto before = get(h, 0x0102, 64).bytes;
    ASSERT_TRUE(bus.startHardwareMeasurement(id));
    ASSERT_TRUE(bus.pressCustomButton(id));
    const auto running = get(h, 0x0102, 64).bytes;
    EXPECT_EQ(running[37], 1);
    EXPECT_NE(running[38], before[38]);
    const auto done = get(h, 0x0102, 64).bytes;
    EXPECT_EQ(done[36], 100);
    EXPECT_EQ(done[37], 0);
    EXPECT_EQ(done[35], 0x20);
}

// The LED reset restores settings bytes 38 to 52 to their defaults and keeps the rest, including
// the changed gain. The factory reset then restores every byte.
TEST_F(StandinFirmware, PelloLedResetAndFactoryReset)
{
    const auto h = plugAndOpen({.model = Model::pello});
    const auto defaults = get(h, 0x0100, 128).bytes;
    auto changed = defaults;
    for (std::size_t i = 38; i <= 52; ++i)
        changed[i] = 0x11;
    changed[0] = 0x00; // mic gain
    changed[1] = 0x05;
    ASSERT_EQ(set(h, 0x0100, changed).status, tusb::kStatusOk);

    std::vector<std::uint8_t> trigger(64, 0);
    trigger[0] = 0x03; // 259: LED colours only
    trigger[1] = 0x01;
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    auto afterLedReset = changed;
    std::copy(defaults.begin() + 38, defaults.begin() + 53, afterLedReset.begin() + 38);
    EXPECT_EQ(get(h, 0x0100, 128).bytes, afterLedReset);

    trigger[0] = 0x06; // 262: factory reset
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    EXPECT_EQ(get(h, 0x0100, 128).bytes, defaults);
}

// Commands 260 and 261 switch the streaming mode. The device leaves and returns under product id
// 0x0002 or 0x0004. A sink sees one removal then one arrival with the interface path, and handles
// opened before the switch report kStatusDeviceRemoved. Asking for the mode already in effect
// sends nothing.
TEST_F(StandinFirmware, PelloStreamingModeCommandsReenumerateUnderTheOtherProductId)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::pello, .serial = "PL00AA01"}, &id);
    std::vector<std::wstring> events;
    const int sink = bus.addNotificationSink(
        [&](bool arrived, const std::wstring& path) { events.push_back((arrived ? L"+" : L"-") + path); });
    std::vector<std::uint8_t> trigger(64, 0);
    trigger[0] = 0x04; // 260: mode 1
    trigger[1] = 0x01;
    ASSERT_EQ(set(h, 0x0104, trigger).status, tusb::kStatusOk);
    const std::wstring tail = L"#PL00AA01#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
    EXPECT_EQ(events, (std::vector<std::wstring>{L"-\\\\?\\USB#VID_E4B9&PID_0004" + tail,
                                                 L"+\\\\?\\USB#VID_E4B9&PID_0002" + tail}));
    EXPECT_EQ(bus.device(id)->productId, 0x0002);
    EXPECT_EQ(get(h, 0x0102, 64).status, tusb::kStatusDeviceRemoved); // the old handle died

    // Back to mode 0 from a new handle; the same mode again changes nothing.
    const auto h2 = openById(id);
    trigger[0] = 0x05; // 261
    events.clear();
    ASSERT_EQ(set(h2, 0x0104, trigger).status, tusb::kStatusOk);
    EXPECT_EQ(bus.device(id)->productId, 0x0004);
    EXPECT_EQ(events.size(), 2u);
    const auto h3 = openById(id);
    events.clear();
    ASSERT_EQ(set(h3, 0x0104, trigger).status, tusb::kStatusOk);
    EXPECT_TRUE(events.empty());
    bus.removeNotificationSink(sink);
}

// Status bytes 13 and 14 hold the calibration state of inputs 1 and 2. Seeded with 0xEE, they read
// 0 while the calibration runs and the result 1 from the third read, as three measurement reads
// were set. The gain calibration leaves input 1's gain at 30 dB in settings bytes 15 and 16.
TEST_F(StandinFirmware, MarskCalibrationCommandsDriveTheStatusBytes)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::marsk}, &id);
    bus.setMeasurementReads(id, 3);
    bus.setCalibrationResult(id, 1);
    const std::uint8_t noStatus[] = {0xEE, 0xEE};
    bus.changeOnHardware(id, 0x0101, 13, noStatus);
    std::vector<std::uint8_t> event(64, 0);
    event[0] = 1; // gain calibration of input 1
    event[1] = 2; // noise calibration of input 2
    ASSERT_EQ(set(h, 0x010C, event).status, tusb::kStatusOk);
    std::vector<std::pair<int, int>> states;
    for (int i = 0; i < 4; ++i)
    {
        const auto status = get(h, 0x0101, 64).bytes;
        states.emplace_back(status[13], status[14]);
    }
    EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 1}, {1, 1}}));
    EXPECT_EQ(le16(get(h, 0x0100, 128).bytes, 15), 30 * 256); // input 1 gain set by the calibration
}

// With a duration of 1000 ms, the status reads 0 at 0 and 900 ms and the result at 1100 ms. A
// result byte no table names is passed through unchanged, and with no answer the earlier status
// stays. Clipping counts three in levels bytes 132 and 133 here and leaves the gain at 30 dB. A
// found gain of 37.5 dB reads back as 37 after integer division.
TEST_F(StandinFirmware, MarskCalibrationsAnswerAsScriptedOnTheBusClock)
{
    struct Case
    {
        const char* name;
        CalibrationBehaviour behaviour;
        std::uint8_t statusBefore;
        // the status byte of input 1 read at 0, 900 and 1100 ms after the command
        std::vector<int> statuses;
        std::uint32_t clipsAtEnd;
        int gainAtEnd; // dB of input 1
    };
    const Case cases[] = {
        {"success", {.durationMs = 1000, .foundGainDb = 37.5}, 0xEE, {0, 0, 1}, 0, 37},
        {"no signal", {.result = 241, .durationMs = 1000}, 0xEE, {0, 0, 241}, 0, 20},
        {"an unlisted byte", {.result = 7, .durationMs = 1000}, 0xEE, {0, 0, 7}, 0, 20},
        {"no answer keeps an old status", {.answers = false, .durationMs = 1000}, 1, {1, 1, 1}, 0, 20},
        {"clipping while it runs", {.durationMs = 1000, .clipping = true}, 0xEE, {0, 0, 1}, 3, 30},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bus.reset();
        std::uint64_t now = 5000;
        bus.setClock([&now] { return now; });
        int id = 0;
        const auto h = plugAndOpen({.model = Model::marsk}, &id);
        bus.setMeasurementReads(id, 1);
        ASSERT_TRUE(bus.setCalibrationBehaviour(id, c.behaviour));
        const std::uint8_t before[] = {c.statusBefore};
        bus.changeOnHardware(id, 0x0101, 13, before);
        std::vector<std::uint8_t> event(64, 0);
        event[0] = 1; // gain calibration of input 1
        ASSERT_EQ(set(h, 0x010C, event).status, tusb::kStatusOk);
        std::vector<int> statuses;
        for (const std::uint64_t at : {0, 900, 1100})
        {
            now = 5000 + at;
            get(h, 0x0111, 192); // a levels read, as every poll makes one
            statuses.push_back(get(h, 0x0101, 64).bytes[13]);
        }
        EXPECT_EQ(statuses, c.statuses);
        const auto levels = get(h, 0x0111, 192).bytes;
        EXPECT_EQ(levels[132] | (levels[133] << 8), static_cast<int>(c.clipsAtEnd))
            << "one per levels read while it ran";
        EXPECT_EQ(le16(get(h, 0x0100, 128).bytes, 15) / 256, c.gainAtEnd);
        EXPECT_EQ(get(h, 0x0101, 64).bytes[14], 0) << "input 2 untouched";
    }
    // The plug inside the call adds a PELLO, for which setting a calibration behaviour must fail.
    EXPECT_FALSE(bus.setCalibrationBehaviour(bus.plug({.model = Model::pello}), {})) << "a PELLO has none";
}

// A device in use: quiet signals that move, and no clip unless a test scripts one.
TEST_F(StandinFirmware, MovingMetersStayQuietAndClipOnlyWhenScripted)
{
    std::uint64_t now = 5000;
    bus.setClock([&now] { return now; });
    int marsk = 0;
    int pello = 0;
    const auto m = plugAndOpen({.model = Model::marsk}, &marsk);
    const auto p = plugAndOpen({.model = Model::pello}, &pello);
    bus.setMetersMoving(marsk, true);
    bus.setMetersMoving(pello, true);
    std::vector<std::uint8_t> event(64, 0);
    event[0] = 1; // gain calibration of input 1
    ASSERT_EQ(set(m, 0x010C, event).status, tusb::kStatusOk);
    double quietest = 0.0;
    double loudest = -200.0;
    const auto note = [&](const std::vector<std::uint8_t>& bytes, std::size_t at) {
        const double dB = static_cast<std::int16_t>(le16(bytes, at)) / 256.0;
        quietest = std::min(quietest, dB);
        loudest = std::max(loudest, dB);
    };
    std::vector<std::uint8_t> levels, status;
    // 1500 reads 20 ms apart on the bus clock cover 30 s. Every listed level offset of both
    // devices is tracked for its lowest and highest dB.
    for (int i = 0; i < 1500; ++i, now += 20) // 30 s
    {
        levels = get(m, 0x0111, 192).bytes;
        status = get(p, 0x0102, 64).bytes;
        for (const std::size_t at : {12, 88, 90, 92, 100, 112, 126, 140})
            note(levels, at);
        for (const std::size_t at : {0, 9, 18, 28})
            note(status, at);
    }
    EXPECT_EQ(le16(levels, 132), 0);
    EXPECT_EQ(le16(levels, 136), 0);
    EXPECT_EQ(le16(status, 46), 0);
    EXPECT_EQ(le16(status, 48), 0);
    // Levels must stay between -50 and -18 dB yet span more than 15 dB. All clip counters stay 0
    // during the default calibration and turn nonzero only once a clipping calibration is
    // scripted.
    EXPECT_GT(quietest, -50.0);
    EXPECT_LT(loudest, -18.0);
    EXPECT_GT(loudest - quietest, 15.0) << "the signal moves";

    ASSERT_TRUE(bus.setCalibrationBehaviour(marsk, {.durationMs = 1000, .clipping = true}));
    ASSERT_EQ(set(m, 0x010C, event).status, tusb::kStatusOk);
    levels = get(m, 0x0111, 192).bytes;
    EXPECT_GT(le16(levels, 132), 0) << "a scripted clipping calibration";
    EXPECT_EQ(le16(levels, 136), 0);
    bus.setClock({});
}

// plugAndOpen freezes the meters, so two reads match. Once the meters move, each of the 100 reads
// differs from the one before.
TEST_F(StandinFirmware, MetersMoveUnlessFrozen)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::marsk}, &id);
    const auto frozen1 = get(h, 0x0111, 192).bytes;
    EXPECT_EQ(get(h, 0x0111, 192).bytes, frozen1);
    bus.setMetersMoving(id, true);
    std::vector<std::uint8_t> previous = frozen1;
    int changes = 0;
    for (int i = 0; i < 100; ++i)
    {
        const auto levels = get(h, 0x0111, 192).bytes;
        changes += levels != previous;
        previous = levels;
    }
    EXPECT_EQ(changes, 100);
}

// The readings of a MARSK's processors agree with their switches and settings: nothing reduced
// while a processor is off, a compressor reduces only above its threshold, an expander only
// below its own and by no more than its maximum attenuation.
TEST_F(StandinFirmware, ProcessorReadingsFollowTheirSwitchesAndSettings)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::marsk}, &id);
    bus.setMetersMoving(id, true);
    const auto dB = [](const std::vector<std::uint8_t>& bytes, std::size_t at) {
        return static_cast<std::int16_t>(le16(bytes, at)) / 256.0;
    };
    for (int i = 0; i < 100; ++i)
    {
        const auto levels = get(h, 0x0111, 192).bytes;
        // While the processors are off, every reduction reading is 0 dB. ASSERT stops the loop at
        // the first mismatch instead of reporting it 100 times.
        for (const std::size_t gain : {34, 38, 42, 46, 50, 54, 58, 62, 66, 70, 74, 78})
            ASSERT_EQ(dB(levels, gain), 0.0) << "off, at " << gain;
        ASSERT_EQ(dB(levels, 82), dB(levels, 80)) << "equalizer off: out is in";
        ASSERT_EQ(dB(levels, 32), dB(levels, 88)) << "the expander hears the input";
    }
    // Input 1: compressor on at -35 dB, 4:1; expander on at -30 dB, 1:2, at most 20 dB.
    auto settings = get(h, 0x0100, 128).bytes;
    // Bytes 43 and 45 of settings switch input 1's two processors on.
    settings[43] = 1;
    settings[45] = 1;
    ASSERT_EQ(set(h, 0x0100, settings).status, tusb::kStatusOk);
    auto dsp = get(h, 0x010D, 256).bytes;
    // Stores dB as signed little-endian 1/256 dB: -35 becomes -8960, bytes 0x00 then 0xDD.
    const auto put = [&dsp](std::size_t at, double value) {
        const auto count = static_cast<std::int16_t>(value * 256);
        dsp[at] = static_cast<std::uint8_t>(count & 0xFF);
        dsp[at + 1] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
    };
    put(130, -35.0);
    put(70, -30.0);
    ASSERT_EQ(set(h, 0x010D, dsp).status, tusb::kStatusOk);
    int reduced = 0;
    int expanded = 0;
    for (int i = 0; i < 200; ++i)
    {
        const auto levels = get(h, 0x0111, 192).bytes;
        const double in = dB(levels, 32);
        const double expansion = dB(levels, 34);
        // Below -30 dB the expander reduces by up to 20 dB and at or above it reduces nothing. The
        // compressor hears the input plus that expansion.
        if (in < -30.0)
        {
            EXPECT_LT(expansion, 0.0) << in;
            EXPECT_GE(expansion, -20.0);
            ++expanded;
        }
        else
        {
            EXPECT_EQ(expansion, 0.0) << in;
        }
        const double intoCompressor = dB(levels, 40);
        EXPECT_NEAR(intoCompressor, in + expansion, 0.01);
        const double compression = dB(levels, 42);
        if (intoCompressor > -35.0)
        {
            // A 4:1 ratio keeps a quarter of the overshoot, so the reduction is three quarters of
            // it: 4 dB over -35 gives -3 dB.
            EXPECT_NEAR(compression, -(intoCompressor + 35.0) * 0.75, 0.02) << intoCompressor;
            reduced += compression < 0.0;
        }
        else
        {
            EXPECT_EQ(compression, 0.0) << intoCompressor;
        }
        EXPECT_EQ(dB(levels, 46), 0.0) << "input 2 stays off";
    }
    EXPECT_GT(reduced, 0);
    EXPECT_GT(expanded, 0);
}

// The equalizer as the factory sets it: low shelf, two peaks, high shelf, every band on and flat.
TEST_F(StandinFirmware, TheEqualizerStartsAsTheFactorySetsIt)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::marsk}, &id);
    const auto dsp = get(h, 0x010D, 256).bytes;
    for (const std::size_t input : {0, 1})
    {
        std::vector<int> enabled, types, hertz, gains;
        for (std::size_t band = 0; band < 4; ++band)
        {
            // Each input's equalizer block is 34 bytes and each band 8 bytes: enable, type,
            // frequency at +2 and gain at +4. Band 3 of input 1 therefore starts at 34 + 24 = 58.
            const std::size_t at = 34 * input + 8 * band;
            enabled.push_back(dsp[at]);
            types.push_back(dsp[at + 1]);
            hertz.push_back(le16(dsp, at + 2));
            gains.push_back(le16(dsp, at + 4));
        }
        EXPECT_EQ(enabled, (std::vector<int>{1, 1, 1, 1}));
        EXPECT_EQ(types, (std::vector<int>{0, 2, 2, 1}));
        EXPECT_EQ(hertz, (std::vector<int>{100, 400, 2500, 8000}));
        EXPECT_EQ(gains, (std::vector<int>{0, 0, 0, 0}));
    }
}

// A change on the hardware shows both in the next driver read and in bus.memory. It is refused
// when it runs past the 64-byte message (2 bytes at 63) or targets an address the model lacks.
TEST_F(StandinFirmware, HardwareChangesAppearInTheNextRead)
{
    int id = 0;
    const auto h = plugAndOpen({.model = Model::marsk}, &id);
    const std::uint8_t auxPulled[] = {0}; // a MARSK starts with a cable in its aux input
    ASSERT_TRUE(bus.changeOnHardware(id, 0x0101, 0, auxPulled));
    EXPECT_EQ(get(h, 0x0101, 64).bytes[0], 0);
    EXPECT_EQ(bus.memory(id, 0x0101)[0], 0);
    const std::uint8_t tooLong[2] = {};
    EXPECT_FALSE(bus.changeOnHardware(id, 0x0101, 63, tooLong));
    EXPECT_FALSE(bus.changeOnHardware(id, 0x0199, 0, auxPulled));
}

// Only request 0xF2 to interface 4 enters DFU mode. The device re-enumerates as 0x000B, and the
// old handle reports removal. In DFU mode messages stall and the sample rate cannot be read. 0xF3,
// sent to interface 0 there, returns the device to 0x0005 after three enumerations in all.
TEST_F(StandinFirmware, VendorRequestsMoveTheDeviceIntoAndOutOfDfuMode)
{
    int id = 0;
    auto h = plugAndOpen({.model = Model::marsk}, &id);
    // Addressed to another interface than the DFU interface (4): refused.
    EXPECT_EQ(driver.ClassVendorRequestOut(h, 1, 1, 0xF2, 3, 0, 0, nullptr, nullptr, 500), tusb::kStatusRequestStalled);
    EXPECT_EQ(driver.ClassVendorRequestOut(h, 1, 1, 0xF3, 4, 0, 0, nullptr, nullptr, 500), tusb::kStatusRequestStalled);
    ASSERT_EQ(driver.ClassVendorRequestOut(h, 1, 1, 0xF2, 4, 0, 0, nullptr, nullptr, 500), tusb::kStatusOk);
    auto state = *bus.device(id);
    EXPECT_TRUE(state.dfuMode);
    EXPECT_EQ(state.productId, 0x000B);
    EXPECT_EQ(get(h, 0x0100, 128).status, tusb::kStatusDeviceRemoved);

    h = openById(id);
    EXPECT_EQ(get(h, 0x0100, 128).status, tusb::kStatusRequestStalled); // the DFU image has no messages
    std::uint32_t rate = 0;
    EXPECT_NE(driver.GetCurrentSampleRate(h, &rate), tusb::kStatusOk);
    ASSERT_EQ(driver.ClassVendorRequestOut(h, 1, 1, 0xF3, 0, 0, 0, nullptr, nullptr, 500), tusb::kStatusOk);
    state = *bus.device(id);
    EXPECT_FALSE(state.dfuMode);
    EXPECT_EQ(state.productId, 0x0005);
    EXPECT_EQ(state.enumerations, 3);
}

// The sample rate is per device: a PELLO takes 96000, while a MARSK refuses 12345 and keeps 48000.
// The ASIO buffer size is driver-wide. Setting it needs the second word of the instance info, and
// that value plus one is refused. The new size then shows in the info and on the bus.
TEST_F(StandinFirmware, SampleRatePerDeviceAndDriverWideAsioBuffer)
{
    const auto pello = plugAndOpen({.model = Model::pello});
    const auto marsk = plugAndOpen({.model = Model::marsk});
    EXPECT_EQ(driver.SetSampleRate(pello, 96000), tusb::kStatusOk);
    EXPECT_EQ(driver.SetSampleRate(marsk, 12345), tusb::kStatusInvalidParameter);
    std::uint32_t rate = 0;
    ASSERT_EQ(driver.GetCurrentSampleRate(pello, &rate), tusb::kStatusOk);
    EXPECT_EQ(rate, 96000u);
    ASSERT_EQ(driver.GetCurrentSampleRate(marsk, &rate), tusb::kStatusOk);
    EXPECT_EQ(rate, 48000u);

    tusb::AsioInstanceInfo info{};
    ASSERT_EQ(driver.GetASIOInstanceInfo(0, &info), tusb::kStatusOk);
    const auto* words = reinterpret_cast<const std::uint32_t*>(&info);
    EXPECT_EQ(words[7], 512u); // eighth word: current buffer size
    EXPECT_EQ(driver.SetASIOBufferPreferredSize(0, words[1] + 1, 256, 0x10000), tusb::kStatusInvalidParameter);
    ASSERT_EQ(driver.SetASIOBufferPreferredSize(0, words[1], 256, 0x10000), tusb::kStatusOk);
    ASSERT_EQ(driver.GetASIOInstanceInfo(0, &info), tusb::kStatusOk);
    EXPECT_EQ(info.currentBufferSize, 256u);
    EXPECT_EQ(bus.asioBufferSize(), 256u);
}

} // namespace
#endif
