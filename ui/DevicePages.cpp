// The device pages the program builds for each interface model.
#include "ui/DevicePages.h"

#include "device/marsk/MarskDevice.h"
#include "device/pello/PelloDevice.h"
#include "ui/marsk/MarskComponent.h"
#include "ui/pello/PelloComponent.h"

namespace varnel
{
namespace
{
std::unique_ptr<DevicePage> makeMarskPage(const DeviceForPage& device)
{
    auto* marsk = dynamic_cast<VRN::Marsk::MarskDevice*>(device.device);
    if (marsk == nullptr)
        return nullptr;
    return std::make_unique<HeldDevicePage<component::marsk::MarskComponent>>(
        std::make_unique<component::marsk::MarskComponent>(marsk, device.applicationMode));
}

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
        // Each page takes its model's device class and the application-mode flag; without a
        // page the main component keeps showing its "No VARNEL device connected!" label.
        if (kind == DeviceKind::marsk)
            return makeMarskPage(device);
        if (kind == DeviceKind::pello)
            return makePelloPage(device);
        return nullptr;
    }
};
} // namespace

std::unique_ptr<DevicePageFactory> makeDevicePageFactory()
{
    return std::make_unique<ProgramPages>();
}
} // namespace varnel
