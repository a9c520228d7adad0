#pragma once
// Reading a USB configuration descriptor.

#include <cstdint>
#include <optional>
#include <span>

namespace VRN
{

// The interface number of the DFU interface (class 0xFE, subclass 1) in a configuration
// descriptor, or nothing. The walk stops at the end of the bytes, at a truncated interface
// descriptor and at a length byte below 2 (such a descriptor cannot be stepped over).
std::optional<std::uint8_t> findDfuInterfaceNumber(std::span<const std::uint8_t> descriptor);

} // namespace VRN
