// The MARSK page's 20 ms poll cycle, in this order: the automatic update check when it falls
// due, up to ten queued preset writes, the device's levels and a read-all synchronisation, the
// pull into the tree and the tick listeners. A device error ends only the polling step: the
// tree is pulled (what was read before the error shows, but a user change that waits to be sent
// stays shown) and the listeners tick all the same.

#include "device/Exceptions.h"
#include "ui/marsk/MarskComponent.h"

namespace varnel::component::marsk
{
void MarskComponent::timerCallback()
{
    runAutomaticUpdateCheck();
    applyQueuedPresetWrites();
    if (device == nullptr || !applicationMode)
        return;
    const bool synchronised = pollDevice();
    try
    {
        if (synchronised)
            parameterTree.pull();
        else
            parameterTree.pullAfterFailedSync();
        notifyTickListeners();
    }
    catch (const VRN::Exceptions::USBBackendException& error)
    {
        // A listener that asked the device itself: the next tick tries again.
        reportDeviceError(error);
    }
}

void MarskComponent::runAutomaticUpdateCheck()
{
    updates.tick(settingsSection);
}

void MarskComponent::applyQueuedPresetWrites()
{
    parameterTree.applyQueuedPresetWrites();
}

bool MarskComponent::pollDevice()
{
    try
    {
        device->readLevels();
    }
    catch (const std::runtime_error& error)
    {
        // The synchronisation is skipped with the levels: the device is not answering.
        reportDeviceError(error);
        return false;
    }
    return synchronise();
}
} // namespace varnel::component::marsk
