// USB device services on Linux: the emulated bus of the stand-in driver library plays the
// system's device list and its device-interface notifications.

#include "platform/UsbDeviceServices.h"

#include "platform/standin/StandinBus.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace varnel::platform
{
namespace
{

// Notifications wait here until the loop's thread delivers them, as a window's message
// queue holds them on Windows. Shared with the sink so a late notification finds it alive.
struct NotificationQueue
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<DeviceInterfaceEvent, std::wstring>> pending;
    bool stopping = false;
};

class StandinNotificationLoop final : public DeviceNotificationLoop
{
public:
    explicit StandinNotificationLoop(DeviceInterfaceHandler h) : handler(std::move(h))
    {
        bus = standin::findBus();
        if (bus != nullptr)
            sinkId = bus->addNotificationSink([q = queue](bool arrived, const std::wstring& path) {
                {
                    std::lock_guard lock(q->mutex);
                    q->pending.emplace_back(arrived ? DeviceInterfaceEvent::arrival : DeviceInterfaceEvent::removal,
                                            path);
                }
                q->wake.notify_one();
            });
    }

    ~StandinNotificationLoop() override
    {
        if (bus != nullptr)
            bus->removeNotificationSink(sinkId);
    }

    void run() override
    {
        std::unique_lock lock(queue->mutex);
        for (;;)
        {
            queue->wake.wait(lock, [this] { return queue->stopping || !queue->pending.empty(); });
            if (queue->stopping)
                return;
            auto [event, path] = std::move(queue->pending.front());
            queue->pending.pop_front();
            lock.unlock();
            handler(event, path);
            lock.lock();
        }
    }

    void stop() noexcept override
    {
        {
            std::lock_guard lock(queue->mutex);
            queue->stopping = true;
        }
        queue->wake.notify_all();
    }

private:
    DeviceInterfaceHandler handler;
    std::shared_ptr<NotificationQueue> queue = std::make_shared<NotificationQueue>();
    standin::IStandinBus* bus = nullptr;
    int sinkId = 0;
};

} // namespace

std::vector<std::wstring> listPresentUsbDeviceInterfacePaths()
{
    auto* bus = standin::findBus();
    return bus != nullptr ? bus->presentInterfacePaths() : std::vector<std::wstring>{};
}

std::unique_ptr<DeviceNotificationLoop> DeviceNotificationLoop::create(DeviceInterfaceHandler handler)
{
    return std::make_unique<StandinNotificationLoop>(std::move(handler));
}

} // namespace varnel::platform
