/*
 * Runs a job on the message thread and blocks the calling thread until the job ends or the
 * handover is closed. Each posted callback holds its own reference to the shared State, so a
 * callback that fires after close or destruction finds closed set and skips the job.
 */
#include "app/MessageThreadHandover.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <mutex>

namespace varnel
{
struct MessageThreadHandover::State
{
    std::mutex mutex;
    std::condition_variable changed;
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
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || isClosed())
        return false;

    if (messageManager->isThisTheMessageThread())
    {
        // On the message thread the job runs at once, since waiting there for a posted call would
        // block the thread that must run it.
        job();
        return true;
    }

    auto call = std::make_shared<Call>();
    const bool posted = juce::MessageManager::callAsync([shared = state, call, job = std::move(job)] {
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

    std::unique_lock lock(state->mutex);
    // Waking on closed too lets close() release a waiting caller; the result is then false unless
    // the job had already finished.
    state->changed.wait(lock, [&] { return call->finished || state->closed; });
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
