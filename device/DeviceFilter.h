#pragma once
// Which devices a listing or a device list takes, and whether they may open in DFU mode.

#include "device/DeviceId.h"

#include <utility>

namespace VRN
{

struct DeviceFilter
{
    UsbIdList ids;
    bool allowDfuMode = true;

    DeviceFilter() = default;
    DeviceFilter(UsbIdList idList, bool allowDfu = true) : ids(std::move(idList)), allowDfuMode(allowDfu) {}

    bool accepts(std::uint16_t vendorId, std::uint16_t productId) const
    {
        return matchesDeviceType(ids, vendorId, productId);
    }
};

} // namespace VRN
