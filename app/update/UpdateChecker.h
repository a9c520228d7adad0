#pragma once
// Asks the maker's update server whether a newer application or device
// firmware exists, and opens the update windows. Message thread only, and it
// never waits there: each query runs on a transfer thread of its own, which
// the checker polls from a timer until the server has answered or a time
// limit (see UpdateLimits) has passed; the answer then goes to the caller.

#include "app/update/UpdateInfo.h"
#include "app/update/UpdateServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::update
{
class RemoteUpdateWindow;
class LocalUpdateWindow;
class UpdatablePage;
class Transfer;
struct TransferResult;

class UpdateChecker
{
public:
    // What a check hands back: what the server has newer.
    using CheckDone = std::function<void(Offer)>;

    // The site root is the maker's unless a test points the checker elsewhere.
    UpdateChecker(juce::String applicationVersion, juce::String firmwareVersion, juce::String siteRoot = baseUrl);
    // Drops a running check: its caller hears nothing.
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Starts a check and returns at once: the application query, then the
    // kind's firmware query. Once the answers are in, or a query failed,
    // `done` runs on the message thread, from the message loop, with what the
    // server has newer: nothing when a query failed (lastCheckFailed then
    // tells the two apart). False, and nothing started, while a check runs.
    bool checkForUpdates(DeviceModel deviceKind, CheckDone done);
    bool isChecking() const noexcept { return checking; }
    // Drops a running check; its `done` is not called.
    void cancelCheck();
    // True when the last check got no usable answer: no connection, an error
    // status, a damaged or malformed answer, or a version that is no version.
    bool lastCheckFailed() const noexcept { return checkFailed; }

    // Opens the remote update window for the answers of the last check (with
    // nothing newer after a failed check, the window says the check failed).
    void showUpdateWindow(VRN::VarnelDevice* device, Offer mask, UpdatablePage* page, DeviceModel deviceKind);
    // Opens the window that flashes the given DFU file into the device.
    void showLocalUpdateWindow(VRN::VarnelDevice* device, const juce::String& firmwarePath);

    // Fills the answer from the server's reply to a query; false when it is no
    // complete 2xx reply within the limits or not an object with the members
    // "ID", "MD5" and "version".
    static bool readReply(const TransferResult& reply, UpdateInfo& answer);
    // Reads one answer's bytes into the record; false when they are no answer
    // (not text, nested too deep, not an object with the three members).
    static bool readAnswer(const juce::MemoryBlock& bytes, UpdateInfo& answer);
    void buildUserAgent();
    static bool isNewerVersion(const juce::String& localVersion, const juce::String& remoteVersion);

    const UpdateInfo& getApplicationAnswer() const noexcept { return applicationAnswer; }
    const UpdateInfo& getFirmwareAnswer() const noexcept { return firmwareAnswer; }
    const juce::String& getUserAgentLine() const noexcept { return userAgent; }
    RemoteUpdateWindow* getRemoteUpdateWindow() const;
    LocalUpdateWindow* getLocalUpdateWindow() const;

private:
    class Poll;

    void startQuery(const juce::String& deviceId);
    // One poll of the running query; moves on when it has ended.
    void pollQuery();
    // Hands the offer to the caller from the message loop: the caller may
    // delete this checker when it hears it.
    void finishCheck(Offer offer);

    juce::String applicationVersion;
    juce::String firmwareVersion;
    // The windows delete themselves; these pointers then read null.
    juce::Component::SafePointer<juce::Component> remoteWindow;
    juce::Component::SafePointer<juce::Component> localWindow;
    UpdateInfo applicationAnswer;
    UpdateInfo firmwareAnswer;
    juce::String userAgent;
    juce::String siteRoot;
    bool checkFailed = false;

    // The running check.
    bool checking = false;
    int checkNumber = 0; // tells a finished check's hand-over from a later check's
    DeviceModel checkKind = DeviceModel::marsk;
    bool askingFirmware = false;
    CheckDone checkDone;
    std::unique_ptr<Transfer> query;
    std::unique_ptr<Poll> poll;

    JUCE_DECLARE_WEAK_REFERENCEABLE(UpdateChecker)
};
} // namespace varnel::update
