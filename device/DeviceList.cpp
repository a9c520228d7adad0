/*
 * Keeps a device list in step with the USB devices the filter accepts. Present ids are compared
 * against the list's ids with the serial-tolerant match. On any difference every device is closed,
 * and the list is rebuilt from the factory and reopened.
 */
#include "device/DeviceList.h"

#include "device/DeviceFactory.h"
#include "device/VarnelDevice.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

namespace VRN
{

namespace
{
bool anyMatches(const std::vector<VarnelDeviceID>& ids, const VarnelDeviceID& id)
{
    return std::any_of(ids.begin(), ids.end(), [&](const VarnelDeviceID& other) { return idsMatch(other, id); });
}

void closeAll(DeviceList& devices)
{
    for (const auto& device : devices)
        device->close();
}
} // namespace

bool syncDeviceList(const DeviceFilter& filter, DeviceList& devices, std::vector<VarnelDeviceID>& removed,
                    std::vector<VarnelDeviceID>& added)
{
    removed.clear();
    added.clear();
    // Enumerated before the list is touched, so an enumeration failure here leaves the list as it
    // was.
    const std::vector<VarnelDeviceID> present = listPresentDevices(filter);

    devices.remove_if([&](const std::shared_ptr<VarnelDevice>& device) {
        const VarnelDeviceID id = device->getId();
        if (anyMatches(present, id))
            return false;
        removed.push_back(id);
        return true;
    });

    for (const VarnelDeviceID& id : present)
        if (std::none_of(devices.begin(), devices.end(),
                         [&](const std::shared_ptr<VarnelDevice>& device) { return idsMatch(device->getId(), id); }))
            added.push_back(id);

    // A poll with no change returns here without closing or reopening anything.
    if (removed.empty() && added.empty())
        return true;

    closeAll(devices);
    try
    {
        devices = createDevices(filter);
    }
    catch (...)
    {
        // Closed device objects are of no use to anyone: the list is left empty.
        devices.clear();
        // The caller still receives the exception after the list is emptied.
        throw;
    }
    try
    {
        for (const auto& device : devices)
            device->open(filter.allowDfuMode);
    }
    catch (const std::exception& e)
    {
        spdlog::error("Error when opening a device: {}", e.what());
        // Devices opened before the failing one are closed again, so none stays open once the list
        // is emptied.
        closeAll(devices);
        devices.clear();
        return false;
    }
    return true;
}

} // namespace VRN
