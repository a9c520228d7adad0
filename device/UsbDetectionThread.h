#pragma once
// Watches the system for the maker's USB devices arriving and leaving.
//
// The watcher runs a thread of its own that receives the system's device-interface
// notifications (platform/UsbDeviceServices.h), parses each device path and reports every
// arrival or removal of a device its id list accepts. Reports come one at a time, in the
// order the system sent them.
//
// Two ways to receive reports:
//
// - On the detection thread: create(callback). The callback must not touch devices or user
//   interface objects; it may hand the report to another thread and even wait there for it
//   to be handled (e.g. juce::MessageManager::callFunctionOnMessageThread).
//
// - On the owner's thread: create(callback, postToOwner). For each report the detection
//   thread gives postToOwner a task; postToOwner must queue it to run later on the owner's
//   thread and return at once (e.g. juce::MessageManager::callAsync). The task calls the
//   callback there, and the detection thread waits until it has run before it takes the next
//   report. A task that runs after the watcher was destroyed does nothing, so when the watcher
//   is destroyed on the owner's thread no callback runs after the destructor returned.
//
// The destructor stops the detection thread. It never waits for a report that is being
// handed over, so destroying the watcher on the thread the reports are handed to cannot
// deadlock: no new report starts after the destructor began; a hand-over already running
// on the detection thread (first form) is left to finish on that thread, which then ends by
// itself. With the first form such a late report can therefore still reach its target after
// the destructor returned: a handler that the callback queued must check that its target
// still exists (e.g. juce::Component::SafePointer). The destructor may also run inside the
// callback, on the detection thread itself.
//
// When the system refuses the notification resources, the failure is logged and the watcher
// runs without reporting anything (isWatching() is false).

#include "device/DeviceId.h"

#include "platform/UsbDeviceServices.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace VRN
{

// A device arrived (true) or was removed (false).
using DeviceChangeCallback = std::function<void(const VarnelDeviceID& id, bool arrived)>;

// Queues a task to run later on the owner's thread; must not block.
using OwnerThreadPoster = std::function<void(std::function<void()> task)>;

// Makes the notification loop on the detection thread; the platform's by default.
using NotificationLoopFactory = std::function<std::unique_ptr<varnel::platform::DeviceNotificationLoop>(
    varnel::platform::DeviceInterfaceHandler handler)>;

class UsbDetectionThread
{
public:
    // A watcher of every device of the maker's vendor (AnyVarnelDeviceIds).
    static std::unique_ptr<UsbDetectionThread> create(DeviceChangeCallback callback);
    static std::unique_ptr<UsbDetectionThread> create(DeviceChangeCallback callback, OwnerThreadPoster postToOwner);

    // Starts the thread and returns once it watches (or has found that it cannot). Throws
    // std::system_error when no thread can be started. An empty poster calls the callback on
    // the detection thread; an empty loop factory uses the platform's notifications.
    UsbDetectionThread(DeviceChangeCallback callback, UsbIdList ids, OwnerThreadPoster postToOwner = {},
                       NotificationLoopFactory makeLoop = {});
    ~UsbDetectionThread();

    UsbDetectionThread(const UsbDetectionThread&) = delete;
    UsbDetectionThread& operator=(const UsbDetectionThread&) = delete;

    // False when the system refused the notification resources.
    bool isWatching() const;

private:
    struct Watch;
    static void run(const std::shared_ptr<Watch>& watch, const NotificationLoopFactory& makeLoop);

    std::thread thread;
    std::shared_ptr<Watch> watch;
};

} // namespace VRN
