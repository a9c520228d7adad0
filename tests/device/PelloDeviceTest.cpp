// The PELLO device against the stand-in driver: request codes chosen by the firmware, opening,
// the poll cycle with its three copies, triggers, device mode and the firmware update.

#include "DeviceTestSupport.h"

#include "device/pello/PelloDevice.h"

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
using VRN::Pello::PelloDevice;
using VRN::Pello::PelloDeviceMode;
namespace P = VRN::Pello::APIv1;

// Memory addresses of the device's message blocks as the memory-request log reports them. The
// settings block is at 0x0100, the status block at 0x0102 and the triggers block at 0x0104. The
// backend's message table shows settings on control selector 1, channel 0, so an address reads as
// the control selector in the high byte and the channel in the low byte.
constexpr std::uint16_t kSettings = 0x0100;
constexpr std::uint16_t kStatus = 0x0102;
constexpr std::uint16_t kTriggers = 0x0104;

// The command word a triggers write carries.
P::Command commandIn(const MemoryRequest& write)
{
    // Reads the first two payload bytes as a little-endian word: bytes {0x05, 0x00} give command
    // value 5. at() throws if the write carried fewer than two bytes.
    return static_cast<P::Command>(write.data.at(0) | (write.data.at(1) << 8));
}

// Splits a signed 16-bit value into little-endian bytes through two's complement. For example,
// -3072 is 0xF400, so the result is {0x00, 0xF4}.
std::vector<std::uint8_t> int16Bytes(std::int16_t value)
{
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

// Tests that open a PelloDevice on the bus and then compare what the device object holds with the
// bus's own memory and call log.
class PelloDeviceTest : public StandinBusTest
{
protected:
    // Bus id of the most recently plugged device. openPello and the tests that plug by hand
    // overwrite it, so the helpers always act on the last device plugged.
    int deviceId = 0;

    // Plugs a device from the spec, wraps it in a PelloDevice with a new backend and opens it.
    // allowDfu is passed straight to open, so tests of DFU-mode devices must pass true.
    std::shared_ptr<PelloDevice> openPello(const DeviceSpec& spec = {.model = Model::pello}, bool allowDfu = false)
    {
        deviceId = plug(spec);
        auto device =
            std::make_shared<PelloDevice>(driverId(deviceId), std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(allowDfu);
        return device;
    }

    // Copies the device memory's current settings block into the struct, bypassing the
    // PelloDevice. The memcpy assumes the bus returns at least sizeof(iface_settings_t) bytes.
    P::iface_settings_t hardwareSettings()
    {
        P::iface_settings_t settings{};
        const auto bytes = bus.memory(deviceId, kSettings);
        std::memcpy(&settings, bytes.data(), sizeof settings);
        return settings;
    }

    // Simulates a change made on the hardware by writing straight into device memory, so the
    // PelloDevice only learns of it by reading. The value is stored as dB × 256: -12.0 dB becomes
    // -3072, bytes {0x00, 0xF4}.
    void turnHeadphoneKnob(double dB)
    {
        bus.changeOnHardware(deviceId, kSettings, P::settings::headphone_volume.field.offset,
                             int16Bytes(static_cast<std::int16_t>(dB * 256)));
    }

    // Finds the newest write to the settings address by scanning the write log from the end, and
    // decodes it. If no settings block was written, it records a non-fatal test failure and
    // returns a zeroed struct, so the caller's assertions still run.
    P::iface_settings_t lastWrittenSettings()
    {
        for (const auto& request : writes() | std::views::reverse)
            if (request.address() == kSettings)
            {
                P::iface_settings_t settings{};
                std::memcpy(&settings, request.data.data(), sizeof settings);
                return settings;
            }
        ADD_FAILURE() << "no settings block was written";
        return {};
    }
};

// ---- request codes ----

struct FirmwareCodesCase
{
    // Case label, used both by PrintTo and as the generated test name.
    const char* name;
    FirmwareVersion firmware;
    bool dfuMode;
    // Request-code selector the backend is expected to hold after open.
    std::uint8_t selector;
    // Expected request codes for a message read and a message write. In the DFU-mode case they are
    // 0, and they are never checked because the test returns before any exchange.
    std::uint64_t readCode;
    std::uint64_t writeCode;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const FirmwareCodesCase& c, std::ostream* os)
{
    *os << c.name;
}

class PelloRequestCodeTest : public PelloDeviceTest, public ::testing::WithParamInterface<FirmwareCodesCase>
{
};

TEST_P(PelloRequestCodeTest, FirmwareChoosesTheRequestCodesAtOpen)
{
    const FirmwareCodesCase& c = GetParam();
    // allowDfu is true so that the DFU-mode case can open at all.
    auto device = openPello({.model = Model::pello, .firmware = c.firmware, .dfuMode = c.dfuMode}, true);
    // The selector lives on the local USB backend type, so the generic backend pointer is
    // downcast. A null result ends the test before it is dereferenced.
    auto* backend = dynamic_cast<VRN::LocalUSBVarnelDeviceBackend*>(device->getBackend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->getRequestCodeSelector(), c.selector);
    // A device in DFU mode exchanges no API messages, so only its selector is checked.
    if (c.dfuMode)
        return;
    EXPECT_EQ(device->getDeviceInfo().apiVersion, 1);

    P::SettingsMessage settings;
    // Clears the log after open so that only the following read and write are counted, in that
    // order.
    bus.clearCallLog();
    device->readMessage(settings);
    device->writeMessage(settings);
    const auto requests = memoryRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].requestCode, c.readCode);
    EXPECT_EQ(requests[1].requestCode, c.writeCode);
}

// Firmware below 1.11.0 uses selector 2 with code 0x03 both ways. From 1.11.0 it uses selector 1,
// with 0x85 for reads and 0x05 for writes. A 1.11.0 device in DFU mode still gets selector 1.
INSTANTIATE_TEST_SUITE_P(Firmware, PelloRequestCodeTest,
                         ::testing::Values(FirmwareCodesCase{"Firmware_1_0_6", {1, 0, 6}, false, 2, 0x03, 0x03},
                                           FirmwareCodesCase{"Firmware_1_10_9", {1, 10, 9}, false, 2, 0x03, 0x03},
                                           FirmwareCodesCase{"Firmware_1_11_0", {1, 11, 0}, false, 1, 0x85, 0x05},
                                           FirmwareCodesCase{"Firmware_1_11_0_InDfuMode", {1, 11, 0}, true, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PelloDeviceTest, NewFirmwareSpeaksApiVersionOneWhateverItsApiMessageSays)
{
    // The API message, asked with the old codes, gets no answer from this firmware.
    auto device = openPello({.model = Model::pello, .firmware = FirmwareVersion{1, 12, 0}});
    // The API version is reported as 1.0 even though the API message read gave no usable answer,
    // and a full cycle still succeeds.
    const auto info = device->getDeviceInfo();
    EXPECT_EQ(info.apiVersion, 1);
    EXPECT_EQ(info.apiRevision, 0);
    EXPECT_NO_THROW(device->sync(true));
}

// ---- open ----

TEST_F(PelloDeviceTest, OpenReadsSettingsDriverValuesAndStatusAndMakesPendingEqual)
{
    deviceId = plug({.model = Model::pello});
    // Sets the ASIO size before open so that open's driver read can be checked against 512.
    bus.setAsioBufferSize(512);
    auto device =
        std::make_shared<PelloDevice>(driverId(deviceId), std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    // Clearing after construction and before open leaves only open's own requests in the log.
    bus.clearCallLog();
    device->open(false);

    std::vector<std::uint16_t> reads;
    for (const auto& request : memoryRequests())
        reads.push_back(request.address());
    // Open reads in a fixed order: the API version block (control selector 0, channel 10 in the
    // backend's message table), then settings, then status.
    EXPECT_EQ(reads, (std::vector<std::uint16_t>{0x000A, kSettings, kStatus}));
    // 128 is the size of the settings block, as the backend's message table shows. Open copies the
    // hardware block into current and then makes pending match it, so a first cycle has nothing to
    // send.
    EXPECT_EQ(std::memcmp(device->settings().current().data(), bus.memory(deviceId, kSettings).data(), 128), 0);
    EXPECT_EQ(std::memcmp(device->settings().pending().data(), device->settings().current().data(), 128), 0);
    EXPECT_EQ(device->sampleRate().get(), bus.device(deviceId)->sampleRate);
    EXPECT_EQ(device->bufferSize().get(), 512u);
    EXPECT_EQ(device->sampleRate().pending(), device->sampleRate().current());
}

TEST_F(PelloDeviceTest, RememberedBufferSizeIsRestoredByTheFirstCycle)
{
    struct Case
    {
        std::uint16_t remembered;
        std::uint32_t driverAfterSync;
    };
    // Each case pairs a remembered size with the driver size expected after one full cycle.
    // Accepted sizes (256, 2048) are restored. Values that are not accepted (300, 0) leave the
    // driver at its 512.
    for (const Case c : {Case{256, 256}, Case{300, 512}, Case{2048, 2048}, Case{0, 512}})
    {
        deviceId = plug({.model = Model::pello});
        bus.setAsioBufferSize(512);
        // Little-endian bytes of the remembered size: 300 becomes {0x2C, 0x01}.
        const auto bytes = std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.remembered & 0xFF),
                                                     static_cast<std::uint8_t>(c.remembered >> 8)};
        bus.changeOnHardware(deviceId, kSettings, P::settings::gui_persistent_buffer_size.offset, bytes);
        auto device =
            std::make_shared<PelloDevice>(driverId(deviceId), std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(false);
        device->sync(true);
        EXPECT_EQ(bus.asioBufferSize(), c.driverAfterSync) << "remembered " << c.remembered;
        EXPECT_EQ(device->bufferSize().get(), c.driverAfterSync);
        // Resets the bus so that the next case plugs into an empty bus.
        bus.reset();
    }
}

// ---- the poll cycle ----

TEST_F(PelloDeviceTest, CycleWithoutChangesOnlyReadsTheStatus)
{
    auto device = openPello();
    bus.clearCallLog();
    // sync(false) is the light cycle. With nothing pending it reads only the status block and
    // makes no driver set calls.
    device->sync(false);
    const auto requests = memoryRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, Function::AudioControlRequestGet);
    EXPECT_EQ(requests[0].address(), kStatus);
    EXPECT_TRUE(calls(Function::SetSampleRate).empty());
    EXPECT_TRUE(calls(Function::SetASIOBufferPreferredSize).empty());
}

TEST_F(PelloDeviceTest, ReadAllCycleReadsStatusThenSettingsAndDriverValues)
{
    auto device = openPello();
    bus.clearCallLog();
    device->sync(true);
    std::vector<std::uint16_t> reads;
    for (const auto& request : memoryRequests())
        reads.push_back(request.address());
    // sync(true) reads status before settings. It also reads the sample rate and the ASIO buffer
    // size once each, and writes nothing when nothing changed.
    EXPECT_EQ(reads, (std::vector<std::uint16_t>{kStatus, kSettings}));
    EXPECT_EQ(calls(Function::GetCurrentSampleRate).size(), 1u);
    EXPECT_EQ(calls(Function::GetASIOInstanceInfo).size(), 1u);
    EXPECT_TRUE(writes().empty());
}

TEST_F(PelloDeviceTest, UserChangeAndHardwareChangeMeetInOneWrite)
{
    auto device = openPello();
    // A change on the application side goes into pending. The knob change goes into device memory
    // behind the PelloDevice's back.
    P::settings::mic_gain.set(device->settings().pending().get(), 42.0);
    turnHeadphoneKnob(-12.0);
    bus.clearCallLog();

    device->sync(true);

    // Exactly one settings write carries both changes. The user's field is merged onto the freshly
    // read hardware block instead of overwriting it with the stale copy.
    ASSERT_EQ(writtenAddresses(), (std::vector<std::uint16_t>{kSettings}));
    const auto written = lastWrittenSettings();
    EXPECT_DOUBLE_EQ(P::settings::mic_gain.get(written), 42.0);
    EXPECT_DOUBLE_EQ(P::settings::headphone_volume.get(written), -12.0) << "the hardware's change is kept";
    EXPECT_DOUBLE_EQ(P::settings::mic_gain.get(device->settings().current().get()), 42.0);
    EXPECT_DOUBLE_EQ(P::settings::headphone_volume.get(device->settings().current().get()), -12.0);
    // After the write, pending equals current again, which is why the next cycle sends nothing.
    EXPECT_EQ(std::memcmp(device->settings().pending().data(), device->settings().current().data(), 128), 0);
    EXPECT_TRUE(device->settings().wasChangedInLastCycle());

    bus.clearCallLog();
    device->sync(true);
    EXPECT_TRUE(writes().empty()) << "a change is sent once";
    EXPECT_FALSE(device->settings().wasChangedInLastCycle());
}

// A driver that reports success but fills in no value (the fault soak's zero-byte answers) leaves
// the rate and the buffer size as they were: a rate of 0 Hz would reach the page as a change of
// the rate (and out of 96 kHz), which switches the inputs' processing.
TEST_F(PelloDeviceTest, DriverValuesAnsweredWithoutAValueKeepTheirLastReading)
{
    auto device = openPello();
    const auto rate = device->sampleRate().current();
    const auto frames = device->bufferSize().current();
    ASSERT_NE(rate, 0u);
    ASSERT_NE(frames, 0u);
    for (auto function : {Function::GetCurrentSampleRate, Function::GetASIOInstanceInfo})
    {
        // Each driver read in turn reports success with no bytes. The fault is cleared before the
        // checks so that later cycles read normally.
        bus.injectFault(function, Fault{.status = tusb::kStatusOk, .zeroBytes = true});
        device->sync(true);
        bus.clearFaults();
        EXPECT_EQ(device->sampleRate().current(), rate) << varnel::standin::functionName(function);
        EXPECT_EQ(device->bufferSize().current(), frames) << varnel::standin::functionName(function);
        // isChanged staying false shows that no zero rate was recorded as a change.
        EXPECT_FALSE(device->sampleRate().isChanged()) << varnel::standin::functionName(function);
    }
}

TEST_F(PelloDeviceTest, HardwareChangeShowsAsChangeBetweenCurrentAndPrevious)
{
    auto device = openPello();
    turnHeadphoneKnob(-30.0);
    device->sync(true);
    // previous holds the block from the cycle before, so only the knob's field differs. One more
    // cycle with no hardware change makes previous equal current again.
    EXPECT_TRUE(P::settings::headphone_volume.isChanged(device->settings().current().get(),
                                                        device->settings().previous().get()));
    EXPECT_FALSE(
        P::settings::mic_gain.isChanged(device->settings().current().get(), device->settings().previous().get()));
    device->sync(true);
    EXPECT_FALSE(P::settings::headphone_volume.isChanged(device->settings().current().get(),
                                                         device->settings().previous().get()));
}

TEST_F(PelloDeviceTest, TriggersAreSentOnceAfterTheSettings)
{
    auto device = openPello();
    P::settings::mic_mute.set(device->settings().pending().get(), true);
    // setCommand puts the command into the triggers message. The next cycle sends it and then
    // clears it.
    P::setCommand(device->triggers().get(), P::Command::ResetLedColors);
    bus.clearCallLog();

    device->sync(false);
    // Settings go out before the triggers, in the same cycle.
    EXPECT_EQ(writtenAddresses(), (std::vector<std::uint16_t>{kSettings, kTriggers}));
    EXPECT_TRUE(device->triggers().isEmpty());

    bus.clearCallLog();
    device->sync(false);
    // The second cycle writes nothing, so neither the settings nor the trigger is sent twice.
    EXPECT_TRUE(writes().empty());
}

TEST_F(PelloDeviceTest, SampleRateAndBufferSizeChangesGoThroughTheDriver)
{
    auto device = openPello();
    device->sampleRate().set(96000);
    // 128 is accepted and 100 refused, which shows setPendingBufferSize checks the size before it
    // queues it.
    EXPECT_TRUE(device->setPendingBufferSize(128));
    EXPECT_FALSE(device->setPendingBufferSize(100));
    bus.clearCallLog();

    device->sync(false);

    EXPECT_EQ(bus.device(deviceId)->sampleRate, 96000u);
    EXPECT_EQ(bus.asioBufferSize(), 128u);
    EXPECT_EQ(device->sampleRate().get(), 96000u);
    EXPECT_EQ(device->bufferSize().get(), 128u);
    // The cycle also stores the applied buffer size in the settings block's persistent field, and
    // that is what open's remembered-size restore reads.
    EXPECT_EQ(P::settings::gui_persistent_buffer_size.load(lastWrittenSettings()), 128)
        << "the device remembers the buffer size";
}

// ---- mended faults ----

TEST_F(PelloDeviceTest, ChangeWhoseWriteFailedIsSentByTheNextCycle)
{
    auto device = openPello();
    // The value must differ at the start, otherwise the later check could not show that the retry
    // wrote it.
    ASSERT_NE(P::settings::mic_gain.get(hardwareSettings()), 37.5);
    P::settings::mic_gain.set(device->settings().pending().get(), 37.5);
    // The fault fails one write, and only writes to the settings address.
    bus.injectFault(Function::AudioControlRequestSet, Fault{.status = tusb::kStatusTimeout, .times = 1}, kSettings);

    EXPECT_THROW(device->sync(true), VRN::Exceptions::USBBackendException);
    // The failed cycle left the hardware unchanged, so mic_gain is still pending for the next
    // cycle.
    EXPECT_NE(P::settings::mic_gain.get(hardwareSettings()), 37.5);

    turnHeadphoneKnob(-9.0); // meanwhile on the hardware
    bus.clearCallLog();
    device->sync(true);

    ASSERT_EQ(writtenAddresses(), (std::vector<std::uint16_t>{kSettings}));
    EXPECT_DOUBLE_EQ(P::settings::mic_gain.get(hardwareSettings()), 37.5);
    // The retry merges the pending change onto a fresh read, so the knob's -9 dB survives next to
    // the retried gain.
    EXPECT_DOUBLE_EQ(P::settings::headphone_volume.get(hardwareSettings()), -9.0)
        << "the retry must not send back a stale value over the hardware's change";
    EXPECT_DOUBLE_EQ(P::settings::mic_gain.get(device->settings().current().get()), 37.5);
}

TEST_F(PelloDeviceTest, HardwareChangeReadInAFailedCycleIsNotOverwrittenLater)
{
    auto device = openPello();
    turnHeadphoneKnob(-15.0);
    P::setCommand(device->triggers().get(), P::Command::ResetLedColors);
    // Only the triggers write fails, after the cycle has already read the knob change at -15 dB.
    bus.injectFault(Function::AudioControlRequestSet, Fault{.status = tusb::kStatusTimeout, .times = 1}, kTriggers);
    EXPECT_THROW(device->sync(true), VRN::Exceptions::USBBackendException);

    P::settings::mic_mute.set(device->settings().pending().get(), true);
    device->sync(true);

    // The later settings write keeps -15 dB. The value read in the failed cycle counts as hardware
    // state, not as a pending change to undo.
    EXPECT_DOUBLE_EQ(P::settings::headphone_volume.get(hardwareSettings()), -15.0);
    EXPECT_TRUE(P::settings::mic_mute.get(hardwareSettings()));
    EXPECT_TRUE(device->triggers().isEmpty()) << "the failed trigger went out with the next cycle";
}

TEST_F(PelloDeviceTest, AFailedModeSwitchIsNotSentLaterByThePollCycle)
{
    auto device = openPello();
    bus.injectFault(Function::AudioControlRequestSet, Fault{.status = tusb::kStatusTimeout, .times = 1}, kTriggers);
    // A failed switch throws and also leaves triggers empty, so the poll cycle cannot send the
    // switch later.
    EXPECT_THROW(device->setDeviceMode(PelloDeviceMode::macosStreaming), VRN::Exceptions::USBBackendException);
    EXPECT_TRUE(device->triggers().isEmpty());

    bus.clearCallLog();
    device->sync(true);
    for (const auto& request : writes())
        EXPECT_NE(request.address(), kTriggers) << "the switch the caller was told had failed went out";
    // 0x0004 is the product id that the mode test maps to mode 0, so the device never switched.
    EXPECT_EQ(bus.device(deviceId)->productId, 0x0004);
}

TEST_F(PelloDeviceTest, ADeviceHeldAfterItsRestartStaysAwayUntilReturned)
{
    auto device = openPello();
    // The bus keeps the device off the bus after it restarts, until returnToBus brings it back.
    bus.setHoldAfterRestart(deviceId, true);
    device->setDeviceMode(PelloDeviceMode::macosStreaming);

    auto state = bus.device(deviceId);
    EXPECT_FALSE(state->onBus);
    EXPECT_TRUE(bus.presentInterfacePaths().empty());
    EXPECT_THROW(device->sync(true), VRN::Exceptions::USBBackendException) << "the old handle died with the restart";

    EXPECT_TRUE(bus.returnToBus(deviceId));
    // returnToBus reports whether it did anything, so a second call on a device already back
    // returns false.
    EXPECT_FALSE(bus.returnToBus(deviceId)) << "already back";
    state = bus.device(deviceId);
    EXPECT_TRUE(state->onBus);
    EXPECT_EQ(state->productId, 0x0002);
    // After the mode switch, the device comes back under product id 0x0002 (mode 1) and has been
    // enumerated twice.
    EXPECT_EQ(state->enumerations, 2);
    ASSERT_EQ(bus.presentInterfacePaths().size(), 1u);
    EXPECT_NE(bus.presentInterfacePaths()[0].find(L"PID_0002"), std::wstring::npos);
}

TEST_F(PelloDeviceTest, TheCustomButtonDoesWhatItsShortPressActionSays)
{
    struct Case
    {
        std::uint8_t action;
        // Each case sets the short-press action, then checks one settings byte after every press
        // against the listed values. For example, action 12 steps mic.preamp_style through 1, 2
        // and back to 0.
        std::size_t offset;                // the byte the press changes
        std::vector<std::uint8_t> presses; // its value after each press
    };
    const Case cases[] = {
        {0, offsetof(P::iface_settings_t, headphone.mute), {0, 0}},
        {1, offsetof(P::iface_settings_t, headphone.mute), {1, 0}},
        {1, offsetof(P::iface_settings_t, speaker.mute), {0, 1}},
        {2, offsetof(P::iface_settings_t, mic.mute), {1, 0}},
        {8, offsetof(P::iface_settings_t, headphone.dim_enabled), {1, 0}},
        {9, offsetof(P::iface_settings_t, headphone.mono_switch_enabled), {1, 0}},
        {12, offsetof(P::iface_settings_t, mic.preamp_style), {1, 2, 0}},
        {13, offsetof(P::iface_settings_t, inst.preamp_style), {1, 2, 0}},
        {14, offsetof(P::iface_settings_t, led.brightness), {100, 40, 80}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.action));
        // Each case starts on a fresh device and is reset at the end, so byte values do not carry
        // over between actions.
        deviceId = plug({.model = Model::pello});
        const std::uint8_t action[] = {c.action};
        ASSERT_TRUE(
            bus.changeOnHardware(deviceId, kSettings, offsetof(P::iface_settings_t, touch.custom_short), action));
        // touch_event is read from the status block before the presses. The later inequality only
        // shows that it changed, not by how much.
        const auto touchBefore = bus.memory(deviceId, kStatus)[offsetof(P::iface_status_t, touch_event)];
        for (std::size_t i = 0; i < c.presses.size(); ++i)
        {
            ASSERT_TRUE(bus.pressCustomButton(deviceId));
            EXPECT_EQ(bus.memory(deviceId, kSettings)[c.offset], c.presses[i]) << "press " << i + 1;
        }
        EXPECT_NE(bus.memory(deviceId, kStatus)[offsetof(P::iface_status_t, touch_event)], touchBefore)
            << "every press is reported";
        bus.reset();
    }
}

TEST_F(PelloDeviceTest, AFactoryResetBringsEverySettingBackToTheDevicesDefaults)
{
    auto device = openPello();
    const auto defaults = bus.memory(deviceId, kSettings);
    P::settings::mic_mute.set(device->settings().pending().get(), true);
    P::settings::headphone_volume.set(device->settings().pending().get(), -3.0);
    // Writes four bytes starting at led.brightness, so the fields laid out after it change as
    // well.
    const std::uint8_t changed[] = {100, 0x12, 0x34, 0x56};
    bus.changeOnHardware(deviceId, kSettings, offsetof(P::iface_settings_t, led.brightness), changed);
    device->sync(true);
    // Confirms that the setup really moved the settings away from the defaults before the reset is
    // tested.
    ASSERT_NE(bus.memory(deviceId, kSettings), defaults);

    P::setCommand(device->triggers().get(), P::Command::FactoryReset);
    device->sync(true);
    // The reset restores device memory in the same cycle that sends the trigger. The object's
    // current copy only catches up on the following cycle.
    EXPECT_EQ(bus.memory(deviceId, kSettings), defaults);
    device->sync(true);
    EXPECT_FALSE(P::settings::mic_mute.get(device->settings().current().get())) << "read back by the next cycle";
}

TEST_F(PelloDeviceTest, FailedSampleRateSetKeepsTheDevicesRateAndIsLogged)
{
    auto device = openPello();
    const std::uint32_t before = device->sampleRate().get();
    // The bus refuses a rate of 12345, as the backend test shows with a -1 result.
    device->sampleRate().set(12345); // a rate the device does not run
    LogCapture log;

    device->sync(false);

    EXPECT_EQ(device->sampleRate().get(), before);
    // On failure, both current and pending go back to the device's rate, so the next cycle has no
    // rate change to retry.
    EXPECT_EQ(device->sampleRate().pending(), before);
    EXPECT_TRUE(log.contains("info Failed to set the sample rate to 12345 Hz"));
    bus.clearCallLog();
    device->sync(false);
    EXPECT_TRUE(calls(Function::SetSampleRate).empty()) << "a refused rate is not asked for again";
}

TEST_F(PelloDeviceTest, FailedBufferSizeSetKeepsTheDriversSizeAndIsLogged)
{
    auto device = openPello();
    // The full cycle below picks up 512 as the current buffer size before the failing set.
    bus.setAsioBufferSize(512);
    device->sync(true);
    device->setPendingBufferSize(64);
    bus.injectFault(Function::SetASIOBufferPreferredSize, Fault{.status = tusb::kStatusFailed, .times = 1});
    LogCapture log;

    device->sync(false);

    // The refused size is not taken over. The object and the driver both keep 512, and the attempt
    // is logged.
    EXPECT_EQ(device->bufferSize().get(), 512u);
    EXPECT_EQ(bus.asioBufferSize(), 512u);
    EXPECT_TRUE(log.contains("info Failed to set the buffer size to 64 frames"));
}

// ---- device mode ----

TEST_F(PelloDeviceTest, DeviceModeFollowsTheProductId)
{
    struct Case
    {
        std::uint16_t productId;
        int mode; // -1: not recognised
    };
    // 0x0004 maps to mode 0 and 0x0002 to mode 1. 0x000A is opened as a DFU-mode device, and
    // asking its mode throws.
    for (const Case c : {Case{0x0004, 0}, Case{0x0002, 1}, Case{0x000A, -1}})
    {
        auto device =
            openPello({.model = Model::pello, .productId = c.productId, .dfuMode = c.productId == 0x000A}, true);
        if (c.mode < 0)
            EXPECT_EQ(errorOf<std::runtime_error>([&] { device->getDeviceMode(); }), "Device mode not recognized");
        else
            EXPECT_EQ(static_cast<int>(device->getDeviceMode()), c.mode);
        bus.reset();
    }
    // A PelloDevice that was never opened throws when asked for its mode, and this check does not
    // depend on any plugged device.
    PelloDevice closed({0xE4B9, 4, ""}, std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    EXPECT_EQ(errorOf<std::runtime_error>([&] { closed.getDeviceMode(); }), "Device must be opened first.");
}

TEST_F(PelloDeviceTest, SwitchingTheModeSendsTheCommandAtOnce)
{
    auto device = openPello({.model = Model::pello, .productId = 0x0002});
    bus.clearCallLog();
    device->setDeviceMode(PelloDeviceMode::macosStreaming);
    // A device already in mode 1 sends nothing when asked for mode 1.
    EXPECT_TRUE(writes().empty()) << "already in mode 1";

    // An out-of-range mode value throws before anything is sent.
    EXPECT_EQ(errorOf<std::runtime_error>([&] { device->setDeviceMode(static_cast<PelloDeviceMode>(7)); }),
              "Device mode not recognized");

    device->setDeviceMode(PelloDeviceMode::normal);
    const auto sent = writes();
    ASSERT_EQ(sent.size(), 1u);
    // The mode command goes out at once as a triggers write, not on the next cycle, and triggers
    // are empty afterwards.
    EXPECT_EQ(sent[0].address(), kTriggers);
    EXPECT_EQ(commandIn(sent[0]), P::Command::SwitchToDeviceMode0);
    EXPECT_TRUE(device->triggers().isEmpty());

    auto standard = openPello({.model = Model::pello, .productId = 0x0004});
    bus.clearCallLog();
    standard->setDeviceMode(PelloDeviceMode::macosStreaming);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(commandIn(writes()[0]), P::Command::SwitchToDeviceMode1);
}

// ---- firmware ----

TEST_F(PelloDeviceTest, FirmwareUpdateKeepsTheDevicesSettings)
{
    auto device = openPello();
    // Replaces the backend's sleep with a no-op so the update's waits take no time.
    dynamic_cast<VRN::VarnelDeviceThesyconWinBackend&>(*device->getBackend())
        .setSleepFunction([](std::chrono::milliseconds) {});
    VRN::DfuFile file;
    file.image.assign(512, 0x22);
    std::atomic<int> progress{0};
    bus.clearCallLog();

    // updateFirmware returns 1 on success and leaves the device closed. The backend test shows
    // that a start flag of 0x10 means clearFlags was false.
    EXPECT_EQ(device->updateFirmware(file, progress), 1);
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(calls(Function::StartDfuDownload).at(0).args[2], 0x10u);
}

} // namespace
