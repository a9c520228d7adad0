#pragma once
// The MARSK running in its mobile mode: no parameter blocks, nothing to synchronise.

#include "device/VarnelDevice.h"

#include <memory>

namespace VRN::Marsk
{

class MarskMobileDevice : public VarnelDevice
{
public:
    MarskMobileDevice(VarnelDeviceID id, std::unique_ptr<IVarnelDeviceBackend> backend);

    // Do nothing, in every state.
    void sync(bool readAll) override;
    void readAll() override;
    void readStatus() override;
    void readLevels() override;
};

} // namespace VRN::Marsk
