#pragma once
// What the update windows need of the device page that opened them.

#include <juce_core/juce_core.h>

#include <atomic>

namespace varnel::update
{
class UpdatablePage
{
public:
    // True while an update check or update window of the page is active; the
    // windows clear it when they close without installing.
    virtual std::atomic<bool>& getUpdateFlag() = 0;
    // Stops the page's polling and the hot-plug watcher for good, so that the
    // flashing thread alone drives the device.
    virtual void suspendForFirmwareUpdate() = 0;

protected:
    ~UpdatablePage() = default;

private:
    // The windows hold the page weakly: it may be deleted before them.
    JUCE_DECLARE_WEAK_REFERENCEABLE(UpdatablePage)
};
} // namespace varnel::update
