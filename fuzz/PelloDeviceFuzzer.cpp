// What a PELLO, or a broken one, can answer: every message and driver value of a page's session
// (opening, poll cycles, user and hardware changes, the device's own buttons, re-plugging)
// through the device object into the two-channel parameter tree and back.

#include "support/DeviceSession.h"

#include "device/pello/PelloDevice.h"
#include "model/PelloTree.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    varnel::fuzz::silenceDeviceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const varnel::fuzz::SessionModel pello{
        varnel::standin::Model::pello,
        [](std::unique_ptr<VRN::IVarnelDeviceBackend> backend) -> std::unique_ptr<VRN::VarnelDevice> {
            return std::make_unique<VRN::Pello::PelloDevice>(VRN::VarnelDeviceID{0xE4B9, 0x0004, "FUZZ0001"},
                                                             std::move(backend));
        },
        [](VRN::VarnelDevice& device) {
            return varnel::tree::buildPelloTree(&static_cast<VRN::Pello::PelloDevice&>(device));
        }};
    varnel::fuzz::runDeviceSession(pello, {data, size});
    return 0;
}
