#pragma once
// Asks the maker's update server whether a newer application or device
// firmware exists, and opens the update windows. Message thread only: every
// query blocks until the server answers or the connection times out.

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
    // the server has newer; nothing when a query failed.
    Offer checkForUpdates(DeviceModel deviceKind);

    // Opens the remote update window for the answers of the last check.
    void showUpdateWindow(VRN::VarnelDevice* device, Offer mask, UpdatablePage* page, DeviceModel deviceKind);
    // Opens the window that flashes the given DFU file into the device.
    void showLocalUpdateWindow(VRN::VarnelDevice* device, const juce::String& firmwarePath);

    // Fills the answer from the server's reply to the URL; false when there is
    // no reply or it is not an object with the members "ID", "MD5" and "version".
    bool queryServer(const juce::URL& url, UpdateInfo& answer);
    void buildUserAgent();
    static bool isNewerVersion(const juce::String& localVersion, const juce::String& remoteVersion);

    const UpdateInfo& getApplicationAnswer() const noexcept { return applicationAnswer; }
    const UpdateInfo& getFirmwareAnswer() const noexcept { return firmwareAnswer; }
    const juce::String& getUserAgentLine() const noexcept { return userAgent; }
    RemoteUpdateWindow* getRemoteUpdateWindow() const;
    LocalUpdateWindow* getLocalUpdateWindow() const;

    static constexpr int connectionTimeoutMs = 5000;
    static constexpr int maximumRedirects = 5;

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
};
} // namespace varnel::update
