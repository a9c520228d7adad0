// The device pages the program builds for each interface model. A kind whose
// page class is not part of the program yet gets no page: the main component
// then keeps showing its "No VARNEL device connected!" label.
#include "app/DevicePage.h"

namespace varnel
{
namespace
{
class ProgramPages final : public DevicePageFactory
{
public:
    std::unique_ptr<DevicePage> build(DeviceKind kind, const DeviceForPage& device) override
    {
        if (device.device == nullptr)
            return nullptr;
        switch (kind)
        {
        case DeviceKind::marsk: // the MARSK page takes the device as VRN::Marsk::MarskDevice
        case DeviceKind::pello: // the PELLO page takes the device as VRN::Pello::PelloDevice
        case DeviceKind::none:
            break;
        }
        return nullptr;
    }
};
} // namespace

std::unique_ptr<DevicePageFactory> makeDevicePageFactory()
{
    return std::make_unique<ProgramPages>();
}
} // namespace varnel
