// The present USB device interfaces (SetupAPI) and the hidden notification window on
// Windows. Devices are created in the (Wine) system's device tree for one test; their
// interfaces count as present once enabled.
#include "platform/UsbDeviceServices.h"
#include "support/ReactionDeadline.h"
#include "windows/WineTestSupport.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace varnel::platform;

using varnel::testing::kUsbDeviceInterface;
using varnel::testing::ScopedUsbDevice;

// Upper-cases each character, so a path can be compared whatever case the system gives it.
std::wstring upper(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

// Removes every occurrence of each removed path and keeps the remaining paths in their order.
std::vector<std::wstring> withoutPaths(std::vector<std::wstring> paths, const std::vector<std::wstring>& removed)
{
    for (const auto& r : removed)
        paths.erase(std::remove(paths.begin(), paths.end(), r), paths.end());
    return paths;
}

// An exact comparison, so case must match.
bool contains(const std::vector<std::wstring>& paths, const std::wstring& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The list taken before the devices exist lets the test ignore interfaces the system already has.
TEST(WindowsUsbDeviceServices, ListsEnabledInterfacesOfPresentDevices)
{
    const auto before = listPresentUsbDeviceInterfacePaths();
    {
        ScopedUsbDevice marsk(L"USB\\VID_E4B9&PID_0005\\MK0000010C0DE", true);
        ScopedUsbDevice other(L"USB\\VID_1234&PID_5678\\OTHER1", true);
        // Created and registered, but its interface is never marked as linked.
        ScopedUsbDevice disabled(L"USB\\VID_E4B9&PID_0004\\PL000002", false);

        const auto during = listPresentUsbDeviceInterfacePaths();
        EXPECT_TRUE(contains(during, marsk.path));
        EXPECT_TRUE(contains(during, other.path)) << "the platform layer lists every vendor";
        EXPECT_FALSE(contains(during, disabled.path)) << "an interface that is not enabled is not present";
        // Taking out the two enabled paths must give exactly the earlier list, so nothing else was
        // added, the disabled interface included.
        EXPECT_EQ(withoutPaths(during, {marsk.path, other.path}), before);

        // Compared after upper-casing, so the case the system uses does not matter.
        EXPECT_EQ(upper(marsk.path),
                  L"\\\\?\\USB#VID_E4B9&PID_0005#MK0000010C0DE#{A5DCBF10-6530-11D2-901F-00C04FB951ED}");
    }
    // Leaving the block removes all three devices, and the list must be back to what it was.
    EXPECT_EQ(listPresentUsbDeviceInterfacePaths(), before);
}

// ---- the notification loop ----

struct Notification
{
    DeviceInterfaceEvent event;
    std::wstring path;
};

// A loop running on a thread of its own, as the hot-plug watcher runs it.
class RunningLoop
{
public:
    // The loop is created and run on its own thread; the constructor waits on the promise until
    // the loop exists and its window has been looked up, so loop and window are set before any
    // test uses them.
    RunningLoop()
    {
        std::promise<void> created;
        auto createdFuture = created.get_future();
        thread = std::thread([this, &created] {
            // The callback runs on the loop's thread while the test thread reads the list, hence
            // the lock.
            loop = DeviceNotificationLoop::create([this](DeviceInterfaceEvent event, const std::wstring& path) {
                const std::lock_guard<std::mutex> lock(mutex);
                received.push_back({event, path});
            });
            // The loop's hidden window, found by its class name and title.
            window = ::FindWindowW(L"ThreadUsbDetection", L"ThreadUsbDetection");
            created.set_value();
            // Blocks until stop is called; finished is set only once run has returned.
            loop->run();
            finished = true;
        });
        createdFuture.wait();
    }

    // stop must come before join, because join waits for run to return.
    ~RunningLoop()
    {
        loop->stop();
        thread.join();
    }

    // Returns a copy taken under the lock, so the caller reads it without racing the callback.
    std::vector<Notification> notifications()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

    // Delivers a notification to the loop's window as the system does.
    void send(WPARAM event, const DEV_BROADCAST_HDR* record)
    {
        ::SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(record));
    }

    std::unique_ptr<DeviceNotificationLoop> loop;
    HWND window = nullptr;
    // Written on the loop's thread and read on the test thread, hence atomic.
    std::atomic<bool> finished{false};
    std::thread thread;

private:
    std::mutex mutex;
    std::vector<Notification> received;
};

// A device-interface record holding a path, laid out as the system sends it.
std::vector<BYTE> interfaceRecord(const std::wstring& path)
{
    // The structure already holds one wide character of dbcc_name, so the extra path.size()
    // characters leave room for the path and its terminator; for a 10-character path that is the
    // structure's size plus 20 bytes.
    std::vector<BYTE> bytes(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + path.size() * sizeof(wchar_t));
    auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
    // The size covers the whole buffer, path included, as in a record the system sends.
    record->dbcc_size = static_cast<DWORD>(bytes.size());
    record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    record->dbcc_classguid = kUsbDeviceInterface;
    std::copy(path.begin(), path.end(), record->dbcc_name);
    record->dbcc_name[path.size()] = L'\0';
    return bytes;
}

TEST(WindowsDeviceNotificationLoop, DeliversArrivalAndRemovalOfDeviceInterfaces)
{
    // SendMessageW returns only after the window procedure has handled the message, so every
    // callback has run before the notifications are read.
    RunningLoop running;
    ASSERT_NE(running.window, nullptr);

    const std::wstring pello = L"\\\\?\\USB#VID_E4B9&PID_0004#PL000002#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
    const std::wstring marsk = L"\\\\?\\USB#VID_E4B9&PID_0005#MK0000010C0DE#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
    auto pelloRecord = interfaceRecord(pello);
    auto marskRecord = interfaceRecord(marsk);
    // A header of the volume type, which must be ignored because it is not a device interface.
    DEV_BROADCAST_HDR volume{};
    volume.dbch_size = sizeof volume;
    volume.dbch_devicetype = DBT_DEVTYP_VOLUME;

    struct Case
    {
        const char* name;
        WPARAM event;
        const DEV_BROADCAST_HDR* record;
    };
    const auto* pelloHeader = reinterpret_cast<const DEV_BROADCAST_HDR*>(pelloRecord.data());
    const auto* marskHeader = reinterpret_cast<const DEV_BROADCAST_HDR*>(marskRecord.data());
    // Seven messages, of which only the two arrivals of interfaces and the complete removal are
    // expected; the indices checked below follow the order of this table.
    const Case cases[] = {
        {"arrival", DBT_DEVICEARRIVAL, pelloHeader},
        {"query remove (ignored)", DBT_DEVICEQUERYREMOVE, pelloHeader},
        {"remove pending (ignored)", DBT_DEVICEREMOVEPENDING, pelloHeader},
        {"nodes changed without record (ignored)", DBT_DEVNODES_CHANGED, nullptr},
        {"volume arrival (ignored)", DBT_DEVICEARRIVAL, &volume},
        {"second arrival", DBT_DEVICEARRIVAL, marskHeader},
        {"removal", DBT_DEVICEREMOVECOMPLETE, pelloHeader},
    };
    for (const Case& c : cases)
        running.send(c.event, c.record);

    const auto received = running.notifications();
    // Exactly three notifications: the ignored cases must leave no trace.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].event, DeviceInterfaceEvent::arrival);
    EXPECT_EQ(received[0].path, pello);
    EXPECT_EQ(received[1].event, DeviceInterfaceEvent::arrival);
    EXPECT_EQ(received[1].path, marsk);
    EXPECT_EQ(received[2].event, DeviceInterfaceEvent::removal);
    EXPECT_EQ(received[2].path, pello);
}

TEST(WindowsDeviceNotificationLoop, StopEndsTheRunningLoop)
{
    auto running = std::make_unique<RunningLoop>();
    ASSERT_NE(running->window, nullptr);
    // Still running, since run has not returned before the reset.
    EXPECT_FALSE(running->finished);
    running.reset(); // stop from this thread, then join: returns only when run() ended
    // Once the loop has ended, its window must be gone.
    EXPECT_EQ(::FindWindowW(L"ThreadUsbDetection", L"ThreadUsbDetection"), nullptr);
}

TEST(WindowsDeviceNotificationLoop, StopBeforeRunMakesRunReturn)
{
    // The loop is created, stopped and run on a thread of its own; if run did not return, the
    // future would not be ready within the deadline.
    auto finished = std::async(std::launch::async, [] {
        auto loop = DeviceNotificationLoop::create([](DeviceInterfaceEvent, const std::wstring&) {});
        loop->stop();
        loop->run();
        return true;
    });
    ASSERT_EQ(finished.wait_for(varnel::testing::reactionDeadline), std::future_status::ready);
    EXPECT_TRUE(finished.get());
}

// A second loop is created and run while the first one is still running on its thread; its stop
// before run must still make its run return in time.
TEST(WindowsDeviceNotificationLoop, LoopsOnSeveralThreadsAtOnce)
{
    RunningLoop first;
    auto second = std::async(std::launch::async, [] {
        auto loop = DeviceNotificationLoop::create([](DeviceInterfaceEvent, const std::wstring&) {});
        loop->stop();
        loop->run();
        return true;
    });
    ASSERT_EQ(second.wait_for(varnel::testing::reactionDeadline), std::future_status::ready);
    EXPECT_TRUE(second.get());
}

} // namespace
