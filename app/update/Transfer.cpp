#include "app/update/Transfer.h"

#include "app/update/SiteAddress.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace varnel::update
{
namespace
{
// Small pieces: the stall time-out counts from the last piece that arrived.
constexpr int pieceBytes = 8192;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

juce::String headerValue(const juce::StringPairArray& headers, const juce::String& name)
{
    const auto& keys = headers.getAllKeys();
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].trim().equalsIgnoreCase(name))
            return headers.getAllValues()[i];
    return {};
}

juce::uint32 now()
{
    return juce::Time::getMillisecondCounter();
}

// A name beside the target that no other transfer uses.
juce::File partialFileFor(const juce::File& target)
{
    if (target == juce::File())
        return {};
    return target.getSiblingFile(target.getFileName() + "."
                                 + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()) + ".part");
}

// Cancelled transfers until their threads have ended; the framework deletes
// what is left at shutdown (waiting for them then).
class RetiredTransfers final : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    static void keep(std::unique_ptr<Transfer> transfer)
    {
        if (instance == nullptr)
            instance = new RetiredTransfers();
        instance->transfers.push_back(std::move(transfer));
        instance->startTimer(pollMs);
    }

    ~RetiredTransfers() override
    {
        instance = nullptr;
        transfers.clear();
    }

private:
    static constexpr int pollMs = 100;

    void timerCallback() override
    {
        std::erase_if(transfers, [](const std::unique_ptr<Transfer>& transfer) { return transfer->hasEnded(); });
        if (transfers.empty())
            stopTimer();
    }

    std::vector<std::unique_ptr<Transfer>> transfers;
    static inline RetiredTransfers* instance = nullptr;
};
} // namespace

Transfer::Transfer(juce::String addressToGet, juce::String headers, juce::String site, TransferLimits limitsToUse,
                   juce::File targetFile, FileCheck fileCheck)
    : juce::Thread("UpdateTransfer"), address(std::move(addressToGet)), extraHeaders(std::move(headers)),
      siteRoot(std::move(site)), limits(limitsToUse), target(std::move(targetFile)), partial(partialFileFor(target)),
      check(std::move(fileCheck))
{
}

Transfer::~Transfer()
{
    cancel();
    // The cancel ends a blocking read at once; only a running file check
    // (bounded by the byte cap) can hold this for a moment.
    stopThread(-1);
    canceller.join();
}

void Transfer::start()
{
    startedAt = now();
    lastActivity = now();
    startThread();
}

bool Transfer::poll()
{
    if (finished.load())
        return true;
    const auto at = now();
    if (at - startedAt.load() > static_cast<juce::uint32>(limits.deadlineMs)
        || at - lastActivity.load() > static_cast<juce::uint32>(limits.stallTimeoutMs))
        stopWith(TransferError::timedOut);
    // A stopped transfer's outcome is known even while a blocking call of the
    // system's HTTP client still holds its thread.
    return finished.load() || stopped();
}

TransferResult Transfer::getResult() const
{
    if (finished.load())
        return result;
    TransferResult stoppedResult;
    stoppedResult.error = stopped() ? stopReason.load() : TransferError::cancelled;
    return stoppedResult;
}

void Transfer::cancel()
{
    stopWith(TransferError::cancelled);
}

void Transfer::stopWith(TransferError reason)
{
    auto expected = TransferError::none;
    stopReason.compare_exchange_strong(expected, reason);
    signalThreadShouldExit();
    if (cancelling.exchange(true))
        return;
    // Nothing half-written stays, even while a read still blocks the
    // transfer's thread (where the system lets an open file be removed; else
    // that thread removes it once the read returns). Then the connect or read
    // is ended; a stream that opens later sees the stop before it connects.
    canceller = std::thread([this] {
        if (partial != juce::File())
            partial.deleteFile();
        const std::lock_guard lock(streamLock);
        if (stream != nullptr)
            stream->cancel();
    });
}

void Transfer::retire(std::unique_ptr<Transfer> transfer)
{
    if (transfer == nullptr)
        return;
    transfer->cancel();
    if (!transfer->hasEnded() && juce::MessageManager::existsAndIsCurrentThread())
        RetiredTransfers::keep(std::move(transfer));
}

void Transfer::run()
{
    auto error = transfer();
    if (stopped() && error != TransferError::none)
        error = stopReason.load(); // a cancel or time-out is what ended it, whatever the stream said
    result.error = error;
    finished = true;
}

TransferError Transfer::transfer()
{
    auto current = address;
    for (int hop = 0;; ++hop)
    {
        // Every hop, the first one included, stays on the site.
        if (!isOnSite(current, siteRoot))
            return TransferError::redirectRefused;

        juce::WebInputStream web(juce::URL(current), false);
        web.withExtraHeaders(extraHeaders)
            .withConnectionTimeout(limits.connectTimeoutMs)
            .withNumRedirectsToFollow(0); // followed here, after the site check
        {
            const std::lock_guard lock(streamLock);
            if (stopped())
                return stopReason.load();
            stream = &web;
        }
        const juce::ScopeGuard forget{[this] {
            const std::lock_guard lock(streamLock);
            stream = nullptr;
        }};

        const bool connected = web.connect(nullptr);
        const int status = connected ? web.getStatusCode() : 0;
        result.statusCode = status;
        if (stopped())
            return stopReason.load();
        if (!connected || status == 0)
            return TransferError::noConnection;
        lastActivity = now();

        if (isRedirect(status))
        {
            if (hop >= limits.maximumRedirects)
                return TransferError::redirectRefused;
            current = resolveLocation(headerValue(web.getResponseHeaders(), "Location"), current);
            if (current.isEmpty())
                return TransferError::redirectRefused;
            continue;
        }
        if (status < 200 || status >= 300)
            return TransferError::httpStatus;

        // The announced length only decides whether to start; nothing is sized by it.
        const auto length = web.getTotalLength();
        announced = length;
        if (length > limits.maximumBytes)
            return TransferError::tooLarge;

        if (target == juce::File())
        {
            juce::MemoryOutputStream out(result.body, false);
            return receive(web, out);
        }

        target.getParentDirectory().createDirectory();
        target.deleteFile();
        auto error = TransferError::none;
        {
            juce::FileOutputStream out(partial);
            if (!out.openedOk())
                return TransferError::writeFailed;
            // A stop from now on finds the file and removes it; one that came
            // before the file existed is seen by the receiving loop first.
            error = receive(web, out);
            out.flush();
            if (error == TransferError::none && out.getStatus().failed())
                error = TransferError::writeFailed;
        }
        if (error == TransferError::none && check)
            error = check(partial);
        if (error == TransferError::none && stopped())
            error = stopReason.load();
        if (error == TransferError::none && !partial.moveFileTo(target))
            error = TransferError::writeFailed;
        if (error != TransferError::none)
            partial.deleteFile(); // nothing half-written or refused stays behind
        return error;
    }
}

TransferError Transfer::receive(juce::WebInputStream& web, juce::OutputStream& out)
{
    juce::HeapBlock<char> piece(pieceBytes);
    juce::int64 total = 0;
    for (;;)
    {
        if (stopped())
            return stopReason.load();
        const int got = web.read(piece.get(), pieceBytes);
        if (got <= 0)
            break;
        total += got;
        received = total;
        lastActivity = now();
        if (total > limits.maximumBytes)
            return TransferError::tooLarge;
        if (!out.write(piece.get(), static_cast<size_t>(got)))
            return TransferError::writeFailed;
    }
    if (stopped())
        return stopReason.load();
    // A broken connection, or fewer bytes than announced, is no answer.
    const auto length = announced.load();
    if (web.isError() || (length >= 0 && total != length))
        return TransferError::truncated;
    return TransferError::none;
}
} // namespace varnel::update
