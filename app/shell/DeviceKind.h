#pragma once
// The two interface models as the application tells them apart, and the
// codes of hot-plug reports.

#include "device/UsbIds.h"

#include <cstdint>

namespace varnel
{
// The value of a kind is also its bit in a set of kinds (kindBit).
enum class DeviceKind : int
{
    none = 0,
    pello = 1, // the two-channel interface
    marsk = 2  // the six-channel interface
};

// Sets of kinds, as MainComponent::getConnectedDevices counts them: the
// bits of the kinds' values.
inline constexpr int kindBit(DeviceKind kind)
{
    return static_cast<int>(kind);
}

inline constexpr bool containsKind(int kinds, DeviceKind kind)
{
    return (kinds & kindBit(kind)) != 0;
}

inline constexpr DeviceKind otherKind(DeviceKind kind)
{
    return kind == DeviceKind::marsk   ? DeviceKind::pello
           : kind == DeviceKind::pello ? DeviceKind::marsk
                                       : DeviceKind::none;
}

// Hot-plug reports, by the kind of device that came or went.
enum class HotPlugEvent : int
{
    marskRemoved = 0,
    marskArrived = 1,
    pelloRemoved = 2,
    pelloArrived = 3
};

// A report is two-channel when its product id is one of the PELLO's
// (0x0002, 0x0004, 0x000A); every other product of the maker counts as
// six-channel, the MARSK in mobile mode (0x0006) included.
inline HotPlugEvent hotPlugEventCode(std::uint16_t productId, bool arrived)
{
    if (VRN::matchesDeviceType(VRN::PelloDeviceIds, VRN::kVarnelVendorId, productId))
        return arrived ? HotPlugEvent::pelloArrived : HotPlugEvent::pelloRemoved;
    return arrived ? HotPlugEvent::marskArrived : HotPlugEvent::marskRemoved;
}

inline constexpr bool isArrival(HotPlugEvent event)
{
    return event == HotPlugEvent::marskArrived || event == HotPlugEvent::pelloArrived;
}

inline constexpr DeviceKind kindOfEvent(HotPlugEvent event)
{
    return event == HotPlugEvent::pelloArrived || event == HotPlugEvent::pelloRemoved ? DeviceKind::pello
                                                                                      : DeviceKind::marsk;
}
} // namespace varnel
