// The MARSK device against the stand-in driver: shortened serial, firmware version, opening,
// the poll cycle over settings, mixer and DSP blocks with automatic makeup, levels, the DSP
// command, the firmware update through DFU mode, and the mobile device.

#include "DeviceTestSupport.h"

#include "device/marsk/MarskDevice.h"
#include "device/marsk/MarskMobileDevice.h"

#include <gmock/gmock.h>

#include <functional>
#include <ranges>

namespace
{

using namespace varnel::testing;
using varnel::standin::DeviceSpec;
using varnel::standin::Fault;
using varnel::standin::FirmwareVersion;
using varnel::standin::Model;
using VRN::Marsk::MarskDevice;
namespace M = VRN::Marsk::APIv1;
namespace S = VRN::Marsk::APIv1::settings;
namespace D = VRN::Marsk::APIv1::dsp;

constexpr std::uint16_t kSettings = 0x0100;
constexpr std::uint16_t kStatus = 0x0101;
constexpr std::uint16_t kMixer = 0x0102;
constexpr std::uint16_t kVersion = 0x010A;
constexpr std::uint16_t kDspEvent = 0x010C;
constexpr std::uint16_t kDsp = 0x010D;
constexpr std::uint16_t kLevels = 0x0111;

std::vector<std::uint8_t> int16Bytes(std::int16_t value)
{
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

class MarskDeviceTest : public StandinBusTest
{
protected:
    int deviceId = 0;
    // Records every requested wait instead of sleeping, so the tests run without delay and can
    // check wait lengths.
    std::vector<std::chrono::milliseconds> sleeps;

    // Both the backend and the device get the recording sleep function, so waits from either layer
    // land in the same list in the order they were asked for.
    std::shared_ptr<MarskDevice> makeMarsk(const DeviceSpec& spec)
    {
        deviceId = plug(spec);
        auto backend = std::make_unique<VRN::VarnelDeviceThesyconWinBackend>();
        backend->setSleepFunction([this](std::chrono::milliseconds d) { sleeps.push_back(d); });
        auto device = std::make_shared<MarskDevice>(driverId(deviceId), std::move(backend));
        device->setSleepFunction([this](std::chrono::milliseconds d) { sleeps.push_back(d); });
        return device;
    }

    // With allowDfu false a device found in DFU mode is not opened as one; the DFU and
    // firmware-update tests pass true.
    std::shared_ptr<MarskDevice> openMarsk(const DeviceSpec& spec = {.model = Model::marsk}, bool allowDfu = false)
    {
        auto device = makeMarsk(spec);
        device->open(allowDfu);
        return device;
    }

    // Copies sizeof(Payload) bytes from the simulated memory at address, so that memory must be at
    // least that large; it shows what the hardware holds, not what the device object thinks.
    template <typename Payload>
    Payload hardware(std::uint16_t address)
    {
        Payload payload{};
        const auto bytes = bus.memory(deviceId, address);
        std::memcpy(&payload, bytes.data(), sizeof payload);
        return payload;
    }

    // Searches the writes newest first, so the last write to address wins. If none exists it
    // records a non-fatal failure and returns a value-initialised payload, letting the test go on.
    template <typename Payload>
    Payload lastWritten(std::uint16_t address)
    {
        for (const auto& request : writes() | std::views::reverse)
            if (request.address() == address)
            {
                Payload payload{};
                std::memcpy(&payload, request.data.data(), sizeof payload);
                return payload;
            }
        ADD_FAILURE() << "nothing written to " << address;
        return {};
    }

    // Keeps only GET requests, in issue order, so tests can compare the read sequence without
    // writes mixed in.
    std::vector<std::uint16_t> readAddresses()
    {
        std::vector<std::uint16_t> result;
        for (const auto& request : memoryRequests())
            if (request.function == Function::AudioControlRequestGet)
                result.push_back(request.address());
        return result;
    }
};

// ---- identity ----

TEST_F(MarskDeviceTest, SerialLosesItsLastFourCharacters)
{
    // Each case pairs a serial as the driver reports it with what getId() should give. For example
    // "AB12CD34EF56" has 12 characters and keeps the first 8, and "ABCDE" keeps "A".
    struct Case
    {
        std::string driverSerial;
        std::string kept;
    };
    for (const Case& c : {Case{"AB12CD34EF56", "AB12CD34"}, Case{"ABCDE", "A"},
                          // Too short to shorten: kept whole rather than failing or matching any MARSK.
                          Case{"ABCD", "ABCD"}, Case{"AB", "AB"}, Case{"", ""}})
    {
        // Constructed directly, without open, so only the serial trimming in the constructor is
        // exercised.
        MarskDevice device({0xE4B9, 5, c.driverSerial}, std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        EXPECT_EQ(device.getId().serial, c.kept) << c.driverSerial;
    }
}

TEST_F(MarskDeviceTest, ShortenedSerialStillOpensItsDevice)
{
    // A second MARSK whose shortened serial differs by one character is plugged first; opening
    // must pick the device whose full serial matches, which descriptor text 2 confirms.
    plug({.model = Model::marsk, .serial = "AB12CD34XXXX"});
    auto device = openMarsk({.model = Model::marsk, .serial = "AB12CD35EF56"});
    EXPECT_EQ(device->getId().serial, "AB12CD35");
    EXPECT_EQ(device->getDeviceInfo().descriptorTexts[2], "AB12CD35EF56");
}

// ---- open ----

TEST_F(MarskDeviceTest, FirmwareVersionComesFromTheVersionMessage)
{
    auto device = makeMarsk({.model = Model::marsk, .firmware = FirmwareVersion{2, 2, 4}});
    // The version message on the hardware is changed before open, so the 3.1.7 read back cannot
    // come from the spec's 2.2.4.
    bus.changeOnHardware(deviceId, kVersion, 49, std::vector<std::uint8_t>{3, 1, 7});
    device->open(false);
    const auto info = device->getDeviceInfo();
    EXPECT_EQ(info.firmwareMajor, 3);
    EXPECT_EQ(info.firmwareMinor, 1);
    EXPECT_EQ(info.firmwarePatch, 7);
    EXPECT_EQ(M::version::fw_patch.get(device->version().get()), 7);
}

TEST_F(MarskDeviceTest, DfuModeVersionIsReadTheWayTheDfuImageReportsIt)
{
    // Opened with allowDfu true, because the spec starts the device in DFU mode.
    auto device = openMarsk({.model = Model::marsk, .firmware = FirmwareVersion{2, 2, 4}, .dfuMode = true}, true);
    const auto info = device->getDeviceInfo();
    EXPECT_TRUE(info.dfuMode);
    EXPECT_EQ(info.firmwareMajor, 2);
    EXPECT_EQ(info.firmwareMinor, 2);
    EXPECT_EQ(info.firmwarePatch, 4);
}

TEST_F(MarskDeviceTest, OpenReadsVersionAndEveryBlockButNotTheStatus)
{
    auto device = makeMarsk({.model = Model::marsk});
    // Clears the log after plugging, so only the traffic of open itself is compared.
    bus.clearCallLog();
    device->open(false);
    // Open reads in this fixed order and writes nothing; the status block is left to the first
    // poll cycle.
    EXPECT_EQ(readAddresses(), (std::vector<std::uint16_t>{0x000A, kVersion, kSettings, kMixer, kDsp}));
    EXPECT_TRUE(writes().empty());
    // The sizes compared are 128 bytes for the mixer and settings and 256 for the DSP; after open
    // the pending copies equal the current ones, so the first cycle has nothing to send.
    EXPECT_EQ(std::memcmp(device->mixer().current().data(), bus.memory(deviceId, kMixer).data(), 128), 0);
    EXPECT_EQ(std::memcmp(device->dsp().pending().data(), device->dsp().current().data(), 256), 0);
    EXPECT_EQ(std::memcmp(device->settings().pending().data(), device->settings().current().data(), 128), 0);
}

TEST_F(MarskDeviceTest, RememberedBufferSizeIsRestoredByTheFirstCycle)
{
    auto device = makeMarsk({.model = Model::marsk});
    bus.setAsioBufferSize(512);
    // The two bytes are little-endian, so {0x00, 0x01} stores 256 against the driver's 512.
    bus.changeOnHardware(deviceId, kSettings, S::ex_buffer_size.offset, std::vector<std::uint8_t>{0x00, 0x01});
    device->open(false);
    EXPECT_EQ(device->bufferSize().pending(), 256u);
    // Only the cycle applies the pending buffer size to the driver; open only takes it into
    // pending.
    device->sync(true);
    EXPECT_EQ(bus.asioBufferSize(), 256u);
}

// ---- the poll cycle ----

TEST_F(MarskDeviceTest, CycleWritesOnlyTheChangedBlocksInOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(MarskDevice&)> change;
        std::vector<std::uint16_t> written;
    };
    // The last case makes its changes in DSP command, DSP, mixer, settings order, yet writes come
    // out as settings, mixer, DSP, then the command, so the write order does not follow the order
    // of the edits.
    const Case cases[] = {
        {"nothing", [](MarskDevice&) {}, {}},
        {"mixer fader",
         [](MarskDevice& d) { M::mixer::MIXA_faders(2).set(d.mixer().pending().get(), -3.0); },
         {kMixer}},
        {"settings and DSP",
         [](MarskDevice& d) {
             D::ctweak_thrdb(1).set(d.dsp().pending().get(), -33.0);
             S::gen_phantom_power(0).set(d.settings().pending().get(), true);
         },
         {kSettings, kDsp}},
        {"all and a command",
         [](MarskDevice& d) {
             M::setCalibrationCommand(d.dspCommand().get(), 0, M::CalibrationCommand(1));
             D::ctweak_thrdb(0).set(d.dsp().pending().get(), -25.0);
             M::mixer::MIXB_faders(0).set(d.mixer().pending().get(), -9.0);
             S::gen_out_volumes(1).set(d.settings().pending().get(), -7.0);
         },
         {kSettings, kMixer, kDsp, kDspEvent}},
    };
    for (const Case& c : cases)
    {
        auto device = openMarsk();
        c.change(*device);
        bus.clearCallLog();
        device->sync(true);
        // Every cycle reads status, settings, mixer and DSP in this order, whatever was changed.
        EXPECT_EQ(readAddresses(), (std::vector<std::uint16_t>{kStatus, kSettings, kMixer, kDsp})) << c.name;
        EXPECT_EQ(writtenAddresses(), c.written) << c.name;
        // A DSP command is consumed by the cycle that sends it.
        EXPECT_TRUE(device->dspCommand().isEmpty()) << c.name;
        bus.clearCallLog();
        device->sync(true);
        // The second cycle writes nothing, so a sent change is not sent again.
        EXPECT_TRUE(writes().empty()) << c.name << ": changes are sent once";
        // Resets the bus so the next case starts from a fresh device and log.
        bus.reset();
    }
}

TEST_F(MarskDeviceTest, TwoCalibrationCommandsGoOutInOneMessage)
{
    auto device = openMarsk();
    // Command slots 0 and 1 land in bytes 0 and 1 of one event message rather than two writes;
    // sync(false) still sends them.
    M::setCalibrationCommand(device->dspCommand().get(), 0, M::CalibrationCommand(1));
    M::setCalibrationCommand(device->dspCommand().get(), 1, M::CalibrationCommand(2));
    bus.clearCallLog();
    device->sync(false);
    const auto sent = writes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address(), kDspEvent);
    EXPECT_EQ(sent[0].data[0], 1);
    EXPECT_EQ(sent[0].data[1], 2);
}

TEST_F(MarskDeviceTest, UserAndHardwareChangesOfOneBlockMeet)
{
    auto device = openMarsk();
    M::mixer::MIXA_faders(0).set(device->mixer().pending().get(), -1.5);
    // The hardware changes MIXB fader 3 to -20 dB (raw -5120, bytes {0x00, 0xEC}) while the user
    // has a pending change to MIXA fader 0.
    bus.changeOnHardware(deviceId, kMixer, M::mixer::MIXB_faders(3).field.offset, int16Bytes(-20 * 256));
    bus.clearCallLog();
    device->sync(true);
    // The block written holds both the user's change and the hardware's, so neither overwrites the
    // other.
    const auto written = lastWritten<M::iface_mixer_t>(kMixer);
    EXPECT_DOUBLE_EQ(M::mixer::MIXA_faders(0).get(written), -1.5);
    EXPECT_DOUBLE_EQ(M::mixer::MIXB_faders(3).get(written), -20.0);
    // The hardware change also shows up as a change between the previous and current copies.
    EXPECT_TRUE(M::mixer::MIXB_faders(3).isChanged(device->mixer().current().get(), device->mixer().previous().get()));
}

TEST_F(MarskDeviceTest, AutomaticMakeupFollowsThePendingCompressorWhenTheBlockIsSent)
{
    auto device = openMarsk();
    auto& pending = device->dsp().pending().get();
    D::ctweak_ratio(0).set(pending, 4.0);
    D::ctweak_thrdb(0).set(pending, -20.0);
    // Sends ratio 4 and threshold -20 dB, so the current copy holds the compressor before
    // automatic makeup is switched on.
    device->sync(false);

    // Switching on at once writes a makeup of 9 dB into pending, worked out from ratio 4 and
    // threshold -20 in the current copy.
    device->setAutoMakeup(0, true);
    EXPECT_TRUE(device->getAutoMakeup(0));
    EXPECT_FALSE(device->getAutoMakeup(1));
    EXPECT_DOUBLE_EQ(D::ctweak_makeupdb(0).get(device->dsp().pending().get()), 9.0)
        << "switching on computes the makeup from the current copy";

    // Only the threshold is edited after switching on; the makeup is recomputed from the pending
    // compressor when the block is sent.
    D::ctweak_thrdb(0).set(device->dsp().pending().get(), -30.0);
    bus.clearCallLog();
    device->sync(false);

    const auto written = lastWritten<M::iface_dsp_tweaking_t>(kDsp);
    // The comparison is against the stored raw value, not a value in dB.
    EXPECT_EQ(D::ctweak_makeupdb(0).field.load(written), 4224);
    EXPECT_DOUBLE_EQ(D::ctweak_makeupdb(1).get(written), D::ctweak_makeupdb(1).get(device->dsp().previous().get()))
        << "input 2 has no automatic makeup";
}

TEST_F(MarskDeviceTest, MakeupWrittenWhileAutomaticIsReplacedWhenTheBlockIsSent)
{
    auto device = openMarsk();
    D::ctweak_ratio(1).set(device->dsp().pending().get(), 2.0);
    D::ctweak_thrdb(1).set(device->dsp().pending().get(), -40.0);
    device->sync(false);
    device->setAutoMakeup(1, true);
    // A makeup written by hand while automatic makeup is on is replaced when the block is sent;
    // with ratio 2 and threshold -40 the hardware ends up with 14 dB, not 3.
    D::ctweak_makeupdb(1).set(device->dsp().pending().get(), 3.0);
    device->sync(false);
    EXPECT_DOUBLE_EQ(D::ctweak_makeupdb(1).get(hardware<M::iface_dsp_tweaking_t>(kDsp)), 14.0);

    // Once switched off, the hand-written 3 dB reaches the hardware unchanged.
    device->setAutoMakeup(1, false);
    D::ctweak_makeupdb(1).set(device->dsp().pending().get(), 3.0);
    device->sync(false);
    EXPECT_DOUBLE_EQ(D::ctweak_makeupdb(1).get(hardware<M::iface_dsp_tweaking_t>(kDsp)), 3.0);
}

// Mended: before its first levels reading a device held the 0 dB of an empty payload, so every
// meter of a new page stood at full scale until the first poll.
TEST_F(MarskDeviceTest, BeforeTheFirstLevelsReadingEveryLevelIsSilenceAndNothingIsReduced)
{
    auto device = openMarsk();
    // Both the current and the previous copies are checked, since a meter can be drawn from either
    // before the first poll.
    for (const auto* copy : {&device->levels().current().get(), &device->levels().previous().get()})
    {
        const auto& l = *copy;
        const std::int16_t levels[] = {l.speakers_level[0],
                                       l.hp0_level[1],
                                       l.hp1_level[0],
                                       l.mobile_out_level[1],
                                       l.in_level[0],
                                       l.in_level[1],
                                       l.aux_level[0],
                                       l.mobile_in_level[1],
                                       l.loopback0_level[0],
                                       l.loopback1_level[1],
                                       l.loopback2_level[0],
                                       l.play_level[3][1],
                                       l.in_expander[1].in_level,
                                       l.in_compressor[0].in_level,
                                       l.play_ducker[2].in_level,
                                       l.mixB_maximizer.in_level,
                                       l.in_equalizer[0].in_level,
                                       l.in_equalizer[1].out_level};
        for (const auto level : levels)
            EXPECT_LE(level, -100 * 256);
        // No gain reduction and no clips are shown before any reading.
        EXPECT_EQ(l.in_compressor[0].gain, 0);
        EXPECT_EQ(l.mixA_maximizer.gain, 0);
        EXPECT_EQ(l.in_clip_count[0], 0u);
    }
}

TEST_F(MarskDeviceTest, ReadLevelsKeepsThePreviousReading)
{
    auto device = openMarsk();
    bus.clearCallLog();
    // Each call reads only the levels block, 192 bytes, and moves the old current copy to
    // previous.
    device->readLevels();
    const auto first = device->levels().current().get();
    device->readLevels();
    EXPECT_EQ(std::memcmp(&device->levels().previous().get(), &first, sizeof first), 0);
    EXPECT_EQ(readAddresses(), (std::vector<std::uint16_t>{kLevels, kLevels}));
    EXPECT_EQ(memoryRequests()[0].size, 192u);
}

// ---- mended faults ----

TEST_F(MarskDeviceTest, BlockWhoseWriteFailedIsSentAgainWithoutRevertingOthers)
{
    auto device = openMarsk();
    S::gen_out_volumes(0).set(device->settings().pending().get(), -4.0);
    D::ctweak_thrdb(0).set(device->dsp().pending().get(), -28.0);
    // Only the first DSP write times out; the settings block was written earlier in the same
    // cycle.
    bus.injectFault(Function::AudioControlRequestSet, Fault{.status = tusb::kStatusTimeout, .times = 1}, kDsp);
    EXPECT_THROW(device->sync(true), VRN::Exceptions::USBBackendException);
    // The cycle throws, yet the settings already on the hardware stay.
    EXPECT_DOUBLE_EQ(S::gen_out_volumes(0).get(hardware<M::iface_settings_t>(kSettings)), -4.0);

    // Between the cycles the hardware changes a mixer fader.
    bus.changeOnHardware(deviceId, kMixer, M::mixer::MIXA_faders(1).field.offset, int16Bytes(-11 * 256));
    bus.clearCallLog();
    // The next cycle sends only the DSP block again and takes in the mixer change from the
    // hardware rather than writing the old mixer back.
    device->sync(true);

    EXPECT_EQ(writtenAddresses(), (std::vector<std::uint16_t>{kDsp})) << "the settings went out already";
    EXPECT_DOUBLE_EQ(D::ctweak_thrdb(0).get(hardware<M::iface_dsp_tweaking_t>(kDsp)), -28.0);
    EXPECT_DOUBLE_EQ(M::mixer::MIXA_faders(1).get(hardware<M::iface_mixer_t>(kMixer)), -11.0);
}

TEST_F(MarskDeviceTest, FailedSampleRateSetIsLoggedAndNotTakenAsDone)
{
    auto device = openMarsk();
    // The next sample-rate set fails once, so the requested 96000 Hz is never applied.
    bus.injectFault(Function::SetSampleRate, Fault{.status = tusb::kStatusFailed, .times = 1});
    device->sampleRate().set(96000);
    LogCapture log;
    device->sync(false);
    // The device keeps reporting the driver's actual rate rather than the requested one.
    EXPECT_EQ(device->sampleRate().get(), bus.device(deviceId)->sampleRate);
    EXPECT_NE(device->sampleRate().get(), 96000u);
    // The failure is logged at info level and does not throw out of sync.
    EXPECT_TRUE(log.contains("info Failed to set the sample rate to 96000 Hz"));
}

// ---- firmware update ----

TEST_F(MarskDeviceTest, FirmwareUpdateSwitchesIntoDfuModeWaitsAndDownloads)
{
    struct Case
    {
        const char* name;
        FirmwareVersion firmware;
        bool dfuMode;
        bool expectsSwitch;
        std::uint64_t flags;
    };
    // In the first two cases the device runs its application and first needs the switch into DFU
    // mode; in the third it is already there. The flags expected differ by firmware version, as
    // listed.
    for (const Case& c : {Case{"application 2.2.4", {2, 2, 4}, false, true, 0},
                          Case{"application 12.0.0", {12, 0, 0}, false, true, 0x10},
                          Case{"already in DFU mode", {2, 2, 4}, true, false, 0x10}})
    {
        auto device = openMarsk({.model = Model::marsk, .firmware = c.firmware, .dfuMode = c.dfuMode}, true);
        // Clears the waits recorded during open, so sleeps.front() is the first wait of the
        // update.
        sleeps.clear();
        VRN::DfuFile file;
        file.image.assign(800, 0x33);
        std::atomic<int> progress{0};
        bus.clearCallLog();

        EXPECT_EQ(device->updateFirmware(file, progress), 1) << c.name;

        const auto vendorRequests = calls(Function::ClassVendorRequestOut);
        // The vendor request that switches into DFU mode is sent only when the device is not
        // already in DFU mode; args[3] must be 0xF2.
        EXPECT_EQ(vendorRequests.size(), c.expectsSwitch ? 1u : 0u) << c.name;
        if (!vendorRequests.empty())
        {
            EXPECT_EQ(vendorRequests[0].args[3], 0xF2u) << c.name;
        }
        ASSERT_FALSE(sleeps.empty()) << c.name;
        // The first wait is 10000 ms in every case, including the one that sends no switch
        // request.
        EXPECT_EQ(sleeps.front(), std::chrono::milliseconds(10000)) << c.name;
        EXPECT_EQ(calls(Function::StartDfuDownload).at(0).args[2], c.flags) << c.name;
        // After the update the device is closed and progress stands at 100.
        EXPECT_FALSE(device->isOpen());
        EXPECT_EQ(progress.load(), 100);
        bus.reset();
    }
}

TEST_F(MarskDeviceTest, FirmwareUpdateOfAMissingDeviceFails)
{
    auto device = openMarsk();
    // Unplugging and refreshing the driver list leaves the device object pointing at a device that
    // is gone.
    bus.unplug(deviceId);
    refreshDriverList();
    VRN::DfuFile file;
    file.image.assign(100, 1);
    std::atomic<int> progress{0};
    try
    {
        // get() rethrows the exception from the asynchronous update, so the catch sees the
        // backend's message.
        device->updateFirmwareAsync(file, progress).get();
        ADD_FAILURE() << "no exception";
    }
    catch (const VRN::Exceptions::USBBackendException& e)
    {
        EXPECT_STREQ(e.what(), "THESYCON: Failed to open the device.");
    }
}

// ---- mobile mode ----

TEST_F(MarskDeviceTest, MobileDeviceHasNothingToSynchronise)
{
    // Mobile mode shows up as its own product id, 0x0006 against the MARSK's 0x0005.
    const int id = plug({.model = Model::marskMobile});
    VRN::Marsk::MarskMobileDevice device(driverId(id), std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    EXPECT_TRUE(device.matchesIds(0xE4B9, 0x0006));
    EXPECT_FALSE(device.matchesIds(0xE4B9, 0x0005));
    bus.clearCallLog();
    // Neither sync nor readLevels throws even before open.
    EXPECT_NO_THROW(device.sync(true));
    EXPECT_NO_THROW(device.readLevels());
    device.open(false);
    bus.clearCallLog();
    device.sync(true);
    device.readAll();
    device.readStatus();
    // After open, a cycle, a full read and a status read cause no bus traffic, so the mobile
    // device holds no blocks to synchronise.
    EXPECT_TRUE(bus.callLog().empty());
}

} // namespace
