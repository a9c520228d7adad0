#pragma once
// Parsing of USB device-interface paths of the form
//   \\?\USB#VID_vvvv&PID_pppp#serial#{interface class}

#include "device/DeviceId.h"

#include <optional>
#include <string_view>

namespace VRN
{

// Longest part of a path that is parsed.
inline constexpr std::size_t kMaxDevicePathChars = 129;

// (vendor, product, serial in upper case), or nothing when the path is not of that form.
std::optional<VarnelDeviceID> parseUsbDevicePath(std::wstring_view path);

} // namespace VRN
