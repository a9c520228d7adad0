// The device directory of the program.
#include "app/DeviceDirectory.h"

namespace varnel
{
namespace
{
class IdleWatcher final : public HotPlugWatcher
{
};

// Device discovery is not part of the program yet: no device is found and no
// arrival is reported.
class NoDevices final : public DeviceDirectory
{
public:
    int scan(DeviceKind) override { return 0; }
    DeviceForPage firstDevice(DeviceKind) override { return {}; }
    std::unique_ptr<HotPlugWatcher> startWatcher(HotPlugCallback) override { return std::make_unique<IdleWatcher>(); }
};
} // namespace

std::unique_ptr<DeviceDirectory> makeDeviceDirectory()
{
    return std::make_unique<NoDevices>();
}
} // namespace varnel
