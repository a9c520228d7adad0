// The driver back end against the stand-in driver library: the requests it sends, device
// matching, descriptor reading, DFU mode, driver values, enumeration, downloads and every
// failure text.

#include "DeviceTestSupport.h"

#include "device/Exceptions.h"
#include "device/backend/DriverLibrary.h"
#include "device/marsk/MarskApiV1.h"
#include "device/marsk/MarskDspApiV1.h"
#include "device/pello/PelloApiV1.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>

namespace
{

using namespace varnel::testing;
using varnel::standin::DescriptorVariant;
using varnel::standin::DeviceSpec;
using varnel::standin::Fault;
using varnel::standin::Model;
using VRN::VarnelDeviceThesyconWinBackend;
using USBBackendException = VRN::Exceptions::USBBackendException;

// Tests the backend directly against the bus's call log, without any device object on top.
class ThesyconBackendTest : public StandinBusTest
{
protected:
    // A back end opened on a freshly plugged device.
    std::unique_ptr<VarnelDeviceThesyconWinBackend> openOn(const DeviceSpec& spec, int* deviceId = nullptr)
    {
        const int id = plug(spec);
        if (deviceId != nullptr)
            *deviceId = id;
        auto backend = std::make_unique<VarnelDeviceThesyconWinBackend>();
        backend->open(driverId(id));
        return backend;
    }
};

// ---- messages as memory requests ----

struct MessageRequestCase
{
    const char* name;
    Model model;
    varnel::standin::FirmwareVersion firmware;
    std::uint8_t selector;
    // The read or write to perform. It builds its own message, so each case exercises one message
    // type.
    std::function<void(VarnelDeviceThesyconWinBackend&)> transfer;
    Function function;
    // Expected request code. It depends on the selector: 2 gives 0x03 both ways, and 1 gives 0x85
    // for reads and 0x05 for writes.
    std::uint64_t requestCode;
    std::uint64_t controlSelector;
    // Channel and size identify the message block. For example, the Marsk DSP message is channel
    // 13 with 256 bytes.
    std::uint64_t channel;
    std::uint64_t size;
};

void PrintTo(const MessageRequestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makes a transfer that reads a default-constructed Message. The content read back is not checked
// here.
template <typename Message>
std::function<void(VarnelDeviceThesyconWinBackend&)> reading()
{
    return [](VarnelDeviceThesyconWinBackend& backend) {
        Message message;
        backend.readMessage(message);
    };
}

// Makes a transfer that writes a Message whose first byte is set to 1.
template <typename Message>
std::function<void(VarnelDeviceThesyconWinBackend&)> writing()
{
    return [](VarnelDeviceThesyconWinBackend& backend) {
        Message message;
        message.data()[0] = 1;
        backend.writeMessage(message);
    };
}

class MessageRequestTest : public ThesyconBackendTest, public ::testing::WithParamInterface<MessageRequestCase>
{
};

TEST_P(MessageRequestTest, GoesOutAsOneAudioClassMemoryRequest)
{
    const MessageRequestCase& c = GetParam();
    auto backend = openOn({.model = c.model, .firmware = c.firmware});
    // The selector is set by hand after open, so these cases do not depend on the selector open
    // would choose.
    backend->setRequestCodeSelector(c.selector);
    bus.clearCallLog();

    c.transfer(*backend);

    const auto requests = memoryRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, c.function);
    // Every message request goes to entity 0x33 with a 500 ms timeout, whatever the model or
    // message.
    EXPECT_EQ(requests[0].entity, 0x33u);
    EXPECT_EQ(requests[0].requestCode, c.requestCode);
    EXPECT_EQ(requests[0].controlSelector, c.controlSelector);
    EXPECT_EQ(requests[0].channel, c.channel);
    EXPECT_EQ(requests[0].size, c.size);
    EXPECT_EQ(requests[0].timeoutMs, 500u);
}

namespace P = VRN::Pello::APIv1;
namespace M = VRN::Marsk::APIv1;
constexpr varnel::standin::FirmwareVersion kPello106{1, 0, 6};
constexpr varnel::standin::FirmwareVersion kPello1110{1, 11, 0};
constexpr varnel::standin::FirmwareVersion kMarsk224{2, 2, 4};
constexpr auto Get = Function::AudioControlRequestGet;
constexpr auto Set = Function::AudioControlRequestSet;

// The API version read is the only case on control selector 0. Every model message uses control
// selector 1, and the channel picks the block.
INSTANTIATE_TEST_SUITE_P(Messages, MessageRequestTest,
                         ::testing::Values(MessageRequestCase{"ApiVersionRead", Model::pello, kPello106, 2,
                                                              reading<VRN::VarnelApiMessage>(), Get, 0x03, 0, 10, 64},
                                           MessageRequestCase{"PelloSettingsRead", Model::pello, kPello106, 2,
                                                              reading<P::SettingsMessage>(), Get, 0x03, 1, 0, 128},
                                           MessageRequestCase{"PelloSettingsWrite", Model::pello, kPello106, 2,
                                                              writing<P::SettingsMessage>(), Set, 0x03, 1, 0, 128},
                                           MessageRequestCase{"PelloStatusRead", Model::pello, kPello106, 2,
                                                              reading<P::StatusMessage>(), Get, 0x03, 1, 2, 64},
                                           MessageRequestCase{"PelloVersionRead", Model::pello, kPello106, 2,
                                                              reading<P::VersionMessage>(), Get, 0x03, 1, 3, 64},
                                           MessageRequestCase{"PelloTriggersWrite", Model::pello, kPello106, 2,
                                                              writing<P::TriggersMessage>(), Set, 0x03, 1, 4, 64},
                                           MessageRequestCase{"PelloClass1SettingsRead", Model::pello, kPello1110, 1,
                                                              reading<P::SettingsMessage>(), Get, 0x85, 1, 0, 128},
                                           MessageRequestCase{"PelloClass1SettingsWrite", Model::pello, kPello1110, 1,
                                                              writing<P::SettingsMessage>(), Set, 0x05, 1, 0, 128},
                                           MessageRequestCase{"MarskSettingsRead", Model::marsk, kMarsk224, 2,
                                                              reading<M::SettingsMessage>(), Get, 0x03, 1, 0, 128},
                                           MessageRequestCase{"MarskSettingsWrite", Model::marsk, kMarsk224, 2,
                                                              writing<M::SettingsMessage>(), Set, 0x03, 1, 0, 128},
                                           MessageRequestCase{"MarskStatusRead", Model::marsk, kMarsk224, 2,
                                                              reading<M::StatusMessage>(), Get, 0x03, 1, 1, 64},
                                           MessageRequestCase{"MarskMixerWrite", Model::marsk, kMarsk224, 2,
                                                              writing<M::MixerMessage>(), Set, 0x03, 1, 2, 128},
                                           MessageRequestCase{"MarskVersionRead", Model::marsk, kMarsk224, 2,
                                                              reading<M::VersionMessage>(), Get, 0x03, 1, 10, 128},
                                           MessageRequestCase{"MarskDspEventWrite", Model::marsk, kMarsk224, 2,
                                                              writing<M::DspEventMessage>(), Set, 0x03, 1, 12, 64},
                                           MessageRequestCase{"MarskDspRead", Model::marsk, kMarsk224, 2,
                                                              reading<M::DspMessage>(), Get, 0x03, 1, 13, 256},
                                           MessageRequestCase{"MarskDspWrite", Model::marsk, kMarsk224, 2,
                                                              writing<M::DspMessage>(), Set, 0x03, 1, 13, 256},
                                           MessageRequestCase{"MarskLevelsRead", Model::marsk, kMarsk224, 2,
                                                              reading<M::LevelsMessage>(), Get, 0x03, 1, 17, 192}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThesyconBackendTest, ReadFillsTheMessageAndWriteSendsItsBytes)
{
    int id = 0;
    auto backend = openOn({.model = Model::marsk}, &id);
    M::SettingsMessage settings;
    // Both calls return the 128 bytes transferred. The read copies device memory into the message.
    EXPECT_EQ(backend->readMessage(settings), 128);
    EXPECT_EQ(std::vector<std::uint8_t>(settings.data(), settings.data() + 128), bus.memory(id, 0x0100));

    // Flips bits in one byte so the write must send new content for memory to match again.
    settings.data()[5] ^= 0x5A;
    EXPECT_EQ(backend->writeMessage(settings), 128);
    EXPECT_EQ(std::vector<std::uint8_t>(settings.data(), settings.data() + 128), bus.memory(id, 0x0100));
}

// ---- open: finding the device ----

struct SerialCase
{
    const char* name;
    std::string idSerial;
    bool opens;
};

void PrintTo(const SerialCase& c, std::ostream* os)
{
    *os << c.name;
}

class SerialMatchTest : public ThesyconBackendTest, public ::testing::WithParamInterface<SerialCase>
{
};

TEST_P(SerialMatchTest, ComparesSerialsCaseInsensitivelyOverTheShorterLength)
{
    // The plugged serial is "AB12CD34". Each case then asks for a different serial with the same
    // vendor and product.
    const int id = plug({.model = Model::pello, .serial = "AB12CD34"});
    VRN::VarnelDeviceID wanted = driverId(id);
    wanted.serial = GetParam().idSerial;
    VarnelDeviceThesyconWinBackend backend;
    if (GetParam().opens)
    {
        EXPECT_EQ(backend.open(wanted), 1);
        EXPECT_TRUE(backend.isOpen());
    }
    else
    {
        EXPECT_EQ(errorOf([&] { backend.open(wanted); }), "THESYCON: Failed to open the device.");
    }
}

// Both strings are compared case-insensitively over the shorter length. "ab12" and "ab12cd34EFGH"
// match, while "AB12CD35" and "AB12CD3X0000" differ within the shared eight characters.
INSTANTIATE_TEST_SUITE_P(Serials, SerialMatchTest,
                         ::testing::Values(SerialCase{"Exact", "AB12CD34", true},
                                           SerialCase{"LowerCasePrefix", "ab12", true}, SerialCase{"Empty", "", true},
                                           SerialCase{"LongerWithSamePrefix", "ab12cd34EFGH", true},
                                           SerialCase{"DiffersInLastCharacter", "AB12CD35", false},
                                           SerialCase{"LongerDiffering", "AB12CD3X0000", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThesyconBackendTest, OpenRefusesAnotherProductOrVendorWithTheSameSerial)
{
    const int id = plug({.model = Model::pello, .serial = "AB12CD34"});
    // A matching serial is not enough: a different product (0x0005) or a different vendor (0x1234)
    // makes open fail.
    for (VRN::VarnelDeviceID other : {VRN::VarnelDeviceID{0xE4B9, 0x0005, "AB12CD34"},
                                      VRN::VarnelDeviceID{0x1234, driverId(id).productId, "AB12CD34"}})
    {
        VarnelDeviceThesyconWinBackend backend;
        EXPECT_EQ(errorOf([&] { backend.open(other); }), "THESYCON: Failed to open the device.");
    }
}

TEST_F(ThesyconBackendTest, OpenPicksTheMatchingDeviceAndClosesTheOthers)
{
    plug({.model = Model::pello, .serial = "11111111"});
    const int wanted = plug({.model = Model::pello, .serial = "22222222"});
    bus.clearCallLog();

    VarnelDeviceThesyconWinBackend backend;
    backend.open(driverId(wanted));

    EXPECT_EQ(backend.readDeviceInfo()->descriptorTexts[2], "22222222");
    // Open tries devices by index, opening the unmatched first device and the wanted second one.
    // It closes only the first and keeps the match open.
    EXPECT_EQ(calls(Function::OpenDeviceByIndex).size(), 2u);
    EXPECT_EQ(calls(Function::CloseDevice).size(), 1u) << "only the first, unmatched device is closed";
}

TEST_F(ThesyconBackendTest, OpenLogsAnIndexThatCannotBeOpenedAndGoesOn)
{
    plug({.model = Model::pello, .serial = "11111111"});
    const int wanted = plug({.model = Model::pello, .serial = "22222222"});
    // Only the first index fails to open. The failure is logged with its status text, and the
    // search goes on and finds the second device.
    bus.injectFault(Function::OpenDeviceByIndex, Fault{.status = tusb::kStatusFailed, .times = 1});
    LogCapture log;

    VarnelDeviceThesyconWinBackend backend;
    EXPECT_EQ(backend.open(driverId(wanted)), 1);
    EXPECT_TRUE(log.contains("info OpenDeviceByIndex failed with: Code: 0xee000001, The operation failed."));
}

TEST_F(ThesyconBackendTest, OpenWithNoDeviceFails)
{
    VarnelDeviceThesyconWinBackend backend;
    // With nothing plugged, no index matches, so open throws and the backend stays closed.
    EXPECT_EQ(errorOf([&] { backend.open({0xE4B9, 4, ""}); }), "THESYCON: Failed to open the device.");
    EXPECT_FALSE(backend.isOpen());
}

// ---- configuration descriptor and DFU interface ----

struct DescriptorCase
{
    const char* name;
    Model model;
    bool dfuMode;
    DescriptorVariant variant;
    // DFU interface number found by walking the configuration descriptor. 4 is what the table
    // expects when the walk does not find one.
    std::uint8_t dfuInterface;
    // Whether the backend reports DFU mode. This follows the descriptor walk, not the plugged
    // device's flag: the last two cases plug DFU-mode devices yet report false.
    bool inDfuMode;
};

void PrintTo(const DescriptorCase& c, std::ostream* os)
{
    *os << c.name;
}

class DfuInterfaceTest : public ThesyconBackendTest, public ::testing::WithParamInterface<DescriptorCase>
{
};

TEST_P(DfuInterfaceTest, IsFoundInTheConfigurationDescriptor)
{
    const DescriptorCase& c = GetParam();
    auto backend = openOn({.model = c.model, .dfuMode = c.dfuMode, .descriptor = c.variant});
    EXPECT_EQ(backend->getDfuInterfaceNumber(), c.dfuInterface);
    EXPECT_EQ(backend->isInDfuMode(), c.inDfuMode);
}

// A normal application gives interface 3 for Pello and 4 for Marsk. A DFU image gives interface 0
// and reports DFU mode.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, DfuInterfaceTest,
    ::testing::Values(DescriptorCase{"PelloApplication", Model::pello, false, DescriptorVariant::normal, 3, false},
                      DescriptorCase{"MarskApplication", Model::marsk, false, DescriptorVariant::normal, 4, false},
                      DescriptorCase{"PelloDfuImage", Model::pello, true, DescriptorVariant::normal, 0, true},
                      DescriptorCase{"MarskDfuImage", Model::marsk, true, DescriptorVariant::normal, 0, true},
                      DescriptorCase{"NoDfuInterfaceKeepsTheDefault", Model::pello, false,
                                     DescriptorVariant::noDfuInterface, 4, false},
                      // A length byte of 0 ends the walk before the DFU interface.
                      DescriptorCase{"ZeroLengthDescriptorEndsTheWalk", Model::pello, true,
                                     DescriptorVariant::zeroLength, 4, false},
                      // The DFU interface lies past the 1024 bytes the driver copied.
                      DescriptorCase{"LengthOverTheBufferIsClamped", Model::pello, true,
                                     DescriptorVariant::lengthOverBuffer, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThesyconBackendTest, ConfigDescriptorReadFailuresKeepTheHandleOpen)
{
    const int shortOne = plug({.model = Model::pello, .descriptor = DescriptorVariant::tooShort});
    VarnelDeviceThesyconWinBackend backend;
    // A descriptor too short to read makes open throw, yet the device handle stays open.
    EXPECT_EQ(errorOf([&] { backend.open(driverId(shortOne)); }), "THESYCON: Failed reading config descriptors.");
    EXPECT_TRUE(backend.isOpen());

    const int failing = plug({.model = Model::marsk});
    // The same backend is reopened on another device with the descriptor call failing once, and
    // the same text is thrown.
    bus.injectFault(Function::GetUsbConfigDescriptor, Fault{.status = tusb::kStatusFailed, .times = 1});
    EXPECT_EQ(errorOf([&] { backend.open(driverId(failing)); }), "THESYCON: Failed reading config descriptors.");
}

TEST_F(ThesyconBackendTest, DfuInterfaceOfAnEarlierDeviceSurvivesADescriptorWithoutOne)
{
    auto backend = openOn({.model = Model::pello, .dfuMode = true});
    ASSERT_TRUE(backend->isInDfuMode());
    const int other = plug({.model = Model::pello, .descriptor = DescriptorVariant::noDfuInterface});
    // Reopening on a device whose descriptor has no DFU interface does not reset the DFU state
    // found on the earlier device.
    backend->open(driverId(other));
    EXPECT_TRUE(backend->isInDfuMode());
}

// ---- device information ----

TEST_F(ThesyconBackendTest, DeviceInfoHoldsTheTextsAndTheFirmwareOfTheRevision)
{
    struct Case
    {
        DeviceSpec spec;
        std::uint16_t major, minor, patch;
        bool dfu;
    };
    const Case cases[] = {
        {{.model = Model::pello, .serial = "ab12cd34", .firmware = varnel::standin::FirmwareVersion{1, 0, 6}},
         1,
         0,
         6,
         false},
        {{.model = Model::pello, .firmware = varnel::standin::FirmwareVersion{1, 11, 0}}, 1, 11, 0, false},
        {{.model = Model::marsk, .firmware = kMarsk224}, 2, 2, 4, false},
        // The MARSK's DFU image reports its version shifted: 2.2.4 reads 22.4.0.
        {{.model = Model::marsk, .firmware = kMarsk224, .dfuMode = true}, 22, 4, 0, true},
    };
    for (const Case& c : cases)
    {
        int id = 0;
        auto backend = openOn(c.spec, &id);
        const auto info = backend->readDeviceInfo();
        ASSERT_TRUE(info.has_value());
        const auto state = *bus.device(id);
        // Text index 2 is the serial. Indexes 0 and 1 are only checked to be non-empty.
        EXPECT_EQ(info->descriptorTexts[2], state.serial);
        EXPECT_FALSE(info->descriptorTexts[0].empty());
        EXPECT_FALSE(info->descriptorTexts[1].empty());
        EXPECT_EQ(info->vendorId, 0xE4B9);
        EXPECT_EQ(info->productId, state.productId);
        EXPECT_EQ(info->firmwareMajor, c.major);
        EXPECT_EQ(info->firmwareMinor, c.minor);
        EXPECT_EQ(info->firmwarePatch, c.patch);
        // The backend leaves apiVersion at 0. The PelloDevice test shows the device layer
        // reporting 1 after open.
        EXPECT_EQ(info->apiVersion, 0);
        EXPECT_EQ(info->dfuMode, c.dfu);
    }
}

TEST_F(ThesyconBackendTest, DeviceInfoIsEmptyWhenThePropertiesCannotBeRead)
{
    auto backend = openOn({.model = Model::pello});
    bus.injectFault(Function::GetDeviceProperties, Fault{.status = tusb::kStatusFailed, .times = 1});
    // If the properties cannot be read, readDeviceInfo returns an empty optional instead of
    // throwing.
    EXPECT_FALSE(backend->readDeviceInfo().has_value());
}

// ---- DFU mode switch ----

TEST_F(ThesyconBackendTest, EnteringDfuModeSendsTheVendorRequestWithTheDfuInterfaceAndCloses)
{
    int id = 0;
    auto backend = openOn({.model = Model::marsk}, &id);
    bus.clearCallLog();

    // Request 0xF2 enters DFU mode. Its value 4 matches the DFU interface the descriptor table
    // gives a Marsk application. The backend closes afterwards and the device is now in DFU mode.
    EXPECT_TRUE(backend->setDfuMode(true));

    const auto requests = calls(Function::ClassVendorRequestOut);
    ASSERT_EQ(requests.size(), 1u);
    // handle, recipient, type, request, value, index, length, data, transferred, time-out
    EXPECT_EQ(requests[0].args[1], 1u);
    EXPECT_EQ(requests[0].args[2], 1u);
    EXPECT_EQ(requests[0].args[3], 0xF2u);
    EXPECT_EQ(requests[0].args[4], 4u);
    EXPECT_EQ(requests[0].args[5], 0u);
    EXPECT_EQ(requests[0].args[6], 0u);
    EXPECT_EQ(requests[0].args[9], 500u);
    EXPECT_FALSE(backend->isOpen());
    EXPECT_TRUE(bus.device(id)->dfuMode);
}

TEST_F(ThesyconBackendTest, LeavingDfuModeSendsF3)
{
    auto backend = openOn({.model = Model::pello, .dfuMode = true});
    bus.clearCallLog();
    EXPECT_TRUE(backend->setDfuMode(false));
    const auto requests = calls(Function::ClassVendorRequestOut);
    ASSERT_EQ(requests.size(), 1u);
    // Leaving DFU mode uses request 0xF3 with value 0.
    EXPECT_EQ(requests[0].args[3], 0xF3u);
    EXPECT_EQ(requests[0].args[4], 0u);
}

TEST_F(ThesyconBackendTest, SwitchingIntoTheModeTheDeviceIsInSendsNothing)
{
    for (const bool dfu : {false, true})
    {
        auto backend = openOn({.model = Model::pello, .dfuMode = dfu});
        bus.clearCallLog();
        // Asking for the mode the device is already in returns false, sends no request and keeps
        // the handle open.
        EXPECT_FALSE(backend->setDfuMode(dfu));
        EXPECT_TRUE(calls(Function::ClassVendorRequestOut).empty());
        EXPECT_TRUE(backend->isOpen());
    }
}

TEST_F(ThesyconBackendTest, DfuSwitchFailureIsReported)
{
    auto backend = openOn({.model = Model::pello});
    bus.injectFault(Function::ClassVendorRequestOut, Fault{.status = tusb::kStatusRequestStalled, .times = 1});
    // A stalled vendor request is reported with the DFU-switch text.
    EXPECT_EQ(errorOf([&] { backend->setDfuMode(true); }), "THESYCON: Sending reset into dfu failed.");
}

TEST_F(ThesyconBackendTest, OperationsNeedingAHandleFailWhileClosed)
{
    VarnelDeviceThesyconWinBackend backend;
    // Both calls need an open handle and throw "Not opened" without one.
    EXPECT_EQ(errorOf([&] { backend.isInDfuMode(); }), "THESYCON: Not opened");
    EXPECT_EQ(errorOf([&] { backend.setDfuMode(true); }), "THESYCON: Not opened");
}

TEST_F(ThesyconBackendTest, CloseOnAClosedBackEndCallsNothing)
{
    VarnelDeviceThesyconWinBackend backend;
    bus.clearCallLog();
    // close returns 1 and calls nothing when already closed, so it can be called repeatedly.
    EXPECT_EQ(backend.close(), 1);
    EXPECT_EQ(backend.close(), 1);
    EXPECT_TRUE(bus.callLog().empty());
}

TEST_F(ThesyconBackendTest, DestructorClosesTheHandle)
{
    auto backend = openOn({.model = Model::pello});
    bus.clearCallLog();
    // Destroying an open backend closes its handle exactly once.
    backend.reset();
    EXPECT_EQ(calls(Function::CloseDevice).size(), 1u);
}

// ---- transfer failures ----

TEST_F(ThesyconBackendTest, TransferFailuresThrowTheirTexts)
{
    auto backend = openOn({.model = Model::marsk});
    M::SettingsMessage settings;
    struct Case
    {
        Function function;
        Fault fault;
        std::function<void()> call;
        const char* text;
    };
    // One-byte buffer for the control transfers. Only the error text is checked, not the data.
    std::uint8_t byte = 0;
    // A status of OK that transfers zero bytes fails the same way as a timeout, for both memory
    // reads and memory writes. The expected texts are compared exactly, including their
    // punctuation.
    const Case cases[] = {
        {Function::AudioControlRequestGet,
         {.status = tusb::kStatusTimeout, .times = 1},
         [&] { backend->readMessage(settings); },
         "THESYCON: MEM GET failed"},
        {Function::AudioControlRequestGet,
         {.status = tusb::kStatusOk, .zeroBytes = true, .times = 1},
         [&] { backend->readMessage(settings); },
         "THESYCON: MEM GET failed"},
        {Function::AudioControlRequestSet,
         {.status = tusb::kStatusTimeout, .times = 1},
         [&] { backend->writeMessage(settings); },
         "THESYCON: MEM SET failed."},
        {Function::AudioControlRequestSet,
         {.status = tusb::kStatusOk, .zeroBytes = true, .times = 1},
         [&] { backend->writeMessage(settings); },
         "THESYCON: MEM SET failed."},
        {Function::ClassVendorRequestOut,
         {.status = tusb::kStatusRequestStalled, .times = 1},
         [&] { backend->controlOut(0x10, 0, 0, &byte, 1); },
         "THESYCON: OUT CTRL failed."},
        {Function::ClassVendorRequestIn,
         {.status = tusb::kStatusRequestStalled, .times = 1},
         [&] { backend->controlIn(0x10, 0, 0, &byte, 1); },
         "THESYCON: IN CTRL failed."},
        {Function::EnumerateDevices,
         {.status = tusb::kStatusFailed, .times = 1},
         [&] { backend->enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds)); },
         "THESYCON: Enumeration failed."},
    };
    for (const Case& c : cases)
    {
        bus.injectFault(c.function, c.fault);
        EXPECT_EQ(errorOf(c.call), c.text) << varnel::standin::functionName(c.function);
        // Faults are cleared after each case so that one case's fault cannot reach the next one.
        bus.clearFaults();
    }
}

TEST_F(ThesyconBackendTest, MemoryRequestsOfAClosedBackEndReachTheDriverAndFail)
{
    VarnelDeviceThesyconWinBackend backend;
    M::StatusMessage status;
    EXPECT_EQ(errorOf([&] { backend.readMessage(status); }), "THESYCON: MEM GET failed");
    // With no handle, the read still goes to the driver as one memory request. The driver's
    // failure is what produces the error.
    ASSERT_EQ(memoryRequests().size(), 1u);
}

// ---- sample rate and buffer size ----

TEST_F(ThesyconBackendTest, SampleRateGoesThroughTheDeviceHandle)
{
    int id = 0;
    auto backend = openOn({.model = Model::pello}, &id);
    // A successful set returns 4, and the rate then reads back as 96000. A rate the bus refuses
    // returns -1, and so does a read on a closed backend.
    EXPECT_EQ(backend->setSampleRate(96000), 4);
    EXPECT_EQ(bus.device(id)->sampleRate, 96000u);
    std::uint32_t rate = 0;
    EXPECT_EQ(backend->getSampleRate(rate), 4);
    EXPECT_EQ(rate, 96000u);
    EXPECT_EQ(backend->setSampleRate(12345), -1);

    VarnelDeviceThesyconWinBackend closed;
    EXPECT_EQ(closed.getSampleRate(rate), -1);
}

TEST_F(ThesyconBackendTest, BufferSizeIsTheDriversAsioBufferSize)
{
    auto backend = openOn({.model = Model::marsk});
    bus.clearCallLog();
    EXPECT_TRUE(backend->setBufferSize(256));
    EXPECT_EQ(bus.asioBufferSize(), 256u);
    const auto sets = calls(Function::SetASIOBufferPreferredSize);
    ASSERT_EQ(sets.size(), 1u);
    // The buffer size goes through ASIO instance 0, with the frame count in the third argument and
    // 0x10000 in the fourth.
    EXPECT_EQ(sets[0].args[0], 0u) << "the driver's ASIO instance, not a device handle";
    EXPECT_EQ(sets[0].args[2], 256u);
    EXPECT_EQ(sets[0].args[3], 0x10000u);

    // Starts at 7 so the check shows the driver's value was written into it.
    std::uint32_t frames = 7;
    EXPECT_TRUE(backend->getBufferSize(frames));
    EXPECT_EQ(frames, 256u);

    // The fault is armed for two calls, so both the get and the set that follows meet it. The
    // failed get sets frames to 0, and the failed set leaves the driver at 256.
    bus.injectFault(Function::GetASIOInstanceInfo, Fault{.status = tusb::kStatusFailed, .times = 2});
    EXPECT_FALSE(backend->getBufferSize(frames));
    EXPECT_EQ(frames, 0u);
    EXPECT_FALSE(backend->setBufferSize(128));
    EXPECT_EQ(bus.asioBufferSize(), 256u);
}

// ---- enumeration ----

TEST_F(ThesyconBackendTest, EnumerationListsTheAcceptedDevicesInDriverOrder)
{
    const int pello = plug({.model = Model::pello});
    const int marsk = plug({.model = Model::marsk});
    const int mobile = plug({.model = Model::marskMobile});
    VarnelDeviceThesyconWinBackend backend;

    // Results come in the order the devices were plugged. A filter keeps only its model's ids.
    EXPECT_EQ(backend.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds)),
              (std::vector{driverId(pello), driverId(marsk), driverId(mobile)}));
    EXPECT_EQ(backend.enumerateDevices(VRN::DeviceFilter(VRN::MarskDeviceIds)), (std::vector{driverId(marsk)}));

    bus.clearCallLog();
    // The first index fails to open and is left out. The two devices that did open are both closed
    // again, so enumeration keeps no handle.
    bus.injectFault(Function::OpenDeviceByIndex, Fault{.status = tusb::kStatusFailed, .times = 1});
    EXPECT_EQ(backend.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds)),
              (std::vector{driverId(marsk), driverId(mobile)}));
    EXPECT_EQ(calls(Function::CloseDevice).size(), 2u);
}

TEST_F(ThesyconBackendTest, UsbEnumerationListsPresentDevicesAlsoWhenTheDriverDoesNot)
{
    const int listed = plug({.model = Model::pello, .serial = "aa11bb22"});
    const int hidden = plug({.model = Model::marsk, .serial = "cc33dd44ee55", .listedByDriver = false});
    VarnelDeviceThesyconWinBackend backend;

    // Builds the expected id with an upper-cased serial, since USB enumeration reports serials in
    // upper case.
    auto upper = [&](int id) {
        auto result = driverId(id);
        for (char& c : result.serial)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return result;
    };
    // USB enumeration also lists a device the driver does not list. The Pello filter drops the
    // Marsk.
    EXPECT_EQ(backend.enumerateUsbDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds)),
              (std::vector{upper(listed), upper(hidden)}));
    EXPECT_EQ(backend.enumerateUsbDevices(VRN::DeviceFilter(VRN::PelloDeviceIds)), (std::vector{upper(listed)}));
}

// ---- firmware download ----

class FirmwareDownloadTest : public ThesyconBackendTest
{
protected:
    // A 4096-byte image of 0x5A. Only its identity is checked, since the load test compares the
    // bytes passed through.
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(4096, 0x5A);
    // Starts at -1 so that any value the download writes is visible.
    std::atomic<int> progress{-1};
    std::vector<std::chrono::milliseconds> sleeps;

    // A backend whose sleeps are recorded instead of waited out, so the tests can check the wait
    // pattern.
    std::unique_ptr<VarnelDeviceThesyconWinBackend> recordingBackend()
    {
        auto backend = std::make_unique<VarnelDeviceThesyconWinBackend>();
        backend->setSleepFunction([this](std::chrono::milliseconds d) { sleeps.push_back(d); });
        return backend;
    }
};

TEST_F(FirmwareDownloadTest, StartFlagsFollowClearFlags)
{
    for (const bool clearFlags : {true, false})
    {
        const int id = plug({.model = Model::pello});
        bus.clearCallLog();
        auto backend = recordingBackend();
        EXPECT_EQ(backend->downloadFirmware(driverId(id), VRN::PelloDeviceIds, image, progress, clearFlags), 1);
        const auto starts = calls(Function::StartDfuDownload);
        ASSERT_EQ(starts.size(), 1u);
        // clearFlags true gives start flags 0, and false gives 0x10. Both paths end at 100 %
        // progress, unload the image, end the DFU process and finish with a 2000 ms sleep.
        EXPECT_EQ(starts[0].args[2], clearFlags ? 0u : 0x10u);
        EXPECT_EQ(progress.load(), 100);
        EXPECT_EQ(calls(Function::UnloadFirmwareImage).size(), 1u);
        EXPECT_EQ(calls(Function::EndDfuProc).size(), 1u);
        ASSERT_FALSE(sleeps.empty());
        EXPECT_EQ(sleeps.back(), std::chrono::milliseconds(2000));
        // Resets the bus and the recorded sleeps so that the second flag value starts from
        // nothing.
        bus.reset();
        sleeps.clear();
    }
}

TEST_F(FirmwareDownloadTest, PollsEvery200MillisecondsUntilFinished)
{
    const int id = plug({.model = Model::pello});
    // The bus reports completion on the fourth status poll.
    bus.setDownloadBehaviour({.pollsToComplete = 4});
    auto backend = recordingBackend();
    backend->downloadFirmware(driverId(id), VRN::PelloDeviceIds, image, progress, false);
    EXPECT_EQ(calls(Function::GetDfuStatus).size(), 4u);
    // Four polls give three 200 ms waits between them, then the 2000 ms wait after success.
    EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{
                          std::chrono::milliseconds(200), std::chrono::milliseconds(200),
                          std::chrono::milliseconds(200), std::chrono::milliseconds(2000)}));
    const auto loads = calls(Function::LoadFirmwareImageFromBuffer);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].data, image);
}

TEST_F(FirmwareDownloadTest, FindsTheDeviceUnderAnotherProductIdOfItsModel)
{
    // Already in DFU mode: product 0x000A, found through the PELLO list and the serial.
    const int id = plug({.model = Model::pello, .serial = "AB12CD34", .dfuMode = true});
    // A Marsk whose serial starts with the same eight characters is plugged second.
    plug({.model = Model::marsk, .serial = "AB12CD34EEEE"});
    auto backend = recordingBackend();
    // The request names product 0x0004 with a lower-case serial. The search goes through the whole
    // Pello list, finds the DFU-mode Pello at index 0, and leaves it out of DFU mode.
    EXPECT_EQ(backend->downloadFirmware({0xE4B9, 0x0004, "ab12cd34"}, VRN::PelloDeviceIds, image, progress, false), 1);
    EXPECT_EQ(calls(Function::StartDfuDownload).at(0).args[0], 0u);
    EXPECT_EQ(bus.device(id)->dfuMode, false);
}

TEST_F(FirmwareDownloadTest, ADeviceOfAnotherModelWithTheSameSerialPrefixIsNotFound)
{
    plug({.model = Model::marsk, .serial = "AB12CD34EEEE"});
    auto backend = recordingBackend();
    // Only Pello ids are searched, so the Marsk with the matching prefix is not found. Progress is
    // set to 0 before the search and nothing is loaded.
    EXPECT_EQ(errorOf([&] {
                  backend->downloadFirmware({0xE4B9, 0x0004, "AB12CD34"}, VRN::PelloDeviceIds, image, progress, false);
              }),
              "THESYCON: Failed to find the device.");
    EXPECT_EQ(progress.load(), 0);
    EXPECT_TRUE(calls(Function::LoadFirmwareImageFromBuffer).empty());
}

TEST_F(FirmwareDownloadTest, FailedDownloadUnloadsEndsAndKeepsTheLastProgress)
{
    const int id = plug({.model = Model::pello});
    // The download fails at 50 % with a timeout status. The check expects progress to keep 50,
    // cleanup to run and the 2000 ms settle wait to be skipped.
    bus.setDownloadBehaviour({.outcome = varnel::standin::DownloadBehaviour::Outcome::fail,
                              .pollsToComplete = 10,
                              .failAtPercent = 50,
                              .failStatus = tusb::kStatusTimeout});
    LogCapture log;
    auto backend = recordingBackend();
    EXPECT_EQ(errorOf([&] { backend->downloadFirmware(driverId(id), VRN::PelloDeviceIds, image, progress, false); }),
              "THESYCON: FW download failed.");
    EXPECT_EQ(progress.load(), 50);
    EXPECT_TRUE(log.contains("info Firmware download failed with 0xee000006"));
    EXPECT_EQ(calls(Function::UnloadFirmwareImage).size(), 1u);
    EXPECT_EQ(calls(Function::EndDfuProc).size(), 1u);
    EXPECT_TRUE(std::find(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(2000)) == sleeps.end());
}

TEST_F(FirmwareDownloadTest, ImageThatCannotBeLoadedNeverStarts)
{
    const int id = plug({.model = Model::pello});
    bus.injectFault(Function::LoadFirmwareImageFromBuffer, Fault{.status = tusb::kStatusFailed, .times = 1});
    LogCapture log;
    auto backend = recordingBackend();
    // If loading fails, nothing is started and the DFU process is never ended. The failure is
    // logged with its status text.
    EXPECT_EQ(errorOf([&] { backend->downloadFirmware(driverId(id), VRN::PelloDeviceIds, image, progress, true); }),
              "THESYCON: Failed to load the FW.");
    EXPECT_TRUE(log.contains("info Failed to load firmware 0xee000001 The operation failed."));
    EXPECT_TRUE(calls(Function::StartDfuDownload).empty());
    EXPECT_TRUE(calls(Function::EndDfuProc).empty());
}

TEST_F(FirmwareDownloadTest, DownloadThatCannotStartUnloadsTheImage)
{
    const int id = plug({.model = Model::pello});
    bus.injectFault(Function::StartDfuDownload, Fault{.status = tusb::kStatusFailed, .times = 1});
    auto backend = recordingBackend();
    // If the start fails, the loaded image is unloaded, but no DFU process is ended because none
    // began.
    EXPECT_EQ(errorOf([&] { backend->downloadFirmware(driverId(id), VRN::PelloDeviceIds, image, progress, true); }),
              "THESYCON: Failed to start FW download.");
    EXPECT_EQ(calls(Function::UnloadFirmwareImage).size(), 1u);
    EXPECT_TRUE(calls(Function::EndDfuProc).empty());
}

TEST_F(FirmwareDownloadTest, StatusCallFailureEndsTheDownload)
{
    const int id = plug({.model = Model::pello});
    // A failed status poll counts as a failed download. It is logged with its status and the DFU
    // process is ended.
    bus.injectFault(Function::GetDfuStatus, Fault{.status = tusb::kStatusDeviceRemoved, .times = 1});
    LogCapture log;
    auto backend = recordingBackend();
    EXPECT_EQ(errorOf([&] { backend->downloadFirmware(driverId(id), VRN::PelloDeviceIds, image, progress, true); }),
              "THESYCON: FW download failed.");
    EXPECT_TRUE(log.contains("info GetDfuStatus failed 0xee000005"));
    EXPECT_EQ(calls(Function::EndDfuProc).size(), 1u);
}

// ---- the driver library ----

TEST(DriverLibraryTest, LoadFailuresHaveTheirTexts)
{
    // This test does not use the fixture, so it resets the shared bus itself at the start and
    // again at the end.
    auto& bus = varnel::standin::bus();
    bus.reset();
    const auto path = VRN::DriverLibrary::locate();
    ASSERT_TRUE(path.has_value());

    // A path that cannot be loaded and a failed version check give the same text. Only a
    // version-mismatch status gets its own text.
    EXPECT_EQ(errorOf([] { VRN::DriverLibrary::load("/nonexistent/libtusbaudio.so"); }),
              "THESYCON: Unable to load the driver API DLL");

    bus.injectFault(Function::CheckApiVersion, Fault{.status = tusb::kStatusVersionMismatch, .times = 1});
    EXPECT_EQ(errorOf([&] { VRN::DriverLibrary::load(*path); }), "THESYCON: Version mismatch.");

    bus.injectFault(Function::CheckApiVersion, Fault{.status = tusb::kStatusFailed, .times = 1});
    EXPECT_EQ(errorOf([&] { VRN::DriverLibrary::load(*path); }), "THESYCON: Unable to load the driver API DLL");

    // Collects every CheckApiVersion call so the arguments of the last load attempt can be
    // checked.
    const auto checks = [&] {
        std::vector<CallRecord> result;
        for (const CallRecord& call : bus.callLog())
            if (call.function == Function::CheckApiVersion)
                result.push_back(call);
        return result;
    }();
    ASSERT_FALSE(checks.empty());
    // The version check is called with the arguments 5 and 7.
    EXPECT_EQ(checks.back().args, (std::vector<std::uint64_t>{5, 7}));
    bus.reset();
}

TEST(DriverLibraryTest, MissingFunctionsFailWithTheirOwnStatus)
{
    // The lean library sits next to the located driver library.
    const auto lean =
        std::filesystem::path(VRN::DriverLibrary::locate()->parent_path()) / "libtusbaudio_standin_lean.so";
    const auto library = VRN::DriverLibrary::load(lean);
    std::uint32_t rate = 0;
    tusb::AsioInstanceInfo info{};
    // Each call to a function missing from the library returns kStatusFunctionMissing instead of
    // failing at load.
    EXPECT_EQ(library->getCurrentSampleRate(1, &rate), tusb::kStatusFunctionMissing);
    EXPECT_EQ(library->setSampleRate(1, 48000), tusb::kStatusFunctionMissing);
    EXPECT_EQ(library->getAsioInstanceInfo(0, &info), tusb::kStatusFunctionMissing);
    EXPECT_EQ(library->endDfuProc(), tusb::kStatusFunctionMissing);
    // statusText falls back to "status 0x" and the hex code, as this library's text for
    // kStatusFailed shows.
    EXPECT_EQ(library->statusText(tusb::kStatusFailed), "status 0xee000001");
}

} // namespace
