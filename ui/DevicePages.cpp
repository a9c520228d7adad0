// The device pages the program builds for each interface model.
#include "ui/DevicePages.h"

#include "device/pello/PelloDevice.h"
#include "ui/pello/PelloComponent.h"
#include "ui/wizards/PelloWizardWindows.h"

namespace varnel
{
namespace
{
std::unique_ptr<DevicePage> makePelloPage(const DeviceForPage& device)
{
    auto* pello = dynamic_cast<VRN::Pello::PelloDevice*>(device.device);
    if (pello == nullptr)
        return nullptr;
    return std::make_unique<HeldDevicePage<component::pello::PelloComponent>>(
        std::make_unique<component::pello::PelloComponent>(pello, device.applicationMode));
}

class ProgramPages final : public DevicePageFactory
{
public:
    std::unique_ptr<DevicePage> build(DeviceKind kind, const DeviceForPage& device) override
    {
        if (device.device == nullptr || kind == DeviceKind::none)
            return nullptr;
        if (kind == DeviceKind::pello)
            return makePelloPage(device);
        // Each page takes its model's device class and the application-mode flag and is held
        // as a HeldDevicePage:
        //   marsk: component::marsk::MarskComponent (VRN::Marsk::MarskDevice*, bool)
        //   pello: component::pello::PelloComponent (VRN::Pello::PelloDevice*, bool)
        // Without a page of the kind the main component keeps showing its "No VARNEL device
        // connected!" label.
        return nullptr;
    }
};
} // namespace

std::unique_ptr<DevicePageFactory> makeDevicePageFactory()
{
    component::pello::installWizardWindows();
    return std::make_unique<ProgramPages>();
}
} // namespace varnel
