#pragma once
// Which of the page's polls sent a measurement's start word to the device, and whether the
// readings the page's tree holds come from a poll after it.
//
// A poll reads the device's status first and sends the pending one-shot command last. The poll
// that sends a start word therefore still reads the device as it was before: an abandoned run's
// progress, or that run's 100 and result. Only the readings of the polls after it can speak of
// the run the word starts.
//
// The watch is one of the page's tick listeners, told after every poll whose readings reached
// the tree. On the PELLO page such a poll has sent every command that was pending when it began
// (a poll whose device request failed ends before the listeners), so the first one after the
// start word was written that leaves no command waiting is the one that sent it. When a poll
// between ticks sent it (the page's resume after another command), the watch takes the next
// tick's poll for it and waits one poll longer than it had to: it errs only towards waiting.
//
// A reading taken while the tree is pulled (a bound value telling its change) is judged by the
// polls the watch has been told of: the pull of the first poll after the start poll precedes the
// listeners, so its changes still count as the start poll's. That too only waits.
//
// Lifetime: registered with the page for the watch's whole life; the page outlives its windows
// and the wizard's pages, which own their watches. Everything runs on the message thread.

#include "app/toolkit/DeviceRoot.h"

namespace varnel::component
{
class StartPollWatch final : public Distributor::Listener
{
public:
    // page may be null: there are no polls to tell apart, and every reading counts.
    explicit StartPollWatch(DeviceRoot* page);
    ~StartPollWatch() override;

    StartPollWatch(const StartPollWatch&) = delete;
    StartPollWatch& operator=(const StartPollWatch&) = delete;

    // A start word was just written for the next poll to send; nothing read so far counts.
    void startWordWritten() noexcept;
    // The tree's readings come from a poll after the one that sent the last start word.
    bool readingsCount() const noexcept;

    void onTick() override;

private:
    enum class Stage
    {
        startWordWaits, // not sent by the polls told so far
        startPoll,      // the last poll told sent it: its readings are from before
        readingsCount,  // a poll after that has reached the tree
    };

    DeviceRoot* page;
    Stage stage = Stage::startWordWaits;
};
} // namespace varnel::component
