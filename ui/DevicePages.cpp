// The device pages the program builds for each interface model.
#include "ui/DevicePages.h"

namespace varnel
{
namespace
{
class ProgramPages final : public DevicePageFactory
{
public:
    std::unique_ptr<DevicePage> build(DeviceKind kind, const DeviceForPage& device) override
    {
        if (device.device == nullptr || kind == DeviceKind::none)
            return nullptr;
        // Each page takes its model's device class and the application-mode flag and is held
        // as a HeldDevicePage:
        //   marsk: component::marsk::MarskComponent (VRN::Marsk::MarskDevice*, bool)
        //   pello: component::pello::PelloComponent (VRN::Pello::PelloDevice*, bool)
        // No page class is part of the program yet: without a page the main component keeps
        // showing its "No VARNEL device connected!" label.
        return nullptr;
    }
};
} // namespace

std::unique_ptr<DevicePageFactory> makeDevicePageFactory()
{
    return std::make_unique<ProgramPages>();
}
} // namespace varnel
