#pragma once
// A device page's life with one emulated device, scripted by a fuzz input: the device is opened
// and its parameter tree built, then the script's steps run (poll cycles, meter reads, user
// changes on the tree, changes made on the hardware, re-plugging), each followed by the pull the
// page's timer does. The back of the input answers every request (EmulatedBackend.h).
//
// Step codes (the front byte % 8, the bytes they use follow it):
//   0  a poll cycle                        4  a change on the hardware: message, offset, value
//   1  a poll cycle that reads every block 5  unplugged and plugged in again: opened, tree rebuilt
//   2  a meter read                        6  a user change of one leaf (as 3)
//   3  a user change: leaf number, value   7  the device's own buttons (PELLO), else a poll cycle
//
// Errors the program shows the user (the device layer's runtime errors, transport failures, an
// unsupported message version) end the step as the page's catch does; any other exception is a
// fault of the program and aborts the run.

#include "model/TreeNodes.h"
#include "platform/standin/StandinBus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace VRN
{
class VarnelDevice;
class IVarnelDeviceBackend;
} // namespace VRN

namespace varnel::fuzz
{

struct SessionModel
{
    standin::Model model;
    std::function<std::unique_ptr<VRN::VarnelDevice>(std::unique_ptr<VRN::IVarnelDeviceBackend>)> makeDevice;
    // Builds the tree over an open device in application mode.
    std::function<std::unique_ptr<tree::Group>(VRN::VarnelDevice&)> buildTree;
};

void runDeviceSession(const SessionModel& model, std::span<const std::uint8_t> input);

// Runs the step as a page does: the errors a device may cause are caught and the step ends;
// anything else is reported on stderr and aborts (the fuzzer's crash).
void asThePageDoes(const std::function<void()>& step);

// The process-wide quiet of the device layer's log (every target calls it once).
void silenceDeviceLog();

} // namespace varnel::fuzz
