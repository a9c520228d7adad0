#pragma once
// Discovery of the maker's devices and creation of their device objects.

#include "device/DeviceFilter.h"
#include "device/DeviceId.h"
#include "device/DeviceList.h"

#include <memory>
#include <vector>

namespace VRN
{

class IVarnelDeviceBackend;

// A new driver back end; the first one of the process loads the driver library and throws
// its load errors.
std::unique_ptr<IVarnelDeviceBackend> createBackend();

// The device object for one id: the first model list of KnownDeviceTypes that accepts the id
// decides the class (MARSK, MARSK in mobile mode, PELLO); an id no model claims becomes a
// plain VarnelDevice with fallbackIds as its id list. The device is not opened.
std::shared_ptr<VarnelDevice> createDevice(const VarnelDeviceID& id, const UsbIdList& fallbackIds,
                                           std::unique_ptr<IVarnelDeviceBackend> backend);

// One unopened device object, with its own back end, for every device the driver lists that
// the filter accepts, in the driver's order. Throws Exceptions::USBBackendException
// ("THESYCON: Enumeration failed." and library load errors).
DeviceList createDevices(const DeviceFilter& filter);

// The ids of the present USB devices the filter accepts, in the system's order. Devices the
// driver does not (yet) list are included.
std::vector<VarnelDeviceID> listPresentDevices(const DeviceFilter& filter);

} // namespace VRN
