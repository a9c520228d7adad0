#pragma once
// The poll cycle of a device page, the same on both pages: the page's timer every 20 ms (every
// 200 ms while nothing of the program can be seen, see PagePace), the automatic update check when
// it falls due, queued preset writes, a read-all synchronisation that builds and binds the page's
// tree the first time the device answers, the pull into the tree and the page's tick listeners;
// the 40 ms pause that lets the device settle when polling stops or resumes; and the streak of
// device errors, logged once per streak.
//
// What only one model does is given by its page as steps (PollSteps) that the cycle calls at
// their places.
//
// Lifetime: a member of its page, which it refers to as timer, device root, identity and
// component, and which outlives it; the device is the page's. The steps are the page's own and
// run only while the page is whole. Everything runs on the message thread.

#include "app/toolkit/DeviceRoot.h"
#include "model/Identity.h"
#include "model/TreeNodes.h"
#include "ui/page/PagePace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::component
{
class PageUpdates;

// What a tick whose device request failed still does.
enum class AfterDeviceError
{
    // Pulls what was read before the failure (a user change that waits to be sent stays shown)
    // and ticks the listeners.
    pullWhatWasRead,
    // Ends the tick: the tree keeps its values, the listeners wait for the next tick.
    endTick,
};

// What a page adds to the shared cycle. Only buildTree is required.
struct PollSteps
{
    // The model's tree over the device, built after the first synchronisation that succeeds.
    std::function<std::unique_ptr<tree::Group>()> buildTree;
    // Once the tree is built and bound, before the windows that waited for it are bound.
    std::function<void()> treeBound = nullptr;
    // Before each synchronisation of a page that has its tree: the reactions to what the
    // previous one read.
    std::function<void()> followDevice = nullptr;
    // The device's levels are read before each synchronisation; when that fails the
    // synchronisation is skipped.
    bool readLevelsFirst = false;
    AfterDeviceError afterError = AfterDeviceError::endTick;
};

class PagePolling
{
public:
    static constexpr int intervalMs = PagePace::shownIntervalMs;
    static constexpr int pauseMs = 40;

    // The page is every base the cycle uses. The device may be null, and nothing is polled
    // then or when the device does not run its application; model names the device in the log.
    template <typename Page>
    PagePolling(Page& page, VRN::VarnelDevice* device, bool applicationMode, PageUpdates& updates,
                const juce::String& settingsSection, const char* model, PollSteps steps)
        : PagePolling(Parts{page, page, page, page}, device, applicationMode, updates, settingsSection, model,
                      std::move(steps))
    {
    }

    PagePolling(const PagePolling&) = delete;
    PagePolling& operator=(const PagePolling&) = delete;

    // Starts the timer at the pace that fits now (see PagePace).
    void start();
    // One poll tick; its repaints are drawn with the pace's next frame.
    void tick();
    // Synchronises with read-all; on the first success builds and binds the tree. False after a
    // device error (logged), which leaves pending changes for the next attempt, and on a page
    // that polls nothing.
    bool synchronise();
    // Stops the timer and lets a running device request settle for 40 ms.
    void stop();
    // Synchronises once (sending what is pending), waits 40 ms and restarts the timer, unless
    // the page is going away. A device error is logged and the next tick retries.
    void resume();
    // Stops the timer for good: nothing restarts it (the page is going away).
    void end();
    // Stops polling, then the main component's hot-plug watcher for the rest of this run.
    void suspendForFirmwareUpdate();

    // The device was synchronised once and the tree is built and bound.
    bool isLive() const;
    // Logs the first error of a streak (an unplugged device fails every tick until the page goes).
    void reportDeviceError(const std::exception& error);

    // When a pause that begins at now ends: 40 ms later, or the clock's end when that is nearer.
    static std::chrono::steady_clock::time_point pauseEnd(std::chrono::steady_clock::time_point now);
    // Sleeps the calling thread for the pause.
    static void pause();

private:
    struct Parts
    {
        juce::Component& component;
        juce::Timer& timer;
        DeviceRoot& root;
        ref::Identity& identity;
    };

    PagePolling(Parts page, VRN::VarnelDevice* device, bool applicationMode, PageUpdates& updates,
                const juce::String& settingsSection, const char* model, PollSteps steps);

    bool polls() const noexcept { return device != nullptr && applicationMode; }
    // The levels (when the page reads them) and the synchronisation; false when either failed.
    bool pollDevice();
    void reportDeviceAnswered();
    void buildAndBindTree();

    Parts page;
    VRN::VarnelDevice* device;
    bool applicationMode;
    PageUpdates& updates;
    const juce::String& settingsSection;
    const char* model;
    PollSteps steps;
    // How fast the timer polls and when the tick's changes are drawn.
    PagePace pace;
    bool deviceFailing = false; // the last device request failed
    bool ended = false;
};
} // namespace varnel::component
