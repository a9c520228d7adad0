/*
 * Matches USB ids and device identities. A type match scans the id list for the vendor with either
 * the exact product or the any-product wildcard. An identity match also compares serials
 * case-insensitively.
 */
#include "device/DeviceId.h"

#include <algorithm>

namespace VRN
{

bool matchesDeviceType(const UsbIdList& ids, std::uint16_t vendorId, std::uint16_t productId)
{
    return std::any_of(ids.begin(), ids.end(), [&](UsbId id) {
        // With the list {makeUsbId(0x1234, kAnyProduct)}, vendor 0x1234 matches whatever its
        // product id.
        return vendorOf(id) == vendorId && (productOf(id) == productId || productOf(id) == kAnyProduct);
    });
}

namespace
{
// Upper-case mapping of the C locale, independent of the process locale.
char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool serialsMatch(std::string_view a, std::string_view b)
{
    // Only the shorter length is compared, so "ab12" matches "AB12CD".
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

bool idsMatch(const VarnelDeviceID& a, const VarnelDeviceID& b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId && serialsMatch(a.serial, b.serial);
}

} // namespace VRN
