// The main component over the program's own device directory and the
// emulated USB bus of the stand-in driver: real discovery, device objects and
// hot-plug watcher; only the pages are stand-ins.
#if !defined(_WIN32)

#include "FakeDevices.h"
#include "support/MessageLoop.h"
#include "app/shell/MainComponent.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "device/VarnelDevice.h"
#include "device/marsk/MarskDevice.h"
#include "device/pello/PelloDevice.h"
#include "platform/standin/StandinBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace varnel
{
namespace
{
using standin::DeviceSpec;
using standin::Model;
using ::testing::ElementsAre;

class MainComponentBusTest : public ::testing::Test
{
protected:
    MainComponentBusTest() : bus(standin::bus())
    {
        // The bus is reset on entry and again on exit, so each test starts from a reset bus
        // whatever the test before it plugged.
        bus.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    }
    ~MainComponentBusTest() override
    {
        // The component goes first, before the bus it watches is reset and before the
        // look-and-feel it drew with is removed.
        component.reset();
        bus.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // Returns the bus's id for the device, which unplug takes later. Passing dfu as true plugs the
    // device in firmware download mode.
    int plug(Model model, std::string serial = {}, bool dfu = false)
    {
        DeviceSpec spec;
        spec.model = model;
        spec.serial = std::move(serial);
        spec.dfuMode = dfu;
        return bus.plug(spec);
    }

    void start()
    {
        // The real directory is wrapped so its scans are logged and checked, and each watcher
        // report notes its thread in record. Pages are stubs that log into the same record.
        MainComponent::Services services{std::make_unique<testing::RecordingDirectory>(record, makeDeviceDirectory()),
                                         std::make_unique<testing::StubPages>(record), arrivalWaitMs};
        component = std::make_unique<MainComponent>(nullptr, std::move(services));
        // The log is cleared after construction, so it holds only the reactions to later plugging.
        // For example, a later arrival logs exactly "scan pello", "page pello".
        record.clearLog();
    }

    // A short wait after arrivals: these tests wait for its end.
    static constexpr int arrivalWaitMs = 20;

    // Pumps the message loop until the watcher's report was handled.
    void awaitReport(const std::string& event)
    {
        // The loop is pumped until the event is logged. Then messages still queued are delivered,
        // so the checks that follow see the component after the report was fully handled.
        ASSERT_TRUE(testing::pumpUntil([&] {
            return std::find(record.log.begin(), record.log.end(), event) != record.log.end();
        })) << "no report handled";
        testing::deliverQueuedMessages();
    }

    // The serial of the shown page's device (a MARSK's without its last four characters).
    std::string shownSerial() const
    {
        // This is empty while no page has been built.
        return record.lastPageDevice != nullptr ? record.lastPageDevice->getId().serial : std::string();
    }

    standin::IStandinBus& bus;
    KVLookAndFeel lookAndFeel;
    // Here the FakeBus only records. StubPages builds pages for both kinds through its default
    // page classes, and the real directory supplies the devices.
    testing::FakeBus record;
    std::unique_ptr<MainComponent> component;
};

TEST_F(MainComponentBusTest, NoDevicePluggedInShowsTheLabel)
{
    start();
    EXPECT_EQ(component->getShownDevice(), DeviceKind::none);
    EXPECT_TRUE(component->getLabel().isVisible());
    EXPECT_EQ(component->getConnectedDevices(), 0);
    EXPECT_TRUE(component->isWatchingUsb());
}

TEST_F(MainComponentBusTest, BothModelsPluggedInShowTheMarskOnItsOwnDeviceClass)
{
    plug(Model::pello);
    // The marsk is shown although the pello was plugged first. Its serial MKAAAA01C0DE, of 12
    // characters, is shown as the 8 characters MKAAAA01.
    plug(Model::marsk, "MKAAAA01C0DE");
    start();
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 1);
    EXPECT_EQ(component->countOf(DeviceKind::pello), 1);
    // The cast confirms that the real directory opened the device as its MARSK class.
    EXPECT_NE(dynamic_cast<VRN::Marsk::MarskDevice*>(record.lastPageDevice), nullptr);
    EXPECT_TRUE(record.lastPageDevice->isOpenInAppMode());
    EXPECT_TRUE(record.lastPageApplicationMode);
    EXPECT_EQ(shownSerial(), "MKAAAA01");
}

TEST_F(MainComponentBusTest, ADeviceInFirmwareDownloadModeIsOpenedAndShownWithoutApplicationMode)
{
    plug(Model::pello, {}, true);
    start();
    EXPECT_EQ(component->getShownDevice(), DeviceKind::pello);
    EXPECT_NE(dynamic_cast<VRN::Pello::PelloDevice*>(record.lastPageDevice), nullptr);
    // A device plugged in download mode still gets a page, built with applicationMode false.
    EXPECT_FALSE(record.lastPageApplicationMode);
}

TEST_F(MainComponentBusTest, AMarskInMobileModeIsNeitherCountedNorShown)
{
    plug(Model::marskMobile);
    start();
    EXPECT_EQ(component->getShownDevice(), DeviceKind::none);
    EXPECT_EQ(component->getConnectedDevices(), 0);
}

TEST_F(MainComponentBusTest, ATransportFailureWhileScanningLeavesTheListEmpty)
{
    plug(Model::marsk);
    // Enumeration is made to fail, so the scan yields an empty list and the label stays.
    bus.injectFault(standin::Function::EnumerateDevices, standin::Fault{});
    start();
    EXPECT_EQ(component->getShownDevice(), DeviceKind::none);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 0);
    EXPECT_TRUE(component->getLabel().isVisible());
}

TEST_F(MainComponentBusTest, PluggedInDeviceIsShownAfterTheWait)
{
    start();
    plug(Model::pello, "PL0001");
    awaitReport("page pello");
    // Only the pello list is rescanned, and the marsk list is left alone.
    EXPECT_THAT(record.log, ElementsAre("scan pello", "page pello"));
    EXPECT_EQ(component->getShownDevice(), DeviceKind::pello);
    EXPECT_EQ(component->getContentSize(), MainComponent::pelloPageSize);
    EXPECT_EQ(shownSerial(), "PL0001");
}

TEST_F(MainComponentBusTest, ArrivalWhileAPageIsShownIsOnlyCounted)
{
    plug(Model::marsk);
    plug(Model::pello);
    start();
    plug(Model::pello);
    // The count rises while the log stays empty: the arrival is counted without a scan or a new
    // page.
    ASSERT_TRUE(testing::pumpUntil([&] { return component->countOf(DeviceKind::pello) == 2; }));
    EXPECT_TRUE(record.log.empty());
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
}

TEST_F(MainComponentBusTest, UnpluggingTheShownMarskShowsThePello)
{
    const int marsk = plug(Model::marsk);
    plug(Model::pello, "PL0002");
    start();
    bus.unplug(marsk);
    awaitReport("page pello");
    // The shown page stops polling before its kind's list is rebuilt. The directory expects no
    // live page of a kind whenever it scans that kind.
    EXPECT_THAT(record.log, ElementsAre("stop marsk", "scan marsk", "scan pello", "page pello"));
    EXPECT_EQ(component->getShownDevice(), DeviceKind::pello);
    EXPECT_EQ(shownSerial(), "PL0002");
    EXPECT_EQ(component->getConnectedDevices(), 1);
}

TEST_F(MainComponentBusTest, UnpluggingTheLastDeviceShowsTheLabel)
{
    const int pello = plug(Model::pello);
    start();
    bus.unplug(pello);
    // With no device left, no page is built, so the last logged step is the marsk scan.
    awaitReport("scan marsk");
    EXPECT_EQ(component->getShownDevice(), DeviceKind::none);
    EXPECT_TRUE(component->getLabel().isVisible());
    EXPECT_EQ(component->getContentSize(), MainComponent::labelSize);
}

TEST_F(MainComponentBusTest, UnpluggingTheMarskThatIsNotShownKeepsTheOtherMarskShown)
{
    plug(Model::marsk, "MKAAAA01C0DE");
    const int second = plug(Model::marsk, "MKBBBB02C0DE");
    start();
    ASSERT_EQ(shownSerial(), "MKAAAA01");
    bus.unplug(second);
    awaitReport("page marsk");
    // Unplugging the unshown marsk still stops and rebuilds the marsk page, for the remaining
    // device, and the pello list is not scanned.
    EXPECT_THAT(record.log, ElementsAre("stop marsk", "scan marsk", "page marsk"));
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
    EXPECT_EQ(shownSerial(), "MKAAAA01");
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 1);
}

TEST_F(MainComponentBusTest, UnpluggingTheShownOfTwoMarsksShowsTheOther)
{
    const int first = plug(Model::marsk, "MKAAAA01C0DE");
    plug(Model::marsk, "MKBBBB02C0DE");
    plug(Model::pello);
    start();
    bus.unplug(first);
    awaitReport("page marsk");
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
    EXPECT_EQ(shownSerial(), "MKBBBB02");
}

TEST_F(MainComponentBusTest, ShowDeviceForACountedMobileMarskKeepsThePelloPage)
{
    plug(Model::pello);
    start();
    plug(Model::marskMobile);
    // The test waits until the report has raised the connected count to 3.
    ASSERT_TRUE(testing::pumpUntil([&] { return component->getConnectedDevices() == 3; }));
    auto* page = component->getShownPage();

    // The request finds no marsk to show, so the same pello page stays, its width is kept, and the
    // connected count falls back to 1.
    component->showDevice(DeviceKind::marsk);
    EXPECT_EQ(component->getShownPage(), page);
    EXPECT_EQ(component->getShownDevice(), DeviceKind::pello);
    EXPECT_EQ(component->getConnectedDevices(), 1);
    EXPECT_EQ(component->getWidth(), MainComponent::pelloPageSize.width);
}

TEST_F(MainComponentBusTest, ShowDeviceSwitchesToThePluggedInOtherKind)
{
    plug(Model::pello);
    start();
    plug(Model::marsk, "MKCCCC03C0DE");
    ASSERT_TRUE(testing::pumpUntil([&] { return component->countOf(DeviceKind::marsk) == 1; }));
    component->showDevice(DeviceKind::marsk);
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
    EXPECT_EQ(shownSerial(), "MKCCCC03");
    EXPECT_EQ(component->getContentSize(), MainComponent::marskPageSize);
}

TEST_F(MainComponentBusTest, EndingWhileTheWatcherHandsAReportOverDoesNotHang)
{
    start();
    // The thread id is zeroed so the wait below sees the id set by this report's own thread.
    record.reportingThread = 0;
    plug(Model::marsk); // its report now waits for this (the message) thread
    // The test waits until the watcher's thread is blocked handing the report to the message
    // thread, which is this test's thread.
    ASSERT_TRUE(testing::waitUntilThreadBlocks(record.reportingThread));

    std::promise<void> done;
    auto finished = done.get_future();
    // The watchdog aborts the run if destruction has not finished within the deadline, so a hang
    // ends as a failure rather than a stuck run.
    std::thread watchdog([&finished] {
        if (finished.wait_for(testing::reactionDeadline) != std::future_status::ready)
        {
            std::fprintf(stderr, "hung while the watcher handed a report over\n");
            std::abort();
        }
    });
    component.reset();
    done.set_value();
    watchdog.join();
    // Messages the blocked report posted are delivered after destruction and must change nothing,
    // so the log stays empty.
    testing::deliverQueuedMessages();
    EXPECT_TRUE(record.log.empty());
}
} // namespace
} // namespace varnel

#endif
