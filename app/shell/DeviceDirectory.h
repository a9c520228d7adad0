#pragma once
// What the main component needs of the device layer: one device list per
// interface model, rebuilt from the devices present on demand, and a watcher
// of USB arrivals and removals.

#include "app/shell/DeviceKind.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace VRN
{
class VarnelDevice;
}

namespace varnel
{
// The first device of a kind's list, as a device page is built for it.
struct DeviceForPage
{
    VRN::VarnelDevice* device = nullptr; // lives in the directory's list
    bool applicationMode = false;        // false in firmware-download (DFU) mode
};

// Reports a device of the maker's vendor that arrived (true) or left (false).
// Called on the watcher's own thread.
using HotPlugCallback = std::function<void(std::uint16_t productId, bool arrived)>;

// A running watcher; destroying it stops it and waits for its thread. It must
// not be destroyed while its callback waits for the destroying thread.
class HotPlugWatcher
{
public:
    virtual ~HotPlugWatcher() = default;
};

class DeviceDirectory
{
public:
    virtual ~DeviceDirectory() = default;

    // Empties the kind's list (releasing its devices), then fills it with the
    // present devices of that kind, created anew and opened (firmware-download
    // mode allowed). Returns their number; 0, with the list empty, when the
    // transport fails or a device cannot be opened. Pages built on devices of
    // the list must be gone before.
    virtual int scan(DeviceKind kind) = 0;

    // The first device of the kind's list; no device when the list is empty.
    virtual DeviceForPage firstDevice(DeviceKind kind) = 0;

    // Starts watching the maker's USB devices. Never null.
    virtual std::unique_ptr<HotPlugWatcher> startWatcher(HotPlugCallback callback) = 0;
};

// The directory over the program's device layer.
std::unique_ptr<DeviceDirectory> makeDeviceDirectory();
} // namespace varnel
