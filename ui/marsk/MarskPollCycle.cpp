// The MARSK page's 20 ms poll cycle is the shared one (PagePolling): the automatic update check
// when it falls due, up to ten queued preset writes, then the device's levels before the
// read-all synchronisation, the pull into the tree and the tick listeners. A device error ends
// only the polling step: the tree is pulled (what was read before the error shows, but a user
// change that waits to be sent stays shown) and the listeners tick all the same.

#include "model/MarskTree.h"
#include "ui/marsk/MarskComponent.h"

namespace varnel::component::marsk
{
void MarskComponent::timerCallback()
{
    polling.tick();
}

PollSteps MarskComponent::pollSteps()
{
    return {.buildTree = [this] { return tree::buildMarskTree(device); },
            .readLevelsFirst = true,
            .afterError = AfterDeviceError::pullWhatWasRead};
}
} // namespace varnel::component::marsk
