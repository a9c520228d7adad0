#pragma once
// What the panels and windows of a device page know of the page: its
// parameter tree, its list of tick listeners and the windows that wait for
// its tree.

#include "model/ParameterTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace varnel::component
{
// The empty base of both device pages.
class Distributor
{
public:
    // Told once per poll tick, after the parameter tree was pulled.
    class Listener
    {
    public:
        virtual void onTick() = 0;
        virtual ~Listener() = default;
    };
};

// The base of both device pages. Pages are deleted as what they are, never
// through this base, hence the protected destructor.
class DeviceRoot
{
public:
    DeviceRoot() = default;
    DeviceRoot(const DeviceRoot&) = delete;
    DeviceRoot& operator=(const DeviceRoot&) = delete;

    virtual tree::ParameterTree& getParameterTree() = 0;

    // A listener appends itself when it is built and removes itself (its
    // first entry) before it is destroyed.
    void addTickListener(Distributor::Listener* listener);
    void removeTickListener(Distributor::Listener* listener);

    // Calls onTick of every listener in registration order. A listener that
    // removes itself or another one during the round is not called after its
    // removal; one added during the round waits for the next tick. A listener
    // may run a nested message loop in which another round runs: removals
    // keep every running round on the live list.
    void notifyTickListeners();

    const std::vector<Distributor::Listener*>& getTickListeners() const noexcept { return tickListeners; }

    // True while a one-shot command written for the device waits for a poll to send it; a page
    // that sends none never has one waiting.
    virtual bool commandWaitsToBeSent() const { return false; }

    // A window opened before the page had its tree: its content is bound by
    // bindWaitingWindows, if it is still open then.
    void bindWhenTreeExists(juce::Component& content);
    // Binds the content of every waiting window still open to the tree's
    // root; the page calls it once it has built and bound its tree.
    void bindWaitingWindows();
    std::size_t countWaitingWindows() const noexcept { return waitingWindows.size(); }

protected:
    ~DeviceRoot() = default;

private:
    struct Round
    {
        std::size_t position = 0; // the next listener of the round
        std::size_t end = 0;      // the listeners that were there when it began
    };

    std::vector<Distributor::Listener*> tickListeners;
    std::vector<Round*> runningRounds; // innermost last; each lives on its caller's stack
    std::vector<juce::Component::SafePointer<juce::Component>> waitingWindows;
};

// Keeps the page for the panels and windows a page creates.
class DeviceRootReferrer
{
public:
    explicit DeviceRootReferrer(DeviceRoot* rootToUse) noexcept : root(rootToUse) {}

    DeviceRoot* getDeviceRoot() const noexcept { return root; }

    // The page as its concrete class; null when it is another one or none.
    template <typename Page>
    Page* getDeviceRootAs() const noexcept
    {
        return dynamic_cast<Page*>(root);
    }

protected:
    DeviceRoot* root;
};
} // namespace varnel::component
