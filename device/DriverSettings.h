#pragma once
// The sample rate and the ASIO buffer size of a device, in three copies like its blocks, and
// the steps of a poll cycle that read them from the driver and apply the user's changes.

#include "device/ParameterBlock.h"

#include <cstdint>

namespace VRN
{

class VarnelDevice;

class DriverSettings
{
public:
    ThreeCopyValue<std::uint32_t> sampleRate;
    ThreeCopyValue<std::uint32_t> bufferSize;

    void startCycle();
    // Reads both values into the current copies; a value the driver cannot give (or gives as 0)
    // keeps its copy.
    void readFromDriver(VarnelDevice& device);
    // Sets a changed value through the driver. The current copy takes it only when the driver
    // accepted it; otherwise the failure is logged, the device's real value stays current and
    // the request is dropped.
    void applyUserChanges(VarnelDevice& device);
    void finishCycle();
    void keepUnsentChanges();
    void dropPendingChanges();
};

} // namespace VRN
