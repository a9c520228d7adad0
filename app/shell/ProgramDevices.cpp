// The device directory of the program: one device list per model over the
// device layer's discovery, and its USB hot-plug watcher.
#include "app/shell/DeviceDirectory.h"

#include "device/DeviceList.h"
#include "device/Exceptions.h"
#include "device/UsbDetectionThread.h"
#include "device/UsbIds.h"
#include "device/VarnelDevice.h"

#include <vector>

namespace varnel
{
namespace
{
// Keeps the device layer's USB detection thread alive for as long as the watcher lives. It passes
// only the product id and the arrival flag on to the callback.
class ProgramWatcher final : public HotPlugWatcher
{
public:
    explicit ProgramWatcher(HotPlugCallback callback)
        : thread(VRN::UsbDetectionThread::create(
            [report = std::move(callback)](const VRN::VarnelDeviceID& id, bool arrived) {
                report(id.productId, arrived);
            }))
    {
    }

private:
    std::unique_ptr<VRN::UsbDetectionThread> thread;
};

// One filter and one device list per model; any kind other than marsk, none included, maps to the
// PELLO pair.
class ProgramDevices final : public DeviceDirectory
{
public:
    int scan(DeviceKind kind) override
    {
        auto& kindList = list(kind);
        // Emptied before syncing, so the list holds only what this scan finds. The removed and
        // added lists are filled but not used.
        kindList.clear();
        std::vector<VRN::VarnelDeviceID> removed;
        std::vector<VRN::VarnelDeviceID> added;
        try
        {
            VRN::syncDeviceList(filter(kind), kindList, removed, added);
        }
        catch (const VRN::Exceptions::USBBackendException&)
        {
            // A failing USB backend counts as no device: the list is emptied again, in case it was
            // partly filled, and scan returns 0.
            kindList.clear();
        }
        return static_cast<int>(kindList.size());
    }

    DeviceForPage firstDevice(DeviceKind kind) override
    {
        auto& kindList = list(kind);
        if (kindList.empty() || kindList.front() == nullptr)
            return {};
        auto* device = kindList.front().get();
        auto* backend = device->getBackend();
        // The device is handed out either way. The flag is true only when it has a backend that is
        // not in firmware-download mode.
        return {device, backend != nullptr && !backend->isInDfuMode()};
    }

    std::unique_ptr<HotPlugWatcher> startWatcher(HotPlugCallback callback) override
    {
        return std::make_unique<ProgramWatcher>(std::move(callback));
    }

private:
    VRN::DeviceList& list(DeviceKind kind) { return kind == DeviceKind::marsk ? marskDevices : pelloDevices; }
    const VRN::DeviceFilter& filter(DeviceKind kind) const
    {
        return kind == DeviceKind::marsk ? marskFilter : pelloFilter;
    }

    // Both models may be opened in firmware-download mode; the MARSK in
    // mobile mode is in neither filter.
    const VRN::DeviceFilter pelloFilter{VRN::PelloDeviceIds};
    const VRN::DeviceFilter marskFilter{VRN::MarskDeviceIds};
    VRN::DeviceList pelloDevices;
    VRN::DeviceList marskDevices;
};
} // namespace

std::unique_ptr<DeviceDirectory> makeDeviceDirectory()
{
    return std::make_unique<ProgramDevices>();
}
} // namespace varnel
