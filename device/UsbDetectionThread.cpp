#include "device/UsbDetectionThread.h"

#include "device/UsbDevicePath.h"
#include "device/UsbIds.h"

#include <spdlog/spdlog.h>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>

namespace VRN
{

// What the detection thread and the watcher share. The thread keeps it alive until it ends,
// so a thread left to finish a hand-over never reaches freed memory.
struct UsbDetectionThread::Watch
{
    Watch(DeviceChangeCallback c, UsbIdList i, OwnerThreadPoster p)
        : ids(std::move(i)), callback(std::move(c)), postToOwner(std::move(p))
    {
    }

    const UsbIdList ids;
    const DeviceChangeCallback callback;
    const OwnerThreadPoster postToOwner;
    std::atomic<bool> ready{false};

    std::mutex mutex;
    std::condition_variable handled;
    varnel::platform::DeviceNotificationLoop* loop = nullptr; // while the thread runs it
    bool watching = false;
    bool closing = false;         // no report starts any more
    bool handingOver = false;     // the detection thread is inside a report
    std::uint64_t lastTicket = 0; // the newest report given to the owner's thread
    std::uint64_t handledTicket = 0;

    void onNotification(varnel::platform::DeviceInterfaceEvent event, const std::wstring& path)
    {
        const auto id = parseUsbDevicePath(path);
        if (!id || !matchesDeviceType(ids, id->vendorId, id->productId))
            return;
        const bool arrived = event == varnel::platform::DeviceInterfaceEvent::arrival;
        {
            std::lock_guard lock(mutex);
            if (closing)
                return;
            handingOver = true;
        }
        if (postToOwner)
            handToOwner(*id, arrived);
        else
            callSafely(*id, arrived);
        std::lock_guard lock(mutex);
        handingOver = false;
    }

    void callSafely(const VarnelDeviceID& id, bool arrived) const
    {
        try
        {
            callback(id, arrived);
        }
        catch (const std::exception& e)
        {
            spdlog::error("USB device change handler failed: {}", e.what());
        }
        catch (...)
        {
            spdlog::error("USB device change handler failed");
        }
    }

    // Runs the callback on the owner's thread and waits until it has run or the watcher closes.
    void handToOwner(const VarnelDeviceID& id, bool arrived)
    {
        std::uint64_t ticket = 0;
        {
            std::lock_guard lock(mutex);
            ticket = ++lastTicket;
        }
        auto task = [self = selfReference, id, arrived, ticket] {
            const auto watch = self.lock();
            if (!watch)
                return;
            bool open = false;
            {
                std::lock_guard lock(watch->mutex);
                open = !watch->closing;
            }
            if (open)
                watch->callSafely(id, arrived);
            {
                std::lock_guard lock(watch->mutex);
                watch->handledTicket = ticket;
            }
            watch->handled.notify_all();
        };
        try
        {
            postToOwner(std::move(task));
        }
        catch (const std::exception& e)
        {
            spdlog::error("USB device change could not be handed over: {}", e.what());
            return;
        }
        std::unique_lock lock(mutex);
        handled.wait(lock, [&] { return closing || handledTicket >= ticket; });
    }

    std::weak_ptr<Watch> selfReference;
};

std::unique_ptr<UsbDetectionThread> UsbDetectionThread::create(DeviceChangeCallback callback)
{
    return std::make_unique<UsbDetectionThread>(std::move(callback), AnyVarnelDeviceIds);
}

std::unique_ptr<UsbDetectionThread> UsbDetectionThread::create(DeviceChangeCallback callback,
                                                               OwnerThreadPoster postToOwner)
{
    return std::make_unique<UsbDetectionThread>(std::move(callback), AnyVarnelDeviceIds, std::move(postToOwner));
}

UsbDetectionThread::UsbDetectionThread(DeviceChangeCallback callback, UsbIdList ids, OwnerThreadPoster postToOwner,
                                       NotificationLoopFactory makeLoop)
    : watch(std::make_shared<Watch>(std::move(callback), std::move(ids), std::move(postToOwner)))
{
    watch->selfReference = watch;
    if (!makeLoop)
        makeLoop = &varnel::platform::DeviceNotificationLoop::create;
    thread = std::thread(&UsbDetectionThread::run, watch, std::move(makeLoop));
    watch->ready.wait(false);
}

void UsbDetectionThread::run(const std::shared_ptr<Watch>& watch, const NotificationLoopFactory& makeLoop)
{
    std::unique_ptr<varnel::platform::DeviceNotificationLoop> loop;
    try
    {
        loop = makeLoop([w = watch.get()](varnel::platform::DeviceInterfaceEvent event, const std::wstring& path) {
            w->onNotification(event, path);
        });
    }
    catch (const std::exception& e)
    {
        spdlog::error("USB hot-plug detection is not available: {}", e.what());
    }
    {
        std::lock_guard lock(watch->mutex);
        watch->loop = loop.get();
        watch->watching = loop != nullptr;
    }
    watch->ready = true;
    watch->ready.notify_all();

    if (loop)
    {
        try
        {
            loop->run();
        }
        catch (const std::exception& e)
        {
            spdlog::error("USB hot-plug detection stopped: {}", e.what());
        }
        std::lock_guard lock(watch->mutex);
        watch->loop = nullptr;
    }
    // The loop's resources belong to this thread (on Windows its window): released here.
    loop.reset();
}

UsbDetectionThread::~UsbDetectionThread()
{
    bool handOverRunning = false;
    {
        std::lock_guard lock(watch->mutex);
        watch->closing = true;
        handOverRunning = watch->handingOver;
        if (watch->loop != nullptr)
            watch->loop->stop();
    }
    watch->handled.notify_all();

    // A hand-over waiting on the owner's thread has just been released; one running inside a
    // callback on the detection thread may wait for this very thread, so it is left to finish.
    const bool mustNotWait = thread.get_id() == std::this_thread::get_id() || (handOverRunning && !watch->postToOwner);
    if (mustNotWait)
        thread.detach();
    else
        thread.join();
}

bool UsbDetectionThread::isWatching() const
{
    std::lock_guard lock(watch->mutex);
    return watch->watching;
}

} // namespace VRN
