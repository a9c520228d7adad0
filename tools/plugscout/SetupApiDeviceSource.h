#pragma once

#include "DeviceSource.h"

namespace plugscout
{

// Present devices of a setup class through the system's device installation service.
class SetupApiDeviceSource final : public DeviceSource
{
public:
    bool findPresentDevice(const ClassGuid& setupClass, const HardwareIdVisitor& visit) override;
};

} // namespace plugscout
