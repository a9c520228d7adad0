#pragma once
// The modal "Software update" window of the update server's answers: the
// offer (and everything after it) when something is newer, else the page that
// says nothing is newer. It deletes itself when it is dismissed.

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

class RemoteUpdateWindow final : public juce::DocumentWindow
{
public:
    RemoteUpdateWindow(VRN::VarnelDevice* device, UpdateInfo firmwareAnswer, UpdateInfo applicationAnswer, Offer mask,
                       juce::String userAgent, UpdatablePage* page, DeviceModel deviceKind,
                       juce::String siteRoot = baseUrl);

    UpdatablePage* getPage() const { return page; }

private:
    UpdatablePage* page;
};
} // namespace varnel::update
