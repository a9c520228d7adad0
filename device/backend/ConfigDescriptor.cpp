/*
 * Walks a USB configuration descriptor as a chain of length-prefixed records (byte 0 length, byte
 * 1 type) and returns the interface number of the first interface record whose class and subclass
 * mark it as DFU.
 */
#include "device/backend/ConfigDescriptor.h"

namespace VRN
{

namespace
{
constexpr std::uint8_t kInterfaceDescriptorType = 4;
constexpr std::size_t kInterfaceDescriptorLength = 9;
constexpr std::uint8_t kApplicationSpecificClass = 0xFE;
constexpr std::uint8_t kDfuSubclass = 1;
} // namespace

std::optional<std::uint8_t> findDfuInterfaceNumber(std::span<const std::uint8_t> descriptor)
{
    std::size_t offset = 0;
    while (descriptor.size() - offset >= 2)
    {
        const std::uint8_t length = descriptor[offset];
        const std::uint8_t type = descriptor[offset + 1];
        if (type == kInterfaceDescriptorType)
        {
            if (descriptor.size() - offset < kInterfaceDescriptorLength)
                break;
            // In a 9-byte interface record, bytes 5, 6 and 2 hold the class, the subclass and the
            // interface number.
            if (descriptor[offset + 5] == kApplicationSpecificClass && descriptor[offset + 6] == kDfuSubclass)
                return descriptor[offset + 2];
        }
        if (length < 2)
            break;
        offset += length;
        if (offset >= descriptor.size())
            break;
    }
    return std::nullopt;
}

} // namespace VRN
