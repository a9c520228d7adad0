/*
 * Builds the MARSK mobile-mode device on the MARSK mobile id list, with sync and every read call
 * doing nothing.
 */
#include "device/marsk/MarskMobileDevice.h"

#include "device/UsbIds.h"

namespace VRN::Marsk
{

MarskMobileDevice::MarskMobileDevice(VarnelDeviceID id, std::unique_ptr<IVarnelDeviceBackend> backend)
    : VarnelDevice(std::move(id), MarskMobileDeviceIds, std::move(backend))
{
}

void MarskMobileDevice::sync(bool) {}
void MarskMobileDevice::readAll() {}
void MarskMobileDevice::readStatus() {}
void MarskMobileDevice::readLevels() {}

} // namespace VRN::Marsk
