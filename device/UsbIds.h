#pragma once
// The maker's USB ids and the id list of each model. The first list of KnownDeviceTypes that
// accepts an id decides the model.

#include "device/DeviceId.h"

#include <array>
#include <cstdint>

namespace VRN
{

inline constexpr std::uint16_t kVarnelVendorId = 0xE4B9;

inline const UsbIdList AnyVarnelDeviceIds{makeUsbId(kVarnelVendorId, kAnyProduct)};
inline const UsbIdList MarskDeviceIds{makeUsbId(kVarnelVendorId, 0x0005), makeUsbId(kVarnelVendorId, 0x000B)};
inline const UsbIdList MarskMobileDeviceIds{makeUsbId(kVarnelVendorId, 0x0006)};
inline const UsbIdList PelloDeviceIds{makeUsbId(kVarnelVendorId, 0x0004), makeUsbId(kVarnelVendorId, 0x0002),
                                      makeUsbId(kVarnelVendorId, 0x000A)};

inline const std::array<const UsbIdList*, 3> KnownDeviceTypes{&MarskDeviceIds, &MarskMobileDeviceIds, &PelloDeviceIds};

} // namespace VRN
