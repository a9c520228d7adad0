#pragma once

// The parameter tree of the two-channel interface PELLO: "Main" with the groups Microphone,
// Instrument, Loopback, Speaker, Headphone, Monitor and HardwareBox, 68 leaves in all, each
// bound to one field (or setting) of the device.

#include "model/TreeNodes.h"

#include <cstdint>
#include <memory>

namespace VRN::Pello
{
class PelloDevice;
}

namespace varnel::tree
{

// Builds the tree over a device whose blocks have been read. The leaves keep the device
// pointer: the tree must be deleted before the device.
std::unique_ptr<Group> buildPelloTree(VRN::Pello::PelloDevice* device);

// The code of `monitor/direct_source` (0 instrument only, 1 microphone only, 2 both) after
// switching one input's direct monitoring on or off, starting from `code`.
enum class MonitoredInput : std::uint8_t
{
    microphone,
    instrument,
};
std::uint8_t directMonitorCode(std::uint8_t code, MonitoredInput input, bool on);
bool isDirectlyMonitored(std::uint8_t code, MonitoredInput input);

} // namespace varnel::tree
