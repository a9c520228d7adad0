/*
 * Runs an update check on the message thread as two queries in turn: the application query, then,
 * once its answer reads well, the firmware query for the device kind. Each query is a Transfer
 * that a timer polls every 20 ms; a query whose outcome is known goes to Transfer::retire, and its
 * reply is parsed into applicationAnswer or firmwareAnswer. The offer reaches the caller through a
 * posted call that carries checkNumber, so a cancel or a later check silences an older hand-over.
 * The windows are opened from the stored answers and are held through safe pointers.
 */
#include "app/update/UpdateChecker.h"

#include "app/JsonNesting.h"
#include "app/UserTextFile.h"
#include "app/VersionComparison.h"
#include "app/update/LocalUpdateWindow.h"
#include "app/update/RemoteUpdateWindow.h"
#include "app/update/Transfer.h"
#include "app/update/UpdateLimits.h"
#include "app/update/UserAgent.h"

#include <optional>
#include <utility>

namespace varnel::update
{
namespace
{
// A member's text when it is a text, its decimal text when it is a 32-bit integer.
std::optional<juce::String> textOf(const juce::var& value)
{
    // Only texts and integers count: a double, a bool or an object gives none, and the integer 7
    // gives "7".
    if (value.isString())
        return value.toString();
    if (value.isInt())
        return juce::String(static_cast<int>(value));
    return std::nullopt;
}

// Three pieces of digits joined by ".", each within 32 bits.
bool isWellFormedVersion(const juce::String& version)
{
    juce::StringArray pieces;
    pieces.addTokens(version, ".", "");
    if (pieces.size() != 3)
        return false;
    for (const auto& piece : pieces)
        if (piece.isEmpty() || piece.length() > 9 || !piece.containsOnly("0123456789"))
            return false;
    return true;
}

// How often a running query is looked at: its time limits are enforced then.
constexpr int queryPollMs = 20;
} // namespace

class UpdateChecker::Poll final : public juce::Timer
{
public:
    explicit Poll(UpdateChecker& owner) : checker(owner) {}
    ~Poll() override { stopTimer(); }

private:
    void timerCallback() override { checker.pollQuery(); }

    UpdateChecker& checker;
};

UpdateChecker::UpdateChecker(juce::String applicationVersionToUse, juce::String firmwareVersionToUse,
                             juce::String siteRootToUse)
    : applicationVersion(std::move(applicationVersionToUse)), firmwareVersion(std::move(firmwareVersionToUse)),
      siteRoot(std::move(siteRootToUse)), poll(std::make_unique<Poll>(*this))
{
}

UpdateChecker::~UpdateChecker()
{
    cancelCheck();
    poll.reset();
}

bool UpdateChecker::checkForUpdates(DeviceModel deviceKind, CheckDone done)
{
    // Nothing is touched while a check runs, including one whose hand-over is still posted.
    if (checking)
        return false;
    checking = true;
    ++checkNumber;
    checkKind = deviceKind;
    checkDone = std::move(done);
    // A check counts as failed until both answers are read; only the end of pollQuery can clear
    // this.
    checkFailed = true;
    askingFirmware = false;
    startQuery(applicationDeviceId);
    poll->startTimer(queryPollMs);
    return true;
}

void UpdateChecker::cancelCheck()
{
    poll->stopTimer();
    // With no query running this hands over null, which retire ignores.
    Transfer::retire(std::move(query)); // never waits on the message thread
    checkDone = nullptr;
    checking = false;
    ++checkNumber; // a hand-over already on its way finds itself outdated
}

void UpdateChecker::startQuery(const juce::String& deviceId)
{
    buildUserAgent();
    query = std::make_unique<Transfer>(queryUrl(siteRoot, deviceId).toString(true), userAgent, siteRoot,
                                       updateLimits().query);
    query->start();
}

void UpdateChecker::pollQuery()
{
    // Nothing is running, or its outcome is not known yet.
    if (query == nullptr || !query->poll())
        return;
    // The result is copied before the transfer is handed to retire.
    const auto reply = query->getResult();
    Transfer::retire(std::move(query));

    // A failed query ends the check with nothing on offer, and checkFailed stays true.
    if (!readReply(reply, askingFirmware ? firmwareAnswer : applicationAnswer))
    {
        finishCheck(Offer::nothing);
        return;
    }
    if (!askingFirmware)
    {
        askingFirmware = true;
        // The same timer keeps running and now polls the firmware query.
        startQuery(firmwareDeviceId(checkKind));
        return;
    }
    // A version that is no version never counts as newer, and is no usable answer.
    checkFailed = !isWellFormedVersion(applicationAnswer.version) || !isWellFormedVersion(firmwareAnswer.version);
    const bool firmwareNewer = isNewerVersion(firmwareVersion, firmwareAnswer.version);
    const bool applicationNewer = isNewerVersion(applicationVersion, applicationAnswer.version);
    finishCheck(offerOf(firmwareNewer, applicationNewer));
}

void UpdateChecker::finishCheck(Offer offer)
{
    // `checking` stays true until the posted call runs, so no new check can start in between.
    poll->stopTimer();
    juce::MessageManager::callAsync([checker = juce::WeakReference<UpdateChecker>(this), number = checkNumber, offer] {
        // Nothing happens when the checker was deleted, the check was cancelled, or another check
        // has started since.
        if (checker == nullptr || !checker->checking || checker->checkNumber != number)
            return;
        checker->checking = false;
        // checkDone is cleared before the call, so `done` may start the next check.
        const auto done = std::exchange(checker->checkDone, nullptr);
        if (done)
            done(offer); // the last use of the checker here: `done` may delete it
    });
}

bool UpdateChecker::readReply(const TransferResult& reply, UpdateInfo& answer)
{
    return reply.error == TransferError::none && readAnswer(reply.body, answer);
}

bool UpdateChecker::readAnswer(const juce::MemoryBlock& bytes, UpdateInfo& answer)
{
    const auto text = textFromBytes(bytes.getData(), bytes.getSize());
    // A quick look for the three names before any parsing.
    if (!text || !text->contains("ID") || !text->contains("MD5") || !text->contains("version"))
        return false;
    // Text that mentions the three names but is no JSON object has nothing to read.
    const auto parsed = parseJsonWithinNesting(*text, updateLimits().answerNesting);
    auto* object = parsed ? parsed->getDynamicObject() : nullptr;
    if (object == nullptr)
        return false;

    // Members come in any order and unknown ones are skipped. An "ID" that is neither text nor
    // integer empties the id, while such a "version" or "MD5" leaves that field as it was.
    for (const auto& member : object->getProperties())
    {
        const auto name = member.name.toString();
        const auto value = textOf(member.value);
        if (name == "ID")
            answer.id = value.value_or(juce::String());
        else if (name == "version" && value)
            answer.version = *value;
        else if (name == "MD5" && value)
            answer.md5 = *value;
    }
    return true;
}

void UpdateChecker::buildUserAgent()
{
    userAgent = userAgentLine(systemUserAgentParts(applicationVersion, firmwareVersion));
}

bool UpdateChecker::isNewerVersion(const juce::String& localVersion, const juce::String& remoteVersion)
{
    return isVersionLower(localVersion, remoteVersion);
}

void UpdateChecker::showUpdateWindow(VRN::VarnelDevice* device, Offer mask, UpdatablePage* page, DeviceModel deviceKind)
{
    buildUserAgent();
    // The window hears of a failed check only when nothing is on offer.
    remoteWindow = new RemoteUpdateWindow(device, firmwareAnswer, applicationAnswer, mask, userAgent, page, deviceKind,
                                          siteRoot, mask == Offer::nothing && checkFailed);
}

void UpdateChecker::showLocalUpdateWindow(VRN::VarnelDevice* device, const juce::String& firmwarePath)
{
    localWindow = new LocalUpdateWindow(device, firmwarePath);
}

RemoteUpdateWindow* UpdateChecker::getRemoteUpdateWindow() const
{
    // Reads null once the window has deleted itself.
    return dynamic_cast<RemoteUpdateWindow*>(remoteWindow.getComponent());
}

LocalUpdateWindow* UpdateChecker::getLocalUpdateWindow() const
{
    return dynamic_cast<LocalUpdateWindow*>(localWindow.getComponent());
}
} // namespace varnel::update
