// The device base class: open and mode rules, message checks, device information, version
// comparison, id matching and the firmware update hand-over to the back end.

#include "DeviceTestSupport.h"

#include "device/VarnelDevice.h"
#include "device/marsk/MarskApiV1.h"
#include "device/pello/PelloApiV1.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{

using namespace varnel::testing;
using varnel::standin::DeviceSpec;
using varnel::standin::Fault;
using varnel::standin::Model;
using VRN::VarnelDevice;
namespace P = VRN::Pello::APIv1;

// Each test plugs a device into the fixture's bus with plug, then builds a VarnelDevice for it
// with deviceFor; bus, plug, driverId, calls and memoryRequests all come from the base fixture.
class VarnelDeviceTest : public StandinBusTest
{
protected:
    std::unique_ptr<VarnelDevice> deviceFor(int id)
    {
        // Every call makes a new back end, so two devices built for the same id share no back-end
        // state. AnyVarnelDeviceIds is the id list that matchesIds checks, as traced in the id
        // test below.
        return std::make_unique<VarnelDevice>(driverId(id), VRN::AnyVarnelDeviceIds,
                                              std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    }
};

TEST_F(VarnelDeviceTest, OpenInApplicationModeReadsTheMessageApiVersion)
{
    const int id = plug({.model = Model::pello});
    // The two bytes put at 0x000A are what open reads back: 1 becomes apiVersion and 7 becomes
    // apiRevision. The status read at the end only succeeds because that version was read.
    bus.changeOnHardware(id, 0x000A, 0, std::vector<std::uint8_t>{1, 7});
    auto device = deviceFor(id);
    EXPECT_FALSE(device->isOpen());

    EXPECT_EQ(device->open(false), 1);

    const VRN::DeviceInfo info = device->getDeviceInfo();
    EXPECT_EQ(info.apiVersion, 1);
    EXPECT_EQ(info.apiRevision, 7);
    EXPECT_FALSE(info.dfuMode);
    // Index 2 of the descriptor texts holds the serial of the id the device was opened with.
    EXPECT_EQ(info.descriptorTexts[2], driverId(id).serial);
    P::StatusMessage status;
    EXPECT_EQ(device->readMessage(status), 64);
}

TEST_F(VarnelDeviceTest, FailedApiVersionReadLeavesTheDeviceOpenButRefusingMessages)
{
    const int id = plug({.model = Model::pello});
    // The failure hits only the first get request at 0x000A, which is the version read made during
    // open. Open still returns 1 and apiVersion stays 0. Both message directions then throw the
    // version error, which comes before the direction check.
    bus.injectFault(Function::AudioControlRequestGet, Fault{.status = tusb::kStatusTimeout, .times = 1}, 0x000A);
    auto device = deviceFor(id);
    EXPECT_EQ(device->open(false), 1);
    EXPECT_EQ(device->getDeviceInfo().apiVersion, 0);

    P::StatusMessage status;
    P::TriggersMessage triggers;
    EXPECT_EQ(errorOf<std::invalid_argument>([&] { device->readMessage(status); }),
              "Message API version not supported by the device.");
    EXPECT_EQ(errorOf<std::invalid_argument>([&] { device->writeMessage(triggers); }),
              "Message API version not supported by the device.");
}

TEST_F(VarnelDeviceTest, DfuModeOpensOnlyWhenAllowed)
{
    const int id = plug({.model = Model::pello, .dfuMode = true});
    auto refused = deviceFor(id);
    // Opening without permission throws. Yet the device information read before the throw is kept,
    // and close on this half-opened device is allowed.
    EXPECT_EQ(errorOf<VRN::Exceptions::USBBackendException>([&] { refused->open(false); }), "Device in DFU mode");
    EXPECT_TRUE(refused->getDeviceInfo().dfuMode) << "the information stays set";
    refused->close();

    auto allowed = deviceFor(id);
    bus.clearCallLog();
    EXPECT_EQ(allowed->open(true), 1);
    EXPECT_TRUE(allowed->getDeviceInfo().dfuMode);
    // The log is cleared first so that only calls made by open(true) count. Its empty memory log
    // shows the message API version is not read in DFU mode.
    EXPECT_TRUE(memoryRequests().empty()) << "no message is read from a device in DFU mode";
}

TEST_F(VarnelDeviceTest, OpenFailsForADeviceThatIsNotThere)
{
    // No device with this id is plugged in, so the back end's own open error comes through
    // unchanged and the device stays closed.
    auto device = std::make_unique<VarnelDevice>(VRN::VarnelDeviceID{0xE4B9, 4, "NOPE"}, VRN::PelloDeviceIds,
                                                 std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    EXPECT_EQ(errorOf<VRN::Exceptions::USBBackendException>([&] { device->open(true); }),
              "THESYCON: Failed to open the device.");
    EXPECT_FALSE(device->isOpen());
}

// A back end that finds every device but cannot read its properties.
class PropertylessBackend : public VRN::IVarnelDeviceBackend
{
public:
    int readMessage(VRN::IMessage&) override { return 0; }
    int writeMessage(VRN::IMessage&) override { return 0; }
    int setSampleRate(std::uint32_t) override { return -1; }
    int getSampleRate(std::uint32_t&) override { return -1; }
    bool setBufferSize(std::uint32_t) override { return false; }
    bool getBufferSize(std::uint32_t&) override { return false; }
    // open succeeds and only readDeviceInfo fails. The open test below therefore checks just the
    // missing-information path.
    int open(const VRN::VarnelDeviceID&) override { return 1; }
    int close() override { return 1; }
    std::vector<VRN::VarnelDeviceID> enumerateDevices(const VRN::DeviceFilter&) override { return {}; }
    std::vector<VRN::VarnelDeviceID> enumerateUsbDevices(const VRN::DeviceFilter&) override { return {}; }
    std::optional<VRN::DeviceInfo> readDeviceInfo() override { return std::nullopt; }
    int downloadFirmware(const VRN::VarnelDeviceID&, const VRN::UsbIdList&, std::span<const std::uint8_t>,
                         std::atomic<int>&, bool) override
    {
        return 0;
    }
    bool isInDfuMode() override { return false; }
    bool setDfuMode(bool) override { return false; }
};

TEST(VarnelDeviceWithoutDriverTest, OpenWithoutDeviceInformationFails)
{
    VarnelDevice device({0xE4B9, 4, ""}, VRN::PelloDeviceIds, std::make_unique<PropertylessBackend>());
    // The back end reports success, but with no device information the device throws and isOpen
    // stays false.
    EXPECT_EQ(errorOf<VRN::Exceptions::USBBackendException>([&] { device.open(true); }), "Failed to read device info");
    EXPECT_FALSE(device.isOpen());
}

// Each message passed here also has the wrong direction. Getting the APP-mode error instead shows
// the mode check runs first, for a closed device and for one opened in DFU mode alike. No
// operation reaches memory.
TEST_F(VarnelDeviceTest, StateErrorsComeBeforeLookingAtTheMessage)
{
    const int app = plug({.model = Model::pello});
    const int dfu = plug({.model = Model::marsk, .dfuMode = true});
    auto closed = deviceFor(app);
    auto inDfu = deviceFor(dfu);
    // open(true) is needed here: open(false) throws for a device in DFU mode.
    inDfu->open(true);

    P::StatusMessage notWritable;
    P::TriggersMessage notReadable;
    std::uint32_t value = 0;
    for (VarnelDevice* device : {closed.get(), inDfu.get()})
    {
        const std::function<void()> operations[] = {
            [&] { device->writeMessage(notWritable); },
            [&] { device->readMessage(notReadable); },
            [&] { device->sync(true); },
            [&] { device->setSampleRate(48000); },
            [&] { device->getSampleRate(value); },
            [&] { device->setBufferSize(256); },
            [&] { device->getBufferSize(value); },
        };
        for (const auto& operation : operations)
            EXPECT_EQ(errorOf<std::runtime_error>(operation), "Device must be opened in APP mode.");
    }
    EXPECT_TRUE(memoryRequests().empty());
}

TEST_F(VarnelDeviceTest, MessagesOfTheWrongDirectionAreRefused)
{
    auto device = deviceFor(plug({.model = Model::pello}));
    device->open(false);
    P::StatusMessage status;
    P::TriggersMessage triggers;
    bus.clearCallLog();
    EXPECT_EQ(errorOf<std::invalid_argument>([&] { device->writeMessage(status); }), "Message is not writable.");
    EXPECT_EQ(errorOf<std::invalid_argument>([&] { device->readMessage(triggers); }), "Message is not readable.");
    EXPECT_TRUE(memoryRequests().empty());
}

// After close, getDeviceInfo and isFirmwareOlderThan throw "opened first" rather than the APP-mode
// error. These two therefore need the device open in any mode.
TEST_F(VarnelDeviceTest, CloseForgetsTheInformationAndClosesTheBackEnd)
{
    auto device = deviceFor(plug({.model = Model::pello}));
    device->open(false);
    bus.clearCallLog();
    EXPECT_EQ(device->close(), 1);
    EXPECT_EQ(calls(Function::CloseDevice).size(), 1u);
    EXPECT_EQ(errorOf<std::runtime_error>([&] { device->getDeviceInfo(); }), "Device must be opened first.");
    EXPECT_EQ(errorOf<std::runtime_error>([&] { device->isFirmwareOlderThan(VRN::DfuFile{}); }),
              "Device must be opened first.");
}

TEST_F(VarnelDeviceTest, BaseSyncOfAnOpenDeviceDoesNothing)
{
    auto device = deviceFor(plug({.model = Model::pello}));
    device->open(false);
    bus.clearCallLog();
    // In the base class these four calls leave the bus untouched.
    device->sync(true);
    device->readAll();
    device->readStatus();
    device->readLevels();
    EXPECT_TRUE(bus.callLog().empty());
}

TEST_F(VarnelDeviceTest, SampleRateAndBufferSizeForwardToTheDriver)
{
    const int id = plug({.model = Model::pello});
    auto device = deviceFor(id);
    device->open(false);
    EXPECT_EQ(device->setSampleRate(44100), 4);
    std::uint32_t rate = 0;
    EXPECT_EQ(device->getSampleRate(rate), 4);
    EXPECT_EQ(rate, 44100u);
    // A rate the driver refuses comes back as -1, while an accepted one returns 4.
    EXPECT_EQ(device->setSampleRate(1), -1);
    EXPECT_TRUE(device->setBufferSize(1024));
    std::uint32_t frames = 0;
    EXPECT_TRUE(device->getBufferSize(frames));
    EXPECT_EQ(frames, 1024u);
}

// The version the plugged device reports, the version of the firmware file, and whether the device
// should count as older.
struct VersionCase
{
    varnel::standin::FirmwareVersion device;
    std::uint16_t major, minor, patch;
    bool older;
};

TEST_F(VarnelDeviceTest, FirmwareIsComparedMajorThenMinorThenPatch)
{
    // Traced cases: 1.1.0 against 1.0.9 is not older, because the minor 1 > 0 decides before the
    // patch. 1.0.6 against 1.1.0 is older, even though its patch 6 > 0. Equal versions are not
    // older.
    const VersionCase cases[] = {
        {{1, 0, 6}, 1, 0, 6, false}, {{1, 0, 5}, 1, 0, 6, true},  {{1, 1, 0}, 1, 0, 9, false},
        {{0, 9, 9}, 1, 0, 0, true},  {{2, 0, 0}, 1, 9, 9, false}, {{1, 0, 6}, 1, 1, 0, true},
    };
    for (const VersionCase& c : cases)
    {
        // A new device is plugged for each case, so each comparison sees only its own firmware
        // version.
        auto device = deviceFor(plug({.model = Model::pello, .firmware = c.device}));
        device->open(false);
        VRN::DfuFile file;
        file.major = c.major;
        file.minor = c.minor;
        file.patch = c.patch;
        EXPECT_EQ(device->isFirmwareOlderThan(file), c.older)
            << int(c.device.major) << "." << int(c.device.minor) << "." << int(c.device.patch) << " vs " << c.major
            << "." << c.minor << "." << c.patch;
    }
}

TEST(VarnelDeviceIdsTest, MatchesIdsFollowsTheDevicesIdList)
{
    struct Case
    {
        VRN::UsbIdList list;
        std::uint16_t vendor, product;
        bool matches;
    };
    // matchesIds goes by the list given to the constructor, not by the device's own id. Every
    // device here is 0xE4B9:0x0004, yet the empty list matches nothing, not even 0x0004, and
    // 0xE4BA fails with any list.
    const Case cases[] = {
        {VRN::AnyVarnelDeviceIds, 0xE4B9, 0x0007, true}, {VRN::AnyVarnelDeviceIds, 0xE4BA, 0x0007, false},
        {VRN::PelloDeviceIds, 0xE4B9, 0x000A, true},     {VRN::PelloDeviceIds, 0xE4B9, 0x0005, false},
        {VRN::MarskDeviceIds, 0xE4B9, 0x000B, true},     {{}, 0xE4B9, 0x0004, false},
    };
    for (const Case& c : cases)
    {
        VarnelDevice device({0xE4B9, 0x0004, ""}, c.list, std::make_unique<PropertylessBackend>());
        EXPECT_EQ(device.matchesIds(c.vendor, c.product), c.matches) << std::hex << c.vendor << ":" << c.product;
    }
}

TEST_F(VarnelDeviceTest, FirmwareUpdateClosesAndDownloadsWithClearedFlags)
{
    const int id = plug({.model = Model::pello});
    auto backend = std::make_unique<VRN::VarnelDeviceThesyconWinBackend>();
    // A no-op sleep function keeps waits inside the back end's update from slowing the test.
    backend->setSleepFunction([](std::chrono::milliseconds) {});
    VarnelDevice device(driverId(id), VRN::AnyVarnelDeviceIds, std::move(backend));
    device.open(false);
    VRN::DfuFile file;
    file.image.assign(1000, 0x11);
    std::atomic<int> progress{0};

    // updateFirmware leaves the device closed. The third argument of the download start is 0, so
    // no flag is passed on.
    EXPECT_EQ(device.updateFirmware(file, progress), 1);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(calls(Function::StartDfuDownload).at(0).args[2], 0u);

    refreshDriverList(); // the device restarted with its new firmware
    device.open(false);
    // The device is already closed when updateFirmwareAsync returns, before the future is ready.
    // Once the future gives 1, progress has reached 100.
    auto future = device.updateFirmwareAsync(file, progress);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(future.get(), 1);
    EXPECT_EQ(progress.load(), 100);
}

} // namespace
