/*
 * Runs a worker's job on the message thread through juce::MessageManager::callAsync, then blocks
 * the worker on a condition variable until the posted lambda marks that call finished or close()
 * sets the closed flag. The mutex, condition variable and flag live in a State held by shared_ptr,
 * which the handover and every posted lambda each keep. A lambda that runs after the handover is
 * destroyed therefore still has valid state to check. Each call has its own Call flag, so several
 * workers can wait at once.
 */
#include "app/shell/MessageThreadHandover.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <mutex>

namespace varnel
{
struct MessageThreadHandover::State
{
    std::mutex mutex;
    std::condition_variable changed;
    // Set once and never cleared: later runAndWait calls return false, and queued lambdas skip
    // their job.
    bool closed = false;
};

namespace
{
struct Call
{
    bool finished = false;
};
} // namespace

MessageThreadHandover::MessageThreadHandover() : state(std::make_shared<State>()) {}

MessageThreadHandover::~MessageThreadHandover()
{
    close();
}

bool MessageThreadHandover::runAndWait(std::function<void()> job)
{
    // Only the shared state is used from here on: a caller released by close()
    // may still be in here when the handover object itself is gone.
    const auto shared = state;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    {
        const std::lock_guard lock(shared->mutex);
        if (messageManager == nullptr || shared->closed)
            return false;
    }

    if (messageManager->isThisTheMessageThread())
    {
        job();
        return true;
    }

    auto call = std::make_shared<Call>();
    const bool posted = juce::MessageManager::callAsync([shared, call, job = std::move(job)] {
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->closed)
                return;
        }
        // Marks the call finished however the job ends.
        struct Finish
        {
            State& shared;
            Call& call;
            ~Finish()
            {
                {
                    const std::lock_guard lock(shared.mutex);
                    call.finished = true;
                }
                shared.changed.notify_all();
            }
        } finish{*shared, *call};
        job();
    });
    if (!posted)
        return false;

    std::unique_lock lock(shared->mutex);
    // The predicate covers spurious wakeups. A close that comes while the job is still running
    // releases the worker with false, though the job goes on.
    shared->changed.wait(lock, [&] { return call->finished || shared->closed; });
    return call->finished;
}

void MessageThreadHandover::close()
{
    {
        const std::lock_guard lock(state->mutex);
        state->closed = true;
    }
    state->changed.notify_all();
}

bool MessageThreadHandover::isClosed() const
{
    const std::lock_guard lock(state->mutex);
    return state->closed;
}
} // namespace varnel
