#pragma once
// The modal "Software update" window of the update server's answers: the
// offer (and everything after it) when something is newer, else the page that
// says nothing is newer (or that the check failed). It deletes itself when it
// is dismissed, after the handler that dismissed it has returned.

#include "app/update/UpdateInfo.h"
#include "app/update/UpdateServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::update
{
class UpdatablePage;

// Deletes every open update window (waiting for a flashing thread to end):
// called before the devices they drive go.
void closeUpdateWindows();

class RemoteUpdateWindow final : public juce::DocumentWindow
{
public:
    RemoteUpdateWindow(VRN::VarnelDevice* device, UpdateInfo firmwareAnswer, UpdateInfo applicationAnswer, Offer mask,
                       juce::String userAgent, UpdatablePage* page, DeviceModel deviceKind,
                       juce::String siteRoot = baseUrl, bool checkFailed = false);
};
} // namespace varnel::update
