#pragma once
// Asks the maker's update server whether a newer application or device
// firmware exists, and opens the update windows. Message thread only: every
// query blocks until the server answers or its time limits (see UpdateLimits)
// have passed; the transfer itself runs on a thread of its own.

#include "app/update/UpdateInfo.h"
#include "app/update/UpdateServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::update
{
class RemoteUpdateWindow;
class LocalUpdateWindow;
class UpdatablePage;

class UpdateChecker
{
public:
    // The site root is the maker's unless a test points the checker elsewhere.
    UpdateChecker(juce::String applicationVersion, juce::String firmwareVersion, juce::String siteRoot = baseUrl);

    // Queries the application, then the kind's firmware. The offer holds what
    // the server has newer; nothing when a query failed (lastCheckFailed then
    // tells the two apart).
    Offer checkForUpdates(DeviceModel deviceKind);
    // True when the last check got no usable answer: no connection, an error
    // status, a damaged or malformed answer, or a version that is no version.
    bool lastCheckFailed() const noexcept { return checkFailed; }

    // Opens the remote update window for the answers of the last check (with
    // nothing newer after a failed check, the window says the check failed).
    void showUpdateWindow(VRN::VarnelDevice* device, Offer mask, UpdatablePage* page, DeviceModel deviceKind);
    // Opens the window that flashes the given DFU file into the device.
    void showLocalUpdateWindow(VRN::VarnelDevice* device, const juce::String& firmwarePath);

    // Fills the answer from the server's reply to the URL; false when there is
    // no complete 2xx reply within the limits or it is not an object with the
    // members "ID", "MD5" and "version".
    bool queryServer(const juce::URL& url, UpdateInfo& answer);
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
};
} // namespace varnel::update
