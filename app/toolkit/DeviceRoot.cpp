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

    // Keep every running round, nested ones and those they interrupted, on the same listeners.
    for (auto* round : runningRounds)
    {
        if (index < round->position)
            --round->position;
        if (index < round->end)
            --round->end;
    }
}

void DeviceRoot::notifyTickListeners()
{
    // A listener may delete graphs (and with them listeners, whose memory a
    // new listener may take at once) while it runs: the round walks the live
    // list by position, which removals keep up to date.
    Round round{0, tickListeners.size()};
    runningRounds.push_back(&round);
    struct Registration
    {
        std::vector<Round*>& rounds;
        ~Registration() { rounds.pop_back(); } // rounds end innermost first
    } registration{runningRounds};

    while (round.position < round.end && round.position < tickListeners.size())
        tickListeners[round.position++]->onTick();
}
} // namespace varnel::component
