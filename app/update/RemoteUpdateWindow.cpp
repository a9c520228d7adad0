#include "app/update/RemoteUpdateWindow.h"

#include "app/update/UpdateComponentNoUpdates.h"
#include "app/update/UpdateComponentUpdateAvailable.h"
#include "app/update/UpdateWindowPlacement.h"

namespace varnel::update
{
RemoteUpdateWindow::RemoteUpdateWindow(VRN::VarnelDevice* device, UpdateInfo firmwareAnswer,
                                       UpdateInfo applicationAnswer, Offer mask, juce::String userAgent,
                                       UpdatablePage* pageToUse, DeviceModel deviceKind, juce::String siteRoot)
    : juce::DocumentWindow(
        TRANS("Software update"),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId), 0, true),
      page(pageToUse)
{
    juce::Component* content = nullptr;
    if (mask != Offer::nothing)
        content = new component::UpdateComponentUpdateAvailable(
            mask, std::move(firmwareAnswer), std::move(applicationAnswer), device, std::move(userAgent), page,
            deviceKind, std::move(siteRoot));
    else
        content = new component::UpdateComponentNoUpdates(page, deviceKind);
    content->setSize(420, 190);
    setContentOwned(content, false);
    placeUpdateWindow(*this);
    enterModalState(true, nullptr, true);
}
} // namespace varnel::update
