#include "app/toolkit/DeviceRoot.h"

#include "model/Binding.h"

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

void DeviceRoot::bindWhenTreeExists(juce::Component& content)
{
    // Windows closed meanwhile leave empty entries: drop them before the list grows.
    std::erase_if(waitingWindows, [](const auto& window) { return window == nullptr; });
    waitingWindows.emplace_back(&content);
}

void DeviceRoot::bindWaitingWindows()
{
    auto* root = getParameterTree().root.get();
    if (root == nullptr)
        return;
    // Binding may open or close windows: work on the list as it was.
    auto waiting = std::move(waitingWindows);
    waitingWindows.clear();
    for (auto& content : waiting)
        if (auto* identity = dynamic_cast<ref::Identity*>(content.getComponent()))
            tree::bindComponentTree(identity, root);
}
} // namespace varnel::component
