#include "app/toolkit/DeviceRoot.h"

#include <algorithm>

namespace varnel::component
{
void DeviceRoot::addTickListener(Distributor::Listener* listener)
{
    tickListeners.push_back(listener);
}

void DeviceRoot::removeTickListener(Distributor::Listener* listener)
{
    const auto found = std::find(tickListeners.begin(), tickListeners.end(), listener);
    if (found == tickListeners.end())
        return;

    const auto index = static_cast<std::size_t>(found - tickListeners.begin());
    tickListeners.erase(found);

    // Keep a running round on the same listeners.
    if (index < roundPosition)
        --roundPosition;
    if (index < roundEnd)
        --roundEnd;
}

void DeviceRoot::notifyTickListeners()
{
    // A listener may delete graphs (and with them listeners, whose memory a
    // new listener may take at once) while it runs: the round walks the live
    // list by position, which removals keep up to date.
    const auto outerPosition = roundPosition;
    const auto outerEnd = roundEnd;

    roundPosition = 0;
    roundEnd = tickListeners.size();
    while (roundPosition < roundEnd)
        tickListeners[roundPosition++]->onTick();

    roundPosition = outerPosition;
    roundEnd = outerEnd;
}
} // namespace varnel::component
