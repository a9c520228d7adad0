#pragma once

#include "DeviceSource.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plugscout
{

// Setup classes searched, one pass each; a hit of a later pass outranks an earlier one.
inline constexpr std::array<ClassGuid, 3> DeviceClassGuids = {{
    // MEDIA: sound, video and game controllers
    {0x4d36e96c, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}},
    // the class of the USB audio driver installed for the interfaces
    {0xd3f1e7a2, 0x5c94, 0x4b08, {0x8e, 0x6d, 0x19, 0xa0, 0xc4, 0x7b, 0x2f, 0x55}},
    // USBDevice
    {0x88bae032, 0x5a81, 0x49f0, {0xbc, 0x3d, 0xa4, 0xff, 0x13, 0x82, 0x16, 0xd6}},
}};

// USB product ids tried within each pass; the first one found wins the pass.
// 5 and 11: six-channel model; 6: its mobile variant; 4, 10 and 2: two-channel model
// (2 in its macOS streaming mode).
inline constexpr std::array<std::uint16_t, 6> ProductIds = {5, 11, 6, 4, 10, 2};

// "VID_E4B9&PID_" followed by the id as four upper-case hexadecimal digits.
std::wstring searchText(std::uint16_t productId);

// Case-sensitive search of the text in the first string of a hardware-id multi-string.
bool firstHardwareIdContains(std::wstring_view hardwareIds, std::wstring_view text);

// Whether a present device of the class carries the product id in its first hardware id.
bool isPresent(DeviceSource& source, const ClassGuid& setupClass, std::uint16_t productId);

// The tool's answer: the product id of the interface found, or 0.
int findInterface(DeviceSource& source);

} // namespace plugscout
