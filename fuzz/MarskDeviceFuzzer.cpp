// What a MARSK, or a broken one, can answer: every message and driver value of a page's session
// (opening, poll cycles, meters, user and hardware changes, re-plugging) through the device
// object into the six-channel parameter tree and back.

#include "support/DeviceSession.h"

#include "device/marsk/MarskDevice.h"
#include "model/MarskTree.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    varnel::fuzz::silenceDeviceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const varnel::fuzz::SessionModel marsk{
        varnel::standin::Model::marsk,
        [](std::unique_ptr<VRN::IVarnelDeviceBackend> backend) -> std::unique_ptr<VRN::VarnelDevice> {
            return std::make_unique<VRN::Marsk::MarskDevice>(VRN::VarnelDeviceID{0xE4B9, 0x0005, "FUZZ00000001"},
                                                             std::move(backend));
        },
        [](VRN::VarnelDevice& device) {
            return varnel::tree::buildMarskTree(&static_cast<VRN::Marsk::MarskDevice&>(device));
        }};
    varnel::fuzz::runDeviceSession(marsk, {data, size});
    return 0;
}
