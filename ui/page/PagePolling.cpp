/*
 * Runs one poll tick. The tick opens a PagePace::Tick, advances the update countdown once per 20
 * ms period the tick stands for, and applies queued preset writes. On a page that polls, it then
 * reads the levels and synchronises, pulls into the tree and notifies the tick listeners. The
 * first synchronisation that succeeds builds the tree and binds it. deviceFailing carries an error
 * streak across ticks, so only the streak's first error and its end are logged. The ended flag set
 * by end keeps resume from restarting the timer.
 */
#include "ui/page/PagePolling.h"

#include "device/Exceptions.h"
#include "device/VarnelDevice.h"
#include "model/Binding.h"
#include "ui/page/PageUpdates.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <thread>

namespace varnel::component
{
PagePolling::PagePolling(Parts pageParts, VRN::VarnelDevice* polledDevice, bool runsApplication,
                         PageUpdates& pageUpdates, const juce::String& section, const char* modelName,
                         PollSteps pageSteps)
    : page(pageParts), device(polledDevice), applicationMode(runsApplication), updates(pageUpdates),
      settingsSection(section), model(modelName), steps(std::move(pageSteps)), pace(page.component, page.timer)
{
}

void PagePolling::start()
{
    pace.start();
}

void PagePolling::tick()
{
    // Lives to the end of the function on every return path, so its destructor closes the tick,
    // and lets a due frame through, even after the early returns below.
    const PagePace::Tick paced(pace);
    // The update check counts 20 ms periods: a slow tick stands for several.
    for (int i = 0; i < paced.periods(); ++i)
        updates.tick(settingsSection);
    // Runs before the polls() check, so queued writes are applied even on a page with no device or
    // one not in application mode.
    page.root.getParameterTree().applyQueuedPresetWrites();
    if (!polls())
        return;
    // Only once the tree exists: before the first answer there is nothing read for followDevice to
    // react to.
    if (steps.followDevice && isLive())
        steps.followDevice();
    const bool answered = pollDevice();
    // With endTick a failed poll leaves the tree and listeners untouched; with pullWhatWasRead it
    // falls through to pullAfterFailedSync.
    if (!answered && steps.afterError == AfterDeviceError::endTick)
        return;
    try
    {
        auto& parameterTree = page.root.getParameterTree();
        if (answered)
            parameterTree.pull();
        else
            parameterTree.pullAfterFailedSync();
        page.root.notifyTickListeners();
    }
    catch (const VRN::Exceptions::USBBackendException& error)
    {
        // A listener that asked the device itself: the next tick tries again.
        reportDeviceError(error);
    }
}

bool PagePolling::pollDevice()
{
    if (steps.readLevelsFirst)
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
    }
    return synchronise();
}

bool PagePolling::synchronise()
{
    if (!polls())
        return false;
    try
    {
        device->sync(true);
    }
    catch (const std::runtime_error& error)
    {
        reportDeviceError(error);
        return false;
    }
    // Reached only after sync returned, which ends a failure streak and logs it once.
    reportDeviceAnswered();
    // isLive stays false until buildAndBindTree sets the root, so later successes skip the build.
    if (!isLive())
        buildAndBindTree();
    return true;
}

bool PagePolling::isLive() const
{
    return page.root.getParameterTree().root != nullptr;
}

void PagePolling::reportDeviceError(const std::exception& error)
{
    // At 20 ms per tick an unplugged device fails about 50 times a second; only the first failure
    // of the streak is logged.
    if (!deviceFailing)
        spdlog::warn("{}: device did not answer ({}); retrying every tick", model, error.what());
    deviceFailing = true;
}

void PagePolling::reportDeviceAnswered()
{
    if (deviceFailing)
        spdlog::info("{}: device answers again", model);
    deviceFailing = false;
}

void PagePolling::buildAndBindTree()
{
    auto& parameterTree = page.root.getParameterTree();
    parameterTree.setRoot(steps.buildTree());
    tree::bindComponentTree(&page.identity, parameterTree.root.get());
    if (steps.treeBound)
        steps.treeBound();
    // Settings, editors and wizards opened while the device did not answer yet.
    page.root.bindWaitingWindows();
}

void PagePolling::stop()
{
    page.timer.stopTimer();
    pause();
}

void PagePolling::resume()
{
    // The result is ignored: an error has already been logged through reportDeviceError, and the
    // restarted timer retries.
    synchronise();
    pause();
    // Checked after the pause, so an end() that came during the synchronisation is honoured.
    if (!ended)
        start();
}

void PagePolling::end()
{
    page.timer.stopTimer();
    ended = true;
}

void PagePolling::suspendForFirmwareUpdate()
{
    stop();
    stopHotPlugWatcher(page.component);
}

std::chrono::steady_clock::time_point PagePolling::pauseEnd(std::chrono::steady_clock::time_point now)
{
    const auto wait = std::chrono::milliseconds(pauseMs);
    // Near the clock's maximum, adding 40 ms would overflow, so the sum is capped at max.
    return now < std::chrono::steady_clock::time_point::max() - wait ? now + wait
                                                                     : std::chrono::steady_clock::time_point::max();
}

void PagePolling::pause()
{
    // Blocks the calling thread, the message thread by the header's rule, for the whole pause.
    std::this_thread::sleep_until(pauseEnd(std::chrono::steady_clock::now()));
}
} // namespace varnel::component
