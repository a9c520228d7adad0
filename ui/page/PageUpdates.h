#pragma once
// The update side of a device page: the page's update flag (one update check or update window
// at a time, whoever starts it), the automatic check that falls due after 30 s of polling, and
// what the firmware banner's "Update firmware" and "Manual update" buttons start.
//
// Lifetime: a member of its page, which it refers to and which outlives it. A check runs on the
// checker's transfer threads and ends on the message thread; the checker, and so a running check,
// goes with this object. The update windows its checker opens hold the page weakly and clear the
// flag when they close without installing.
// The file chooser is released after its callback has returned, through a weak reference, so a
// page deleted meanwhile is no fault. Everything runs on the message thread.

#include "app/update/UpdateChecker.h"
#include "app/update/UpdateServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::update
{
class UpdatablePage;
}

namespace varnel::component
{
class PageUpdates
{
public:
    static constexpr int automaticCheckTicks = 1500; // 30 s of 20 ms polling

    // The device may be null: nothing is then offered or flashed. The site is where every
    // check of the page asks.
    PageUpdates(update::UpdatablePage& page, VRN::VarnelDevice* device, update::DeviceModel model, juce::String site);
    ~PageUpdates();

    // The page's checker, for the firmware version the device reported.
    void makeChecker(const juce::String& firmwareVersion);
    // Starts the countdown to the automatic check when the user wants automatic updates.
    void armAutomaticCheck(const juce::String& settingsSection);
    // One poll tick: when the countdown reaches 0 and automatic updates are still wanted (an
    // opt-out since the page opened counts), starts the check that offers what is newer.
    void tick(const juce::String& settingsSection);

    // "Update firmware": starts a check with any firmware on the server counting as newer.
    void updateFirmware();
    // "Manual update": a checker for any firmware, and the chooser of a firmware file whose
    // result goes to the callback.
    void chooseFirmwareFile(std::function<void(const juce::FileChooser&)> chosen);
    // Flashes the chosen file under the page's update flag (see update::startLocalUpdate).
    void flashChosenFile(const juce::FileChooser& chooser);
    // Releases an open chooser at once.
    void dismissChooser() { firmwareChooser.reset(); }

    std::atomic<bool>& flag() noexcept { return busy; }
    int countdown() const noexcept { return checkCountdown; }
    update::UpdateChecker& checker() { return *updateChecker; }
    const juce::String& site() const noexcept { return updateSite; }
    const juce::String& applicationVersion() const noexcept { return runningVersion; }

private:
    // With the flag set by the caller: starts the check; at its end, the update window for an
    // offer (which clears the flag when it closes), else the flag is cleared.
    void offerWhatIsNewer();

    update::UpdatablePage& page;
    VRN::VarnelDevice* device;
    update::DeviceModel model;
    juce::String updateSite;
    juce::String runningVersion{JUCE_APPLICATION_VERSION_STRING};
    // Before the checker, so that it outlives the windows the checker closes.
    std::atomic<bool> busy{false};
    int checkCountdown = 0;
    std::unique_ptr<update::UpdateChecker> updateChecker;
    std::unique_ptr<juce::FileChooser> firmwareChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PageUpdates)
    JUCE_DECLARE_NON_COPYABLE(PageUpdates)
};

// Stops the main component's hot-plug watcher for the rest of this run (the page's part of
// suspending itself for a firmware update); nothing when the page is not on a main component.
void stopHotPlugWatcher(juce::Component& page);
} // namespace varnel::component
