/*
 * Turns listed device ids into device objects. createDevices lists ids with one throwaway back
 * end. It then calls createDevice for each id, giving each its own new back end. createDevice
 * walks KnownDeviceTypes in order and calls the maker at the same index in kModelMakers, or falls
 * back to a plain VarnelDevice. listPresentDevices asks a back end for USB-level ids instead.
 */
#include "device/DeviceFactory.h"

#include "device/UsbIds.h"
#include "device/VarnelDevice.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "device/marsk/MarskMobileDevice.h"
#include "device/pello/PelloDevice.h"

#include <array>
#include <tuple>

namespace VRN
{

std::unique_ptr<IVarnelDeviceBackend> createBackend()
{
    return std::make_unique<VarnelDeviceThesyconWinBackend>();
}

namespace
{
using ModelMaker = std::shared_ptr<VarnelDevice> (*)(const VarnelDeviceID&, std::unique_ptr<IVarnelDeviceBackend>);

template <typename Model>
std::shared_ptr<VarnelDevice> makeModel(const VarnelDeviceID& id, std::unique_ptr<IVarnelDeviceBackend> backend)
{
    return std::make_shared<Model>(id, std::move(backend));
}

// The class of each list of KnownDeviceTypes, in the same order.
constexpr std::array<ModelMaker, 3> kModelMakers{makeModel<Marsk::MarskDevice>, makeModel<Marsk::MarskMobileDevice>,
                                                 makeModel<Pello::PelloDevice>};
// This keeps the makers table as long as KnownDeviceTypes, so adding a model to one side only
// fails to compile; their order is not checked.
static_assert(kModelMakers.size() == std::tuple_size_v<decltype(KnownDeviceTypes)>);
} // namespace

std::shared_ptr<VarnelDevice> createDevice(const VarnelDeviceID& id, const UsbIdList& fallbackIds,
                                           std::unique_ptr<IVarnelDeviceBackend> backend)
{
    // The first match wins, so an id accepted by two lists gets the earlier model's class.
    for (std::size_t model = 0; model < KnownDeviceTypes.size(); ++model)
        if (matchesDeviceType(*KnownDeviceTypes[model], id.vendorId, id.productId))
            return kModelMakers[model](id, std::move(backend));
    return std::make_shared<VarnelDevice>(id, fallbackIds, std::move(backend));
}

DeviceList createDevices(const DeviceFilter& filter)
{
    const auto listed = createBackend()->enumerateDevices(filter);
    DeviceList devices;
    for (const VarnelDeviceID& id : listed)
        devices.push_back(createDevice(id, filter.ids, createBackend()));
    return devices;
}

std::vector<VarnelDeviceID> listPresentDevices(const DeviceFilter& filter)
{
    return createBackend()->enumerateUsbDevices(filter);
}

} // namespace VRN
