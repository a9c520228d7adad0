#if !defined(_WIN32)
// The stand-in driver library as a library: how it is found and bound, its device list,
// fault injection, the call log and the firmware download.

#include "StandinDriver.h"

#include <cstdlib>
#include <deque>
#include <filesystem>

using namespace varnel::testing;
using varnel::standin::CallRecord;
using varnel::standin::DeviceSpec;
using varnel::standin::DownloadBehaviour;
using varnel::standin::Fault;
using varnel::standin::FirmwareVersion;
using varnel::standin::Function;
using varnel::standin::Model;

namespace
{

using StandinDriver = StandinTest;

// Every name in kFunctionNames must resolve. The list must be as long as the Function enumeration
// so the two stay in step.
TEST_F(StandinDriver, RegistryNamesALibraryThatExportsEveryFunction)
{
    for (const auto name : tusb::kFunctionNames)
        EXPECT_NE(driver.library->symbol(std::string(name).c_str()), nullptr) << name;
    EXPECT_EQ(std::size(tusb::kFunctionNames), static_cast<std::size_t>(Function::count));
}

// Only 5.7 is accepted; a different minor or major is refused. A fault with count -1 then
// overrides even the matching version.
TEST_F(StandinDriver, VersionCheckAcceptsTheProgramsVersionOnly)
{
    EXPECT_EQ(driver.CheckApiVersion(5, 7), tusb::kStatusOk);
    EXPECT_EQ(driver.CheckApiVersion(5, 8), tusb::kStatusVersionMismatch);
    EXPECT_EQ(driver.CheckApiVersion(4, 7), tusb::kStatusVersionMismatch);
    bus.injectFault(Function::CheckApiVersion, {tusb::kStatusVersionMismatch, false, -1});
    EXPECT_EQ(driver.CheckApiVersion(5, 7), tusb::kStatusVersionMismatch);
}

TEST_F(StandinDriver, LeanLibraryLacksTheFunctionsItOmits)
{
    const auto registry = std::filesystem::path(varnel::platform::findStandinRegistryFile().value()).parent_path()
                          / "standin" / "registry-lean.txt";
    ASSERT_TRUE(std::filesystem::exists(registry));
    ::setenv("VARNEL_REGISTRY_FILE", registry.c_str(), 1);
    const auto path = varnel::platform::readClassesRootDefaultValue(tusb::kLibraryRegistryKey);
    ::unsetenv("VARNEL_REGISTRY_FILE");
    ASSERT_TRUE(path.has_value());
    const auto lean = varnel::platform::DynamicLibrary::load(*path);
    ASSERT_NE(lean, nullptr);
    EXPECT_EQ(lean->symbol("TUSBAUDIO_SetSampleRate"), nullptr);
    EXPECT_EQ(lean->symbol("TUSBAUDIO_GetDfuStatus"), nullptr);
    EXPECT_NE(lean->symbol("TUSBAUDIO_OpenDeviceByIndex"), nullptr);
}

// The driver's list is a snapshot. It is empty after the reset until EnumerateDevices, and it
// leaves out devices with listedByDriver false even though they are on USB. It keeps a stale entry
// until enumerated again, so opening index 0 after the unplug gives kStatusDeviceRemoved. A second
// close of the same handle gives kStatusInvalidHandle.
TEST_F(StandinDriver, DriverListIsRefreshedByEnumerationAndSkipsUnlistedDevices)
{
    const int listed = bus.plug({.model = Model::pello});
    const int unlisted = bus.plug({.model = Model::marsk, .listedByDriver = false});
    EXPECT_EQ(driver.GetDeviceCount(), 0u); // not enumerated since the reset
    ASSERT_EQ(driver.EnumerateDevices(), tusb::kStatusOk);
    EXPECT_EQ(driver.GetDeviceCount(), 1u);
    EXPECT_EQ(bus.presentInterfacePaths().size(), 2u); // both are on USB

    tusb::Handle h = 0;
    ASSERT_EQ(driver.OpenDeviceByIndex(0, &h), tusb::kStatusOk);
    tusb::DeviceProperties p{};
    ASSERT_EQ(driver.GetDeviceProperties(h, &p), tusb::kStatusOk);
    EXPECT_EQ(text(p.serialNumber), bus.device(listed)->serial);
    EXPECT_EQ(driver.OpenDeviceByIndex(1, &h), tusb::kStatusNoSuchDevice);

    bus.setListedByDriver(unlisted, true);
    bus.unplug(listed);
    tusb::Handle stale = 0;
    EXPECT_EQ(driver.OpenDeviceByIndex(0, &stale), tusb::kStatusDeviceRemoved);
    ASSERT_EQ(driver.EnumerateDevices(), tusb::kStatusOk);
    EXPECT_EQ(driver.GetDeviceCount(), 1u);
    EXPECT_EQ(driver.CloseDevice(h), tusb::kStatusOk);
    EXPECT_EQ(driver.CloseDevice(h), tusb::kStatusInvalidHandle);
}

// The timeout fault is limited to reads of 0x0111 and has count -1, so it repeats while other
// addresses answer. The write fault has count 1 and its flag set. The first write answers Ok,
// transfers 0 bytes and leaves the block unchanged, and the second write transfers all 128.
TEST_F(StandinDriver, FaultsHitTheirFunctionAndMessageOnly)
{
    const auto h = plugAndOpen({.model = Model::marsk});
    bus.injectFault(Function::AudioControlRequestGet, {tusb::kStatusTimeout, false, -1}, 0x0111);
    bus.injectFault(Function::AudioControlRequestSet, {tusb::kStatusOk, true, 1}, 0x0100);

    EXPECT_EQ(get(h, 0x0111, 192).status, tusb::kStatusTimeout);
    EXPECT_EQ(get(h, 0x0111, 192).status, tusb::kStatusTimeout); // until cleared
    EXPECT_EQ(get(h, 0x0101, 64).status, tusb::kStatusOk);

    const auto block = get(h, 0x0100, 128).bytes;
    auto changed = block;
    changed[0] ^= 0xFF;
    const auto zero = set(h, 0x0100, changed);
    EXPECT_EQ(zero.status, tusb::kStatusOk);
    EXPECT_EQ(zero.transferred, 0u);
    EXPECT_EQ(get(h, 0x0100, 128).bytes, block);          // nothing reached the device
    EXPECT_EQ(set(h, 0x0100, changed).transferred, 128u); // the fault hit once

    bus.clearFaults();
    EXPECT_EQ(get(h, 0x0111, 192).status, tusb::kStatusOk);
}

// Each case starts from a reset bus with one PELLO, injects a one-shot fault into a single
// function and calls that function with minimal arguments. The result must be the injected status,
// whatever the function would otherwise return.
TEST_F(StandinDriver, FaultsOfEveryKindOfFunction)
{
    struct Case
    {
        Function function;
        tusb::Status status;
    };
    const Case cases[] = {
        {Function::EnumerateDevices, tusb::kStatusFailed},
        {Function::OpenDeviceByIndex, tusb::kStatusFailed},
        {Function::GetDeviceProperties, tusb::kStatusTimeout},
        {Function::GetUsbConfigDescriptor, tusb::kStatusFailed},
        {Function::GetDeviceUsbMode, tusb::kStatusFailed},
        {Function::SetSampleRate, tusb::kStatusFunctionMissing},
        {Function::GetCurrentSampleRate, tusb::kStatusFailed},
        {Function::GetASIOInstanceInfo, tusb::kStatusFailed},
        {Function::SetASIOBufferPreferredSize, tusb::kStatusFailed},
        {Function::ClassVendorRequestOut, tusb::kStatusTimeout},
    };
    for (const auto& c : cases)
    {
        bus.reset();
        const auto h = plugAndOpen({.model = Model::pello});
        bus.injectFault(c.function, {c.status, false, 1});
        tusb::Status result = 0;
        tusb::Handle other = 0;
        tusb::DeviceProperties p{};
        std::uint8_t buffer[1024];
        std::uint32_t word = 0;
        tusb::AsioInstanceInfo info{};
        switch (c.function)
        {
            case Function::EnumerateDevices: result = driver.EnumerateDevices(); break;
            case Function::OpenDeviceByIndex: result = driver.OpenDeviceByIndex(0, &other); break;
            case Function::GetDeviceProperties: result = driver.GetDeviceProperties(h, &p); break;
            case Function::GetUsbConfigDescriptor:
                result = driver.GetUsbConfigDescriptor(h, buffer, 1024, &word);
                break;
            case Function::GetDeviceUsbMode: result = driver.GetDeviceUsbMode(h, &word); break;
            case Function::SetSampleRate: result = driver.SetSampleRate(h, 44100); break;
            case Function::GetCurrentSampleRate: result = driver.GetCurrentSampleRate(h, &word); break;
            case Function::GetASIOInstanceInfo: result = driver.GetASIOInstanceInfo(0, &info); break;
            case Function::SetASIOBufferPreferredSize:
                result = driver.SetASIOBufferPreferredSize(0, 0x5A17, 256, 0x10000);
                break;
            case Function::ClassVendorRequestOut:
                result = driver.ClassVendorRequestOut(h, 1, 1, 0xF2, 3, 0, 0, nullptr, nullptr, 500);
                break;
            default: break;
        }
        EXPECT_EQ(result, c.status) << varnel::standin::functionName(c.function);
        EXPECT_FALSE(bus.devices().front().dfuMode); // a failed request changed nothing
    }
}

// GetDeviceCount returns a count rather than a status, so its fault shows as 0. With count 1 it
// hits one call only, and the next call sees the enumerated device again.
TEST_F(StandinDriver, GetDeviceCountFaultAnswersZero)
{
    bus.plug({.model = Model::pello});
    ASSERT_EQ(driver.EnumerateDevices(), tusb::kStatusOk);
    bus.injectFault(Function::GetDeviceCount, {tusb::kStatusFailed, false, 1});
    EXPECT_EQ(driver.GetDeviceCount(), 0u);
    EXPECT_EQ(driver.GetDeviceCount(), 1u);
}

// Each record holds the function, its arguments widened to 64 bits, any payload and the result.
// Pointer arguments log as 1 when given and 0 when null, and the message address appears as its
// two bytes, so 0x0111 logs as 1 and 17. describe prints arguments after the first in hex.
TEST_F(StandinDriver, CallLogHoldsEveryArgument)
{
    const auto h = plugAndOpen({.model = Model::marsk});
    bus.clearCallLog();
    get(h, 0x0111, 192);
    std::vector<std::uint8_t> event(64, 0);
    event[0] = 1;
    set(h, 0x010C, event);
    driver.ClassVendorRequestOut(h, 1, 1, 0xF2, 4, 0, 0, nullptr, nullptr, 500);
    driver.SetASIOBufferPreferredSize(0, 0x5A17, 128, 0x10000);

    const auto log = bus.callLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].function, Function::AudioControlRequestGet);
    EXPECT_EQ(log[0].args, (std::vector<std::uint64_t>{h, 0x33, 0x03, 1, 17, 1, 192, 1, 500}));
    EXPECT_EQ(log[0].data.size(), 192u);
    EXPECT_EQ(log[1].function, Function::AudioControlRequestSet);
    EXPECT_EQ(log[1].args, (std::vector<std::uint64_t>{h, 0x33, 0x03, 1, 12, 1, 64, 1, 500}));
    EXPECT_EQ(log[1].data, event);
    EXPECT_EQ(log[2].args, (std::vector<std::uint64_t>{h, 1, 1, 0xF2, 4, 0, 0, 0, 0, 500}));
    EXPECT_EQ(log[2].result, tusb::kStatusOk);
    EXPECT_EQ(log[3].args, (std::vector<std::uint64_t>{0, 0x5A17, 128, 0x10000}));
    EXPECT_EQ(varnel::standin::describe(log[3]), "SetASIOBufferPreferredSize(0, 0x5a17, 0x80, 0x10000) -> 0");

    // Lowering the limit to 2 drops the oldest records at once, leaving the last two calls.
    bus.setCallLogLimit(2);
    EXPECT_EQ(bus.callLog().front().function, Function::ClassVendorRequestOut); // the newest stay
}

// The log keeps the newest calls a test looks back on, not every call since the program
// started: a program polling emulated devices does not grow by it.
TEST_F(StandinDriver, CallLogKeepsOnlyTheNewestCallsByDefault)
{
    // 2100 calls against the default limit of 2000 drop the first 100. The oldest kept record
    // therefore carries minor version 100 and the newest 2099.
    constexpr std::uint32_t calls = 2100;
    for (std::uint32_t i = 0; i < calls; ++i)
        driver.CheckApiVersion(5, i);
    const auto log = bus.callLog();
    ASSERT_EQ(log.size(), 2000u);
    EXPECT_EQ(log.front().args, (std::vector<std::uint64_t>{5, calls - 2000}));
    EXPECT_EQ(log.back().args, (std::vector<std::uint64_t>{5, calls - 1}));
}

// Records are kept in the order of the calls whatever the limit does meanwhile, and a record never
// shows anything of an older call of another shape (arguments, payload).
TEST_F(StandinDriver, CallLogKeepsTheNewestCallsInOrderAcrossLimitChanges)
{
    const auto h = plugAndOpen({.model = Model::marsk});
    bus.clearCallLog();
    // Holds the call numbers the log should contain, oldest first.
    std::deque<std::uint32_t> expected; // the calls the log should hold, by number
    std::size_t limit = 2000;
    std::uint32_t next = 0;
    // Even numbers: a version check carrying the number and no payload; odd ones: a read of 192
    // bytes, whose number is the one after the call before it.
    const auto makeCalls = [&](int count) {
        // Each call appends its number and trims the model from the front to the current limit, as
        // the log is expected to drop its oldest record.
        for (int i = 0; i < count; ++i, ++next)
        {
            if (next % 2 == 0)
                driver.CheckApiVersion(5, next);
            else
                get(h, 0x0111, 192);
            expected.push_back(next);
            while (expected.size() > limit)
                expected.pop_front();
        }
    };
    // Changing the limit trims the model at once, matching a log that discards records when its
    // limit drops.
    const auto setLimit = [&](std::size_t newLimit) {
        limit = newLimit;
        bus.setCallLogLimit(limit);
        while (expected.size() > limit)
            expected.pop_front();
    };

    // Calls, a new limit, more calls, then the log is read.
    struct Step
    {
        const char* label;
        int callsBefore;
        std::size_t limit;
        int callsAfter;
    };
    // The steps lower and raise the limit after the log has wrapped and include a limit of zero
    // that keeps nothing. For example, the first step makes 12 calls at limit 5, so the log must
    // hold calls 7 to 11.
    const std::vector<Step> steps{
        {"a small log filled twice over", 0, 5, 12},
        {"went round, then raised", 3, 8, 7},
        {"went round, then lowered", 4, 3, 0},
        {"lowered, then used", 0, 3, 4},
        {"keeping nothing", 1, 0, 2},
        {"keeping again", 0, 4, 2},
        {"went round, then lowered and used", 9, 2, 3},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.label);
        makeCalls(step.callsBefore);
        setLimit(step.limit);
        makeCalls(step.callsAfter);
        const auto log = bus.callLog();
        ASSERT_EQ(log.size(), expected.size());
        for (std::size_t i = 0; i < log.size(); ++i)
        {
            const auto number = expected[i];
            // Even records must show their own two arguments and no payload, and odd ones a
            // 192-byte read. The check on the record before an odd one confirms that adjacent
            // records are adjacent calls.
            if (number % 2 == 0)
            {
                EXPECT_EQ(log[i].function, Function::CheckApiVersion) << i;
                EXPECT_EQ(log[i].args, (std::vector<std::uint64_t>{5, number})) << i;
                EXPECT_TRUE(log[i].data.empty()) << i;
            }
            else
            {
                EXPECT_EQ(log[i].function, Function::AudioControlRequestGet) << i;
                EXPECT_EQ(log[i].args.size(), 9u) << i;
                EXPECT_EQ(log[i].data.size(), 192u) << i;
                if (i > 0)
                {
                    EXPECT_EQ(log[i - 1].args, (std::vector<std::uint64_t>{5, number - 1})) << i;
                }
            }
        }
    }
}

// A DFU image that names the firmware it carries.
std::vector<std::uint8_t> imageFor(FirmwareVersion v)
{
    // Builds 300 bytes of 0x5A with an eight-byte marker at offset 100: VRNFW, then major, minor
    // and patch. The download tests expect the device to come back with the version in the marker.
    std::vector<std::uint8_t> image(300, 0x5A);
    const std::uint8_t marker[] = {'V', 'R', 'N', 'F', 'W', v.major, v.minor, v.patch};
    std::copy(std::begin(marker), std::end(marker), image.begin() + 100);
    return image;
}

struct DfuPoll
{
    std::uint32_t state, done, total;
    tusb::Status completion;
};

// The status call itself must succeed; the state, progress, total and completion it fills are
// returned for the caller to check.
DfuPoll poll(Driver& driver)
{
    DfuPoll p{};
    EXPECT_EQ(driver.GetDfuStatus(&p.state, &p.done, &p.total, &p.completion), tusb::kStatusOk);
    return p;
}

// With 4 in the behaviour, progress rises by a quarter of the 300-byte image per poll: 75, 150,
// 225, 300. Starting needs a loaded image, and a second load while one is loaded is refused.
// Finishing takes the device out of DFU mode with the marker's 1.0.7, revision 0x0107 and product
// id 0x0004.
TEST_F(StandinDriver, DownloadReportsProgressAndBringsTheDeviceBackWithTheNewFirmware)
{
    int id = 0;
    plugAndOpen({.model = Model::pello, .firmware = FirmwareVersion{1, 0, 5}}, &id);
    bus.setDownloadBehaviour({DownloadBehaviour::Outcome::complete, 4, 50, tusb::kStatusTimeout});
    const auto image = imageFor({1, 0, 7});
    EXPECT_EQ(driver.StartDfuDownload(0, 0, 0x10), tusb::kStatusWrongState); // no image yet
    ASSERT_EQ(driver.LoadFirmwareImageFromBuffer(image.data(), 300, 0), tusb::kStatusOk);
    EXPECT_EQ(driver.LoadFirmwareImageFromBuffer(image.data(), 300, 0), tusb::kStatusWrongState);
    ASSERT_EQ(driver.StartDfuDownload(0, 0, 0x10), tusb::kStatusOk);
    EXPECT_TRUE(bus.device(id)->dfuMode);

    std::vector<std::uint32_t> done;
    DfuPoll p{};
    do
    {
        p = poll(driver);
        done.push_back(p.done);
        EXPECT_EQ(p.total, 300u);
    } while (p.state != tusb::kDfuStateFinished && done.size() < 10);
    EXPECT_EQ(done, (std::vector<std::uint32_t>{75, 150, 225, 300}));
    EXPECT_EQ(p.completion, tusb::kStatusOk);
    EXPECT_EQ(driver.UnloadFirmwareImage(), tusb::kStatusOk);
    EXPECT_EQ(driver.EndDfuProc(), tusb::kStatusOk);

    const auto state = *bus.device(id);
    EXPECT_FALSE(state.dfuMode);
    EXPECT_EQ(state.productId, 0x0004);
    EXPECT_EQ(state.firmware, (FirmwareVersion{1, 0, 7}));
    EXPECT_EQ(state.bcdRevision, 0x0107);
    EXPECT_EQ(poll(driver).state, tusb::kDfuStateIdle); // ready for another download
}

// Each case loads 200 bytes and polls 20 times. A failing download stops in the failed state at
// 100 bytes with the behaviour's timeout status. A stalling one stays downloading at 100 bytes
// with a pending status. Either way the device remains in DFU mode on its original firmware.
TEST_F(StandinDriver, FailedAndStalledDownloads)
{
    struct Case
    {
        DownloadBehaviour::Outcome outcome;
        std::uint32_t lastState;
        std::uint32_t lastDone;
        tusb::Status completion;
    };
    const Case cases[] = {
        {DownloadBehaviour::Outcome::fail, tusb::kDfuStateFailed, 100, tusb::kStatusTimeout},
        {DownloadBehaviour::Outcome::stall, tusb::kDfuStateDownloading, 100, tusb::kStatusPending},
    };
    for (const auto& c : cases)
    {
        bus.reset();
        int id = 0;
        plugAndOpen({.model = Model::marsk, .dfuMode = true}, &id);
        bus.setDownloadBehaviour({c.outcome, 10, 50, tusb::kStatusTimeout});
        const auto image = imageFor({2, 3, 0});
        ASSERT_EQ(driver.LoadFirmwareImageFromBuffer(image.data(), 200, 0), tusb::kStatusOk);
        ASSERT_EQ(driver.StartDfuDownload(0, 0, 0), tusb::kStatusOk);
        DfuPoll p{};
        for (int i = 0; i < 20; ++i)
            p = poll(driver);
        EXPECT_EQ(p.state, c.lastState);
        EXPECT_EQ(p.done, c.lastDone);
        EXPECT_EQ(p.completion, c.completion);
        EXPECT_TRUE(bus.device(id)->dfuMode);
        EXPECT_EQ(bus.device(id)->firmware, (FirmwareVersion{2, 2, 5})) << "the default firmware stays";
    }
}

// An image without the marker takes the version given to setNextFirmware. After reopening, the
// device reports that version in bytes 49 to 51 of its version message.
TEST_F(StandinDriver, DownloadWithoutMarkerTakesTheAnnouncedFirmware)
{
    int id = 0;
    plugAndOpen({.model = Model::marsk}, &id);
    bus.setNextFirmware(id, {2, 2, 9});
    bus.setDownloadBehaviour({DownloadBehaviour::Outcome::complete, 1, 50, 0});
    const std::vector<std::uint8_t> image(64, 1);
    ASSERT_EQ(driver.LoadFirmwareImageFromBuffer(image.data(), 64, 0), tusb::kStatusOk);
    ASSERT_EQ(driver.StartDfuDownload(0, 0, 0), tusb::kStatusOk);
    EXPECT_EQ(poll(driver).state, tusb::kDfuStateFinished);
    const auto h = openById(id);
    const auto version = get(h, 0x010A, 128).bytes;
    EXPECT_EQ((std::vector<int>{version[49], version[50], version[51]}), (std::vector<int>{2, 2, 9}));
}

} // namespace
#endif
