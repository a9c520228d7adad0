#include "app/shell/PaintWithoutVBlank.h"

#include <utility>
#include <vector>

namespace varnel
{
namespace
{
constexpr int paintsPerSecond = 60;

// The peer of that id when it still exists.
juce::ComponentPeer* livePeer(juce::ComponentPeer* peer, juce::uint32 id)
{
    return juce::ComponentPeer::isValidPeer(peer) && peer->getUniqueID() == id ? peer : nullptr;
}
} // namespace

struct PaintWithoutVBlank::Watch final : juce::ComponentPeer::VBlankListener
{
    Watch(juce::ComponentPeer& watched, juce::uint32 now) : peer(&watched), lastBlank(now) {}
    void onVBlank() override { lastBlank = juce::Time::getMillisecondCounter(); }

    juce::ComponentPeer* peer;
    juce::uint32 lastBlank; // a new window has a blank's time to show its first one
};

PaintWithoutVBlank::PaintWithoutVBlank()
{
    startTimerHz(paintsPerSecond);
}

PaintWithoutVBlank::~PaintWithoutVBlank()
{
    stopTimer();
    for (auto& [id, watch] : watches)
        if (auto* peer = livePeer(watch->peer, id))
            peer->removeVBlankListener(watch.get());
}

void PaintWithoutVBlank::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();

    // A snapshot: painting may run other messages, and they may open or close windows.
    std::vector<std::pair<juce::ComponentPeer*, juce::uint32>> peers;
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer(i))
            peers.emplace_back(peer, peer->getUniqueID());

    // A closed window took its listener list along; a new one is watched from now on.
    std::map<juce::uint32, std::unique_ptr<Watch>> present;
    std::vector<std::pair<juce::ComponentPeer*, juce::uint32>> silent;
    for (const auto& [peer, id] : peers)
    {
        auto found = watches.find(id);
        if (found == watches.end())
        {
            auto watch = std::make_unique<Watch>(*peer, now);
            peer->addVBlankListener(watch.get());
            present.emplace(id, std::move(watch));
            continue;
        }
        if (now - found->second->lastBlank >= silenceMs)
            silent.emplace_back(peer, id);
        present.emplace(id, std::move(found->second));
    }
    watches = std::move(present);

    for (const auto& [peer, id] : silent)
        if (auto* live = livePeer(peer, id))
            live->performAnyPendingRepaintsNow();
}
} // namespace varnel
