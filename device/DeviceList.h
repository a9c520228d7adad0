#pragma once
// Device lists and keeping them in line with the USB devices that are plugged in.

#include "device/DeviceFilter.h"
#include "device/DeviceId.h"

#include <list>
#include <memory>
#include <vector>

namespace VRN
{

class VarnelDevice;

// The device objects of one kind; the list owns them.
using DeviceList = std::list<std::shared_ptr<VarnelDevice>>;

// Brings the list in line with the present USB devices that the filter accepts.
//
// removed and added are cleared and then receive the ids that went and came. Devices that
// went are dropped from the list. When anything went or came, every device of the list is
// closed and the whole list is rebuilt from the driver's device list (every object is new,
// also for devices that stayed) and every device is opened with the filter's allowDfuMode.
// Nothing is rebuilt when nothing changed.
//
// Returns false when a device of the rebuilt list fails to open: the error is logged and the
// list is left empty. Driver-library load failures and enumeration failures propagate as
// Exceptions::USBBackendException; when they happen during a rebuild the list is left empty
// too. Message thread only.
bool syncDeviceList(const DeviceFilter& filter, DeviceList& devices, std::vector<VarnelDeviceID>& removed,
                    std::vector<VarnelDeviceID>& added);

} // namespace VRN
