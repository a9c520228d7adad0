/*
 * Checks that the platform's list of present USB interface paths, and its notification loop,
 * follow what the fixture's emulated bus does. Each path is built from the vendor id, product id
 * and serial, followed by the fixed tail. LoopThread runs a DeviceNotificationLoop on a second
 * thread and records each event as "+path" or "-path" under a mutex. Tests then read those records
 * in delivery order through waitFor.
 */
#if !defined(_WIN32)
// The system's USB services as the device layer sees them, fed by the emulated bus.

#include "StandinDriver.h"

#include "platform/UsbDeviceServices.h"
#include "support/ReactionDeadline.h"

#include <chrono>
#include <future>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace varnel::testing;
using varnel::platform::DeviceInterfaceEvent;
using varnel::platform::DeviceNotificationLoop;
using varnel::standin::Model;

namespace
{

using UsbDeviceServices = StandinTest;

// Every expected path ends with this tail, and tests compare whole paths, so each one appends it.
const std::wstring kTail = L"#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";

TEST_F(UsbDeviceServices, PresentPathsFollowPlugAndUnplug)
{
    // The fixture starts with nothing plugged, so the list is empty before the first plug.
    EXPECT_TRUE(varnel::platform::listPresentUsbDeviceInterfacePaths().empty());
    const int marsk = bus.plug({.model = Model::marsk, .serial = "MK12AB34CD56"});
    // An explicit productId shows up in the path as PID_0002; a pello plugged without one gets
    // PID_0004, as in the next test.
    bus.plug({.model = Model::pello, .serial = "pl0a0b0c", .productId = 0x0002});
    // A device with listedByDriver set to false is still expected in the list, and the list keeps
    // plug order.
    bus.plug({.model = Model::marskMobile, .serial = "M0B1LE00", .listedByDriver = false});
    EXPECT_EQ(varnel::platform::listPresentUsbDeviceInterfacePaths(),
              (std::vector<std::wstring>{L"\\\\?\\USB#VID_E4B9&PID_0005#MK12AB34CD56" + kTail,
                                         L"\\\\?\\USB#VID_E4B9&PID_0002#pl0a0b0c" + kTail,
                                         L"\\\\?\\USB#VID_E4B9&PID_0006#M0B1LE00" + kTail}));
    // Unplugging one of the three devices leaves two paths.
    bus.unplug(marsk);
    EXPECT_EQ(varnel::platform::listPresentUsbDeviceInterfacePaths().size(), 2u);
}

// Runs a notification loop on its own thread, as the hot-plug thread does, and collects
// what it delivers.
class LoopThread
{
public:
    // The loop is created on the worker thread, and the constructor waits until ready is set, so
    // loop is assigned before stop() can read it. Capturing ready by reference holds because the
    // lambda only touches it before that wait returns.
    LoopThread()
    {
        std::promise<void> ready;
        thread = std::thread([this, &ready] {
            loop = DeviceNotificationLoop::create([this](DeviceInterfaceEvent e, const std::wstring& path) {
                std::lock_guard lock(mutex);
                // The "+" or "-" prefix keeps arrivals and removals apart in one list of strings.
                events.push_back((e == DeviceInterfaceEvent::arrival ? L"+" : L"-") + path);
                // Notifying while the lock is held wakes waitFor, which rechecks the count under
                // the same mutex.
                changed.notify_all();
            });
            ready.set_value();
            loop->run();
        });
        ready.get_future().wait();
    }

    ~LoopThread() { stop(); }

    void stop()
    {
        // Once joined, the thread is not joinable, so an explicit stop followed by the destructor
        // does nothing the second time.
        if (!thread.joinable())
            return;
        // run() returns only after stop(), so the join would wait forever without this call.
        loop->stop();
        thread.join();
    }

    std::vector<std::wstring> waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        // When the deadline passes first, whatever has arrived is still returned; a shortfall then
        // fails as a mismatch with the expected vector.
        changed.wait_for(lock, reactionDeadline, [&] { return events.size() >= count; });
        return events;
    }

private:
    std::unique_ptr<DeviceNotificationLoop> loop;
    std::thread thread;
    // Guards events; the loop's callback and waitFor run on different threads.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::wstring> events;
};

TEST_F(UsbDeviceServices, PlugAndUnplugAreDeliveredInOrderOnTheLoopThread)
{
    LoopThread watcher;
    const int pello = bus.plug({.model = Model::pello, .serial = "PL000777"});
    const int marsk = bus.plug({.model = Model::marsk, .serial = "MK0000000001"});
    bus.unplug(pello);
    bus.unplug(marsk);
    EXPECT_EQ(watcher.waitFor(4), (std::vector<std::wstring>{
                                      L"+\\\\?\\USB#VID_E4B9&PID_0004#PL000777" + kTail,
                                      L"+\\\\?\\USB#VID_E4B9&PID_0005#MK0000000001" + kTail,
                                      L"-\\\\?\\USB#VID_E4B9&PID_0004#PL000777" + kTail,
                                      L"-\\\\?\\USB#VID_E4B9&PID_0005#MK0000000001" + kTail,
                                  }));
}

TEST_F(UsbDeviceServices, DfuSwitchIsARemovalAndAnArrival)
{
    LoopThread watcher;
    int id = 0;
    const auto h = plugAndOpen({.model = Model::marsk, .serial = "MKAAAABBBBCC"}, &id);
    // The device is expected to leave and come back with the same serial but product id 000B
    // instead of 0005.
    ASSERT_EQ(driver.ClassVendorRequestOut(h, 1, 1, 0xF2, 4, 0, 0, nullptr, nullptr, 500), tusb::kStatusOk);
    // Three events: the plug's arrival at index 0, then the removal and the new arrival.
    const auto events = watcher.waitFor(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], L"-\\\\?\\USB#VID_E4B9&PID_0005#MKAAAABBBBCC" + kTail);
    EXPECT_EQ(events[2], L"+\\\\?\\USB#VID_E4B9&PID_000B#MKAAAABBBBCC" + kTail);
}

TEST_F(UsbDeviceServices, StopEndsTheLoopAlsoWhenCalledBeforeRun)
{
    auto loop = DeviceNotificationLoop::create([](DeviceInterfaceEvent, const std::wstring&) {});
    loop->stop();
    // Because stop() came first, run() returns at once instead of blocking.
    loop->run(); // returns at once
    LoopThread watcher;
    watcher.stop();
    // The watcher's thread is already joined, so this plug has no loop to deliver to.
    bus.plug({.model = Model::pello}); // nobody listens any more: nothing breaks
    SUCCEED();
}

} // namespace
#endif
