#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace plugscout
{

// A device setup class, laid out like the system's GUID structure.
struct ClassGuid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::array<std::uint8_t, 8> data4;

    friend constexpr bool operator==(const ClassGuid&, const ClassGuid&) = default;
};

// What the search needs of the operating system: the devices of a setup class that are
// present, each with its hardware-id property. The property is a multi-string: strings
// ended by a NUL character, the list ended by an empty string.
class DeviceSource
{
public:
    // Returns true to stop the enumeration.
    using HardwareIdVisitor = std::function<bool(std::wstring_view hardwareIds)>;

    virtual ~DeviceSource() = default;

    // Visits the hardware ids of every present device of the class in enumeration order
    // until the visitor returns true, and returns whether it did. A class that cannot be
    // listed has no devices; a device whose property cannot be read is skipped.
    virtual bool findPresentDevice(const ClassGuid& setupClass, const HardwareIdVisitor& visit) = 0;
};

} // namespace plugscout
