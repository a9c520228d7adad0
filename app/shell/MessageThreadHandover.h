#pragma once
// Hands jobs from a worker thread to the message thread and waits for them,
// like juce::MessageManager::callFunctionOnMessageThread, but with a way out:
// once the handover is closed (on the message thread, before the worker is
// joined), a waiting worker returns at once and queued jobs are dropped. So a
// message thread that stops a worker, or a message loop that has ended, can
// never leave the worker waiting for ever.

#include <functional>
#include <memory>

namespace varnel
{
class MessageThreadHandover
{
public:
    MessageThreadHandover();
    ~MessageThreadHandover(); // closes
    MessageThreadHandover(const MessageThreadHandover&) = delete;
    MessageThreadHandover& operator=(const MessageThreadHandover&) = delete;

    // Runs the job on the message thread and returns after it ran: true. Returns
    // false without running it when the handover is or becomes closed before
    // the job starts, or when the message loop takes no more messages (a quit
    // was requested). Called on the message thread, the job runs at once.
    bool runAndWait(std::function<void()> job);

    // Message thread: wakes every waiting caller and drops queued jobs; later
    // calls of runAndWait return false at once. A job that is running goes on.
    void close();
    bool isClosed() const;

private:
    struct State;
    std::shared_ptr<State> state;
};
} // namespace varnel
