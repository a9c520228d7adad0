/*
 * Builds the modal update window around the page the offer mask chooses, and can close every open
 * update window at once.
 */
#include "app/update/RemoteUpdateWindow.h"

#include "app/update/LocalUpdateWindow.h"

#include "app/update/UpdateComponentNoUpdates.h"
#include "app/update/UpdateComponentUpdateAvailable.h"
#include "app/update/UpdateLayout.h"
#include "app/update/UpdateWindowPlacement.h"

namespace varnel::update
{
RemoteUpdateWindow::RemoteUpdateWindow(VRN::VarnelDevice* device, UpdateInfo firmwareAnswer,
                                       UpdateInfo applicationAnswer, Offer mask, juce::String userAgent,
                                       UpdatablePage* page, DeviceModel deviceKind, juce::String siteRoot,
                                       bool checkFailed)
    : juce::DocumentWindow(
        TRANS("Software update"),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId), 0, false)
{
    juce::Component* content = nullptr;
    // Any offer other than nothing shows the offer page with both answers. nothing shows the
    // no-updates page, which alone receives checkFailed.
    if (mask != Offer::nothing)
        content = new component::UpdateComponentUpdateAvailable(
            mask, std::move(firmwareAnswer), std::move(applicationAnswer), device, std::move(userAgent), page,
            deviceKind, std::move(siteRoot));
    else
        content = new component::UpdateComponentNoUpdates(page, deviceKind, checkFailed);
    content->setSize(component::updateLayout::pageWidth, component::updateLayout::pageHeight);
    // The window owns and deletes the page. false keeps the window from following later size
    // changes of the page.
    setContentOwned(content, false);
    placeUpdateWindow(*this);
    enterModalState(true, nullptr, true);
}

void closeUpdateWindows()
{
    // Windows are gathered first and deleted afterwards, because deleting one removes it from the
    // desktop's list and would shift the indices this loop walks.
    juce::Array<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i);
            dynamic_cast<RemoteUpdateWindow*>(window) != nullptr || dynamic_cast<LocalUpdateWindow*>(window) != nullptr)
            windows.add(window);
    // Deleting a LocalUpdateWindow waits in its destructor until its flashing thread has ended.
    for (auto* window : windows)
        delete window;
}
} // namespace varnel::update
