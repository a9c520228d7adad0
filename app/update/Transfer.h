#pragma once
// One GET from the update site on a thread of its own, so that a slow or
// hostile server never holds the message thread: connect and stall time-outs,
// an overall deadline, a byte cap checked against the announced length and
// against what arrives, redirects followed only within the site, and a
// cancel that takes effect at once. The owner polls it from a timer (the
// update window's, or the update checker's).

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace varnel::update
{
struct TransferLimits
{
    int connectTimeoutMs = 5000;
    int stallTimeoutMs = 30000;       // longest wait for the next bytes
    int deadlineMs = 60000;           // the whole transfer, redirects included
    juce::int64 maximumBytes = 65536; // announced and received
    int maximumRedirects = 5;
};

enum class TransferError
{
    none,
    cancelled,
    noConnection,    // refused, unreachable, or no answer within the connect time-out
    httpStatus,      // an answer outside 2xx (the status code says which)
    redirectRefused, // a redirect off the site, too many, or one without a usable location
    tooLarge,        // announced or received more than the limit
    truncated,       // fewer bytes than announced, or the connection broke
    timedOut,        // stalled, or past the deadline
    writeFailed,     // the target file could not be written
    rejected         // the check after the download refused the file
};

struct TransferResult
{
    TransferError error = TransferError::none;
    int statusCode = 0;
    juce::MemoryBlock body; // the answer, when it went to memory
};

class Transfer final : private juce::Thread
{
public:
    // Runs on the transfer's thread once the file is complete; anything but
    // TransferError::none fails the transfer (and the file is removed).
    using FileCheck = std::function<TransferError(const juce::File&)>;

    // The address and its redirects must lie on the site. With a target file
    // the body replaces that file, else it is kept in memory. The body is
    // written beside the target under a name of this transfer's own and takes
    // the target's name only once it is complete and checked, so a stopped or
    // failed transfer never leaves a half-written file under the target's name
    // nor touches a file another transfer wrote there.
    Transfer(juce::String address, juce::String extraHeaders, juce::String siteRoot, TransferLimits limits,
             juce::File target = {}, FileCheck check = {});
    // Cancels a running transfer and waits for its thread.
    ~Transfer() override;

    void start();
    // Enforces the time limits (a transfer past one is cancelled as timed
    // out); true once the outcome is known: the transfer has ended, or it was
    // stopped (its thread may then still be winding down, see retire).
    bool poll();
    // Ends the transfer as cancelled, at any moment; safe from any thread.
    void cancel();
    // True once the transfer's thread is done with everything it touches.
    bool hasEnded() const noexcept { return finished.load(); }

    juce::int64 getBytesReceived() const noexcept { return received.load(); }
    // The announced length of the answer; -1 while unknown.
    juce::int64 getAnnouncedLength() const noexcept { return announced.load(); }
    // The outcome, once poll() returned true: the whole result when the
    // transfer has ended, else only why it was stopped.
    TransferResult getResult() const;

    // Cancels the transfer and lets it end on its own thread: the message
    // thread never waits for a connection to wind down (off the message
    // thread the transfer is simply deleted, which waits).
    static void retire(std::unique_ptr<Transfer> transfer);

private:
    void run() override;
    TransferError transfer();
    TransferError receive(juce::WebInputStream& stream, juce::OutputStream& out);
    void stopWith(TransferError reason);
    bool stopped() const noexcept { return stopReason.load() != TransferError::none; }

    const juce::String address;
    const juce::String extraHeaders;
    const juce::String siteRoot;
    const TransferLimits limits;
    const juce::File target;
    const juce::File partial; // where the body is written until it is complete
    const FileCheck check;

    std::mutex streamLock;
    juce::WebInputStream* stream = nullptr; // the open connection, guarded by streamLock
    // Removes the partial file and cancels the open connection for the first
    // stop. The framework's HTTP client cancels under the lock that its reading
    // thread holds while it reads: a caller (the message thread) must not wait
    // for it. The reading thread may go on blocking until the server lets go.
    std::atomic<bool> cancelling{false};
    std::thread canceller;
    std::atomic<TransferError> stopReason{TransferError::none};
    std::atomic<juce::int64> received{0};
    std::atomic<juce::int64> announced{-1};
    std::atomic<juce::uint32> startedAt{0};
    std::atomic<juce::uint32> lastActivity{0};
    std::atomic<bool> finished{false};
    TransferResult result; // written by the thread before `finished`
};
} // namespace varnel::update
