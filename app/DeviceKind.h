#pragma once
// The two interface models as the application tells them apart, and the
// codes of hot-plug reports.

#include "device/UsbIds.h"

#include <cstdint>

namespace varnel
{
// Also the bit of the kind in the set of counted kinds (MainComponent::getConnectedDevices).
enum class DeviceKind : int
{
    none = 0,
    pello = 1, // the two-channel interface
    marsk = 2  // the six-channel interface
};

inline constexpr DeviceKind otherKind(DeviceKind kind)
{
    return kind == DeviceKind::marsk   ? DeviceKind::pello
           : kind == DeviceKind::pello ? DeviceKind::marsk
                                       : DeviceKind::none;
}

// Hot-plug report codes: 0 six-channel device removed, 1 six-channel device
// arrived, 2 two-channel device removed, 3 two-channel device arrived.
// A report is two-channel when its product id is one of the PELLO's
// (0x0002, 0x0004, 0x000A); every other product of the maker counts as
// six-channel, the MARSK in mobile mode (0x0006) included.
inline int hotPlugEventCode(std::uint16_t productId, bool arrived)
{
    const bool twoChannel = VRN::matchesDeviceType(VRN::PelloDeviceIds, VRN::kVarnelVendorId, productId);
    return (arrived ? 1 : 0) + (twoChannel ? 2 : 0);
}

inline constexpr bool isArrival(int eventCode)
{
    return eventCode == 1 || eventCode == 3;
}

inline constexpr DeviceKind kindOfEvent(int eventCode)
{
    return eventCode >= 2 ? DeviceKind::pello : DeviceKind::marsk;
}
} // namespace varnel
