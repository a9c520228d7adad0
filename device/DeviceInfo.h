#pragma once
// What an open device reports about itself.

#include <array>
#include <cstdint>
#include <string>

namespace VRN
{

struct DeviceInfo
{
    // Manufacturer, product name and serial number (the serial is last).
    std::array<std::string, 3> descriptorTexts;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t firmwareMajor = 0;
    std::uint16_t firmwareMinor = 0;
    std::uint16_t firmwarePatch = 0;
    std::uint16_t apiVersion = 0; // from varnel_api_t; 0 until read
    std::uint16_t apiRevision = 0;
    bool dfuMode = false;
};

} // namespace VRN
