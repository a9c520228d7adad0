#pragma once
// Identity of one USB device and the id lists that say which devices a model claims.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VRN
{

struct VarnelDeviceID
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serial;

    friend bool operator==(const VarnelDeviceID&, const VarnelDeviceID&) = default;
};

// A USB id: product id in the high 16 bits, vendor id in the low 16 bits.
using UsbId = std::uint32_t;
// An ordered list of USB ids; product 0xFFFF stands for every product of the vendor.
using UsbIdList = std::vector<UsbId>;

inline constexpr std::uint16_t kAnyProduct = 0xFFFF;

constexpr UsbId makeUsbId(std::uint16_t vendorId, std::uint16_t productId)
{
    return (UsbId(productId) << 16) | vendorId;
}
constexpr std::uint16_t vendorOf(UsbId id)
{
    return static_cast<std::uint16_t>(id & 0xFFFF);
}
constexpr std::uint16_t productOf(UsbId id)
{
    return static_cast<std::uint16_t>(id >> 16);
}

// True when the list holds an entry with this vendor and either this product or any product.
bool matchesDeviceType(const UsbIdList& ids, std::uint16_t vendorId, std::uint16_t productId);

// Serials compare case-insensitively over the length of the shorter one, so an empty serial
// matches any and a shortened serial still finds its device.
bool serialsMatch(std::string_view a, std::string_view b);

// Same vendor, same product and matching serials.
bool idsMatch(const VarnelDeviceID& a, const VarnelDeviceID& b);

} // namespace VRN
