// Firmware updates of every model end to end over the emulated bus, with the waits of the
// download recorded instead of slept.

#include "DiscoveryTestSupport.h"

#include "device/DeviceList.h"
#include "device/DfuFile.h"
#include "device/Exceptions.h"
#include "device/FirmwareDownload.h"
#include "device/UsbIds.h"
#include "device/VarnelDevice.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"

#include <chrono>
#include <functional>
#include <numeric>

using namespace varnel::testing;
using namespace std::chrono_literals;
using varnel::standin::CallRecord;
using varnel::standin::DeviceSpec;
using varnel::standin::DownloadBehaviour;
using varnel::standin::FirmwareVersion;
using varnel::standin::Function;
using varnel::standin::Model;

namespace
{

// ---- progress ----

struct PercentCase
{
    std::uint32_t done;
    std::uint32_t total;
    // The percentage reported before this call, returned again when total is 0.
    int last;
    int expected;
};

TEST(DfuProgress, PercentIsTruncatedAndLimited)
{
    // Percent is done × 100 / total, truncated and capped: 1 of 3 gives 33, 2 of 3 gives 66 and
    // not 67, 150 of 100 gives 100. 0xFFFFFFFF of 0xFFFFFFFF expects 100, so the product must not
    // be formed in 32 bits. A total of 0 returns last unchanged, whatever done is.
    const std::vector<PercentCase> cases{
        {12345, 24690, 0, 50},
        {0, 100, 7, 0},
        {1, 3, 0, 33},
        {2, 3, 0, 66},
        {100, 100, 0, 100},
        {150, 100, 0, 100},
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 100},
        {0, 0, 42, 42},
        {10, 0, 0, 0}, // no total: the last percentage stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRN::DfuProgressMonitor::percent(c.done, c.total, c.last), c.expected) << c.done << " of " << c.total;
}

TEST(DfuProgress, StallsAfterSixtySecondsOfUnchangedAnswers)
{
    // The stall bound is 300 polls; at the 200 ms poll interval the download tests expect, that
    // makes 60 s.
    ASSERT_EQ(VRN::DfuProgressMonitor::kStallPolls, 300);
    VRN::DfuProgressMonitor monitor;
    // update takes the driver state, bytes done and total and returns the percentage, here 10 of
    // 100 giving 10; this first answer starts the unchanged count.
    EXPECT_EQ(monitor.update(2, 10, 100), 10);
    // 299 more identical answers still fall short of the bound; the next identical update is the
    // 300th unchanged one and marks the stall.
    for (int poll = 1; poll < 300; ++poll)
        monitor.update(2, 10, 100);
    EXPECT_FALSE(monitor.stalled());
    monitor.update(2, 10, 100);
    EXPECT_TRUE(monitor.stalled());

    // Any change starts the count again: bytes or state.
    monitor.update(2, 11, 100);
    EXPECT_FALSE(monitor.stalled());
    for (int poll = 0; poll < 299; ++poll)
        monitor.update(2, 11, 100);
    // A changed state alone, with the same byte count, restarts the count too.
    monitor.update(3, 11, 100);
    EXPECT_FALSE(monitor.stalled());
}

TEST(DfuProgress, ZeroTotalKeepsTheLastPercentage)
{
    VRN::DfuProgressMonitor monitor;
    // With no total the percentage stays at the monitor's starting value 0; after 30 of 100, a
    // later zero total keeps 30.
    EXPECT_EQ(monitor.update(2, 0, 0), 0);
    EXPECT_EQ(monitor.update(2, 30, 100), 30);
    EXPECT_EQ(monitor.update(2, 0, 0), 30);
}

// ---- updates on the bus ----

VRN::DfuFile firmwareFile(std::uint16_t product, FirmwareVersion version)
{
    // An in-memory DFU file for the given product and version; the vendor is the same for every
    // test, so only product and version vary.
    VRN::DfuFile file;
    file.vendor = 0xE4B9;
    file.product = product;
    file.major = version.major;
    file.minor = version.minor;
    file.patch = version.patch;
    file.image.assign(192, 0xA5); // 200 bytes with the marker: the driver's byte counts divide evenly
    // An eight-byte marker ending in the three version numbers is inserted at offset 64 of the 192
    // filler bytes, so each image carries its own version.
    const std::uint8_t marker[] = {'V', 'R', 'N', 'F', 'W', version.major, version.minor, version.patch};
    file.image.insert(file.image.begin() + 64, std::begin(marker), std::end(marker));
    return file;
}

class FirmwareUpdate : public EmulatedBusTest
{
protected:
    // The device of the filter, opened through a device list, its waits recorded.
    std::shared_ptr<VRN::VarnelDevice> openDevice(const VRN::UsbIdList& ids)
    {
        // The list is emptied first so that after the sync it holds only what the filter finds
        // now, not objects from an earlier open.
        devices.clear();
        std::vector<VRN::VarnelDeviceID> removed, added;
        EXPECT_TRUE(VRN::syncDeviceList(VRN::DeviceFilter(ids), devices, removed, added));
        // Each test plugs exactly one matching device; any other count fails the test and returns
        // null, which the callers check with ASSERT_NE.
        if (devices.size() != 1)
        {
            ADD_FAILURE() << devices.size() << " devices";
            return nullptr;
        }
        auto device = devices.front();
        // Replaces real sleeping: each wait is appended to sleeps together with the progress value
        // at that moment, so the tests can check the poll rhythm and the progress seen at each
        // poll without waiting.
        const VRN::SleepFunction record = [this](std::chrono::milliseconds wait) {
            sleeps.push_back(wait);
            progressAtSleep.push_back(progress.load());
        };
        // Both the Thesycon backend and a MarskDevice take the sleep function, so waits from
        // either layer land in the same record; the cast to MarskDevice yields null for other
        // models and that step is skipped.
        auto* backend = dynamic_cast<VRN::VarnelDeviceThesyconWinBackend*>(device->getBackend());
        EXPECT_NE(backend, nullptr);
        if (backend != nullptr)
            backend->setSleepFunction(record);
        if (auto* marsk = dynamic_cast<VRN::Marsk::MarskDevice*>(device.get()))
            marsk->setSleepFunction(record);
        // The records and the bus call log are cleared after the sync so that they hold only the
        // calls and waits of the update that follows.
        sleeps.clear();
        progressAtSleep.clear();
        bus().clearCallLog();
        return device;
    }

    std::vector<int> progressAtPolls() const
    {
        std::vector<int> seen;
        // Only waits equal to the poll interval count as polls, which leaves out longer waits such
        // as 10000 ms and 2000 ms.
        for (std::size_t i = 0; i < sleeps.size(); ++i)
            if (sleeps[i] == VRN::DfuProgressMonitor::kPollInterval)
                seen.push_back(progressAtSleep[i]);
        return seen;
    }

    static std::vector<std::uint64_t> vendorRequests()
    {
        std::vector<std::uint64_t> requests;
        // Keeps the fourth argument of each outgoing vendor request, in call order.
        for (const auto& call : callsOf(Function::ClassVendorRequestOut))
            requests.push_back(call.args.at(3));
        return requests;
    }

    static std::vector<std::uint64_t> startFlags()
    {
        std::vector<std::uint64_t> flags;
        // Keeps the third argument of each StartDfuDownload call, compared by the tests against
        // per-model flag values.
        for (const auto& call : callsOf(Function::StartDfuDownload))
            flags.push_back(call.args.at(2));
        return flags;
    }

    VRN::DeviceList devices;
    // Atomic because the update writes it while the recording sleep function reads it, and in the
    // asynchronous test the update runs on another thread.
    std::atomic<int> progress{0};
    std::vector<std::chrono::milliseconds> sleeps;
    std::vector<int> progressAtSleep;
};

TEST_F(FirmwareUpdate, MarskSwitchesToDfuModeDownloadsWithProgressAndComesBackWithTheNewVersion)
{
    const int id = bus().plug({.model = Model::marsk, .serial = "MK0000AA0001"});
    // Ten polls to complete means each poll moves progress by 10 percent.
    bus().setDownloadBehaviour({.pollsToComplete = 10});
    auto device = openDevice(VRN::MarskDeviceIds);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->getDeviceInfo().firmwareMajor, 2);

    // updateFirmware returns 1 on success; product 0x0005 is the one the plugged device reports
    // again afterwards.
    EXPECT_EQ(device->updateFirmware(firmwareFile(0x0005, {2, 3, 1}), progress), 1);

    // The update leaves this device object closed; the test opens a new one through a fresh sync
    // further down.
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(vendorRequests(), (std::vector<std::uint64_t>{0xF2}));
    EXPECT_EQ(startFlags(), (std::vector<std::uint64_t>{0}));
    // Restart wait, a poll every 200 ms until done, the new firmware's start.
    std::vector<std::chrono::milliseconds> expectedSleeps{10000ms};
    // Ten polls give nine waits between them, because the tenth poll already reports completion
    // and no poll wait follows it.
    expectedSleeps.insert(expectedSleeps.end(), 9, 200ms);
    expectedSleeps.push_back(2000ms);
    EXPECT_EQ(sleeps, expectedSleeps);
    // Progress at each poll wait climbs by 10 from 10 to 90; the final 100 is seen only in
    // progress itself after the update returns.
    EXPECT_EQ(progressAtPolls(), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(progress, 100);

    const auto state = bus().device(id);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->firmware, (FirmwareVersion{2, 3, 1}));
    EXPECT_FALSE(state->dfuMode);
    EXPECT_EQ(state->productId, 0x0005);
    EXPECT_EQ(state->enumerations, 3) << "into the DFU image and back";

    // The page rescans after the device came back: a new object with the new version.
    auto updated = openDevice(VRN::MarskDeviceIds);
    ASSERT_NE(updated, nullptr);
    const auto info = updated->getDeviceInfo();
    EXPECT_FALSE(info.dfuMode);
    EXPECT_EQ(std::tuple(info.firmwareMajor, info.firmwareMinor, info.firmwarePatch), std::tuple(2, 3, 1));
}

struct FlagsCase
{
    const char* name;
    DeviceSpec spec;
    std::vector<std::uint64_t> vendorRequests;
    std::uint64_t flags;
};

TEST_F(FirmwareUpdate, StartFlagsAndDfuSwitchDependOnTheModel)
{
    // MARSK firmware below 12.0.0 starts the download with flag 0 and 12.0.0 or later with 0x10,
    // while PELLO always uses 0x10; a device already in DFU mode or a MARSK in mobile mode gets no
    // vendor request before the download.
    const std::vector<FlagsCase> cases{
        {"PELLO keeps its settings", {.model = Model::pello}, {}, 0x10},
        {"PELLO in DFU mode", {.model = Model::pello, .dfuMode = true}, {}, 0x10},
        {"MARSK 2.2.4", {.model = Model::marsk, .firmware = FirmwareVersion{2, 2, 4}}, {0xF2}, 0},
        {"MARSK 11.9.9", {.model = Model::marsk, .firmware = FirmwareVersion{11, 9, 9}}, {0xF2}, 0},
        {"MARSK 12.0.0", {.model = Model::marsk, .firmware = FirmwareVersion{12, 0, 0}}, {0xF2}, 0x10},
        // The driver reports the DFU image's revision 0x2240 as major 22.
        {"MARSK in DFU mode", {.model = Model::marsk, .dfuMode = true}, {}, 0x10},
        {"MARSK in mobile mode", {.model = Model::marskMobile}, {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bus is reset at the top of every case, so each case sees a single device and
        // devices().at(0) is the one just plugged.
        bus().reset();
        bus().setDownloadBehaviour({.pollsToComplete = 3});
        bus().plug(c.spec);
        // AnyVarnelDeviceIds matches every model, so one filter serves all the cases.
        auto device = openDevice(VRN::AnyVarnelDeviceIds);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->updateFirmware(firmwareFile(0x0005, {3, 0, 0}), progress), 1);
        EXPECT_EQ(vendorRequests(), c.vendorRequests);
        EXPECT_EQ(startFlags(), (std::vector<std::uint64_t>{c.flags}));
        EXPECT_EQ(progress, 100);
        EXPECT_EQ(bus().devices().at(0).firmware, (FirmwareVersion{3, 0, 0}));
    }
}

TEST_F(FirmwareUpdate, PelloUpdateComesBackWithTheNewVersion)
{
    const int id = bus().plug({.model = Model::pello, .serial = "PL000001", .firmware = FirmwareVersion{1, 0, 6}});
    auto device = openDevice(VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    // The device runs 1.0.6 and the file carries 1.0.7.
    EXPECT_TRUE(device->isFirmwareOlderThan(firmwareFile(0x000A, {1, 0, 7})));

    EXPECT_EQ(device->updateFirmware(firmwareFile(0x000A, {1, 0, 7}), progress), 1);
    EXPECT_EQ(startFlags(), (std::vector<std::uint64_t>{0x10}));
    // The last recorded wait is the 2000 ms one that follows the download.
    EXPECT_EQ(sleeps.back(), 2000ms);
    EXPECT_EQ(bus().device(id)->firmware, (FirmwareVersion{1, 0, 7}));

    auto updated = openDevice(VRN::PelloDeviceIds);
    ASSERT_NE(updated, nullptr);
    // After the update the device comes back in app mode, and comparing against the same file now
    // reports it as current.
    EXPECT_TRUE(updated->isOpenInAppMode());
    EXPECT_FALSE(updated->isFirmwareOlderThan(firmwareFile(0x000A, {1, 0, 7})));
}

TEST_F(FirmwareUpdate, TheDeviceIsFoundByItsModelAndSerialNotByAnotherModelWithTheSamePrefix)
{
    // The MARSK's id keeps "MK00AA00", which is also the PELLO's whole serial; the PELLO comes
    // first in the driver's list.
    const int pello = bus().plug({.model = Model::pello, .serial = "MK00AA00", .firmware = FirmwareVersion{1, 0, 6}});
    const int marsk = bus().plug({.model = Model::marsk, .serial = "MK00AA000001"});
    auto device = openDevice(VRN::MarskDeviceIds);
    ASSERT_NE(device, nullptr);
    // The MARSK's id holds only the first eight characters of its serial, the same text as the
    // PELLO's whole serial, so serial alone cannot tell the two apart and the update must reach
    // the MARSK by its model as well.
    ASSERT_EQ(device->getId().serial, "MK00AA00");

    EXPECT_EQ(device->updateFirmware(firmwareFile(0x0005, {2, 5, 0}), progress), 1);
    EXPECT_EQ(bus().device(marsk)->firmware, (FirmwareVersion{2, 5, 0}));
    EXPECT_EQ(bus().device(pello)->firmware, (FirmwareVersion{1, 0, 6}));
    // One enumeration means the PELLO was never re-enumerated by the MARSK's update.
    EXPECT_EQ(bus().device(pello)->enumerations, 1);
}

struct FailureCase
{
    const char* name;
    // Arms the failure on the bus before the update; it receives the plugged device's id so that a
    // case can unplug it.
    std::function<void(varnel::standin::IStandinBus&, int deviceId)> arm;
    const char* text;
    int progress;
    const char* logLine; // a prefix; null: nothing logged
    bool loaded;         // the image reached the driver
    bool started;        // the download start was asked for
    // EndDfuProc was called to close the DFU procedure.
    bool ended;
};

class FirmwareUpdateFailure : public FirmwareUpdate, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(FirmwareUpdateFailure, ReportsTheFailureAndLeavesTheDeviceReadyForARetry)
{
    const auto& c = GetParam();
    const DeviceSpec spec{.model = Model::pello, .serial = "PL000001"};
    int id = bus().plug(spec);
    auto device = openDevice(VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    // The capture starts after the open, so discovery log lines are not mixed into the checked
    // lines.
    DiscoveryLogCapture log;
    c.arm(bus(), id);
    progress = 77; // the download starts from 0

    try
    {
        device->updateFirmware(firmwareFile(0x000A, {1, 1, 0}), progress);
        // Reaching this line means updateFirmware returned instead of throwing
        // USBBackendException.
        FAIL() << "no exception";
    }
    catch (const VRN::Exceptions::USBBackendException& e)
    {
        EXPECT_STREQ(e.what(), c.text);
    }
    // The expected values are 40 and 30 for the failures in mid-download and 0 where the download
    // never moved.
    EXPECT_EQ(progress, c.progress) << "progress keeps its last value";
    // A null logLine requires an empty log; otherwise any line starting with the prefix passes,
    // and the bare prefix "info: " accepts any info line.
    if (c.logLine != nullptr)
        EXPECT_TRUE(log.containsPrefix(c.logLine)) << c.logLine;
    else
        EXPECT_TRUE(log.lines().empty());
    std::size_t loads = 0;
    // Only loads that returned kStatusOk count, because in the ImageNotLoaded case the failed load
    // call is still in the log.
    for (const auto& call : callsOf(Function::LoadFirmwareImageFromBuffer))
        loads += call.result == tusb::kStatusOk ? 1 : 0;
    EXPECT_EQ(loads, c.loaded ? 1u : 0u);
    EXPECT_EQ(callsOf(Function::StartDfuDownload).size(), c.started ? 1u : 0u);
    EXPECT_EQ(callsOf(Function::UnloadFirmwareImage).size(), c.loaded ? 1u : 0u) << "a loaded image is unloaded";
    EXPECT_EQ(callsOf(Function::EndDfuProc).size(), c.ended ? 1u : 0u);

    // Retry: the device (perhaps left in its DFU image, perhaps plugged in again) is found
    // by a rescan and updated.
    bus().clearFaults();
    bus().setDownloadBehaviour({});
    if (!bus().device(id))
        id = bus().plug(spec);
    // The retry opens a fresh device object through a rescan instead of reusing the one whose
    // update failed.
    auto again = openDevice(VRN::PelloDeviceIds);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->updateFirmware(firmwareFile(0x000A, {1, 1, 0}), progress), 1);
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(bus().device(id)->firmware, (FirmwareVersion{1, 1, 0}));
    EXPECT_FALSE(bus().device(id)->dfuMode);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FirmwareUpdateFailure,
    ::testing::Values(
        FailureCase{"DriverReportsFailedState",
                    [](auto& bus, int) {
                        // The download fails once progress reaches 40 percent, with a timeout
                        // status that the expected log line shows in hex.
                        bus.setDownloadBehaviour({.outcome = DownloadBehaviour::Outcome::fail,
                                                  .pollsToComplete = 10,
                                                  .failAtPercent = 40,
                                                  .failStatus = tusb::kStatusTimeout});
                    },
                    "THESYCON: FW download failed.", 40, "info: Firmware download failed with 0xee000006", true, true,
                    true},
        FailureCase{"ImageNotLoaded",
                    [](auto& bus, int) {
                        // The image load fails, so nothing is started, unloaded or ended.
                        bus.injectFault(Function::LoadFirmwareImageFromBuffer, {.status = tusb::kStatusFailed});
                    },
                    "THESYCON: Failed to load the FW.", 0, "info: Failed to load firmware 0xee000001 ", false, false,
                    false},
        FailureCase{
            "StartRefused",
            [](auto& bus, int) { bus.injectFault(Function::StartDfuDownload, {.status = tusb::kStatusWrongState}); },
            "THESYCON: Failed to start FW download.", 0, "info: ", true, true, false},
        FailureCase{"DriverStalls",
                    [](auto& bus, int) {
                        // The download stops moving at 30 percent and never finishes, so only the
                        // stall check ends it.
                        bus.setDownloadBehaviour(
                            {.outcome = DownloadBehaviour::Outcome::stall, .pollsToComplete = 10, .failAtPercent = 30});
                    },
                    "THESYCON: FW download failed.", 30, "info: Firmware download made no progress for 60 s", true,
                    true, true},
        FailureCase{"StatusQueryFails",
                    [](auto& bus, int) { bus.injectFault(Function::GetDfuStatus, {.status = tusb::kStatusTimeout}); },
                    "THESYCON: FW download failed.", 0, "info: GetDfuStatus failed 0xee000006", true, true, true},
        FailureCase{"DeviceGone", [](auto& bus, int id) { bus.unplug(id); }, "THESYCON: Failed to find the device.", 0,
                    nullptr, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareUpdate, StalledDownloadGivesUpAfterSixtySecondsWithoutRealWaits)
{
    bus().plug({.model = Model::pello});
    bus().setDownloadBehaviour(
        {.outcome = DownloadBehaviour::Outcome::stall, .pollsToComplete = 10, .failAtPercent = 30});
    auto device = openDevice(VRN::PelloDeviceIds);
    ASSERT_NE(device, nullptr);
    EXPECT_THROW(device->updateFirmware(firmwareFile(0x000A, {1, 1, 0}), progress),
                 VRN::Exceptions::USBBackendException);
    // The recorded waits must add up to at least 60 s and less than 61 s, matching the 300-poll
    // stall bound at 200 ms per poll, yet the test runs quickly because every wait goes to the
    // recording function.
    const auto waited = std::accumulate(sleeps.begin(), sleeps.end(), 0ms);
    EXPECT_GE(waited, 60s);
    EXPECT_LT(waited, 61s);
    // No poll may see progress beyond the 30 percent where the download stalled.
    for (const int seen : progressAtPolls())
        EXPECT_TRUE(seen >= 0 && seen <= 30) << seen;
}

TEST_F(FirmwareUpdate, AsynchronousUpdatesYieldTheResultOrRethrow)
{
    bus().plug({.model = Model::marsk, .serial = "MK0000AA0001"});
    bus().plug({.model = Model::pello, .serial = "PL000002"});
    const auto file = firmwareFile(0x0005, {2, 4, 0});

    auto marsk = openDevice(VRN::MarskDeviceIds);
    ASSERT_NE(marsk, nullptr);
    // updateFirmwareAsync returns a future whose get yields what updateFirmware would return.
    auto done = marsk->updateFirmwareAsync(file, progress);
    EXPECT_FALSE(marsk->isOpen()) << "closed before the task runs";
    EXPECT_EQ(done.get(), 1);
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(vendorRequests(), (std::vector<std::uint64_t>{0xF2}));
    EXPECT_EQ(startFlags(), (std::vector<std::uint64_t>{0}));

    auto pello = openDevice(VRN::PelloDeviceIds);
    ASSERT_NE(pello, nullptr);
    // The fault is armed after the open, so only the image load inside the update fails.
    bus().injectFault(Function::LoadFirmwareImageFromBuffer, {.status = tusb::kStatusFailed});
    auto failed = pello->updateFirmwareAsync(file, progress);
    try
    {
        // The exception thrown by the asynchronous update is kept in the future and rethrown here
        // by get.
        failed.get();
        FAIL() << "no exception";
    }
    catch (const VRN::Exceptions::USBBackendException& e)
    {
        EXPECT_STREQ(e.what(), "THESYCON: Failed to load the FW.");
    }
    bus().clearFaults();
    // The same device object can update again after a failed attempt; the start flags still hold a
    // single entry because the failed load never reached StartDfuDownload.
    auto retried = pello->updateFirmwareAsync(file, progress);
    EXPECT_EQ(retried.get(), 1);
    EXPECT_EQ(startFlags(), (std::vector<std::uint64_t>{0x10}));
}

} // namespace
