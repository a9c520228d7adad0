#include "ui/page/PageUpdates.h"

#include "app/ApplicationSettings.h"
#include "app/shell/MainComponent.h"
#include "app/SettingsKeys.h"
#include "app/update/FirmwareFileChooser.h"
#include "app/update/UpdatablePage.h"

namespace varnel::component
{
PageUpdates::PageUpdates(update::UpdatablePage& pageToUpdate, VRN::VarnelDevice* deviceToUpdate,
                         update::DeviceModel deviceModel, juce::String site)
    : page(pageToUpdate), device(deviceToUpdate), model(deviceModel), updateSite(std::move(site))
{
}

PageUpdates::~PageUpdates() = default;

void PageUpdates::makeChecker(const juce::String& firmwareVersion)
{
    updateChecker = std::make_unique<update::UpdateChecker>(runningVersion, firmwareVersion, updateSite);
}

void PageUpdates::armAutomaticCheck(const juce::String& settingsSection)
{
    if (getBoolSetting(settingsSection, keys::automaticUpdates, defaults::automaticUpdates))
        checkCountdown = automaticCheckTicks;
}

void PageUpdates::tick(const juce::String& settingsSection)
{
    if (checkCountdown <= 0 || --checkCountdown != 0)
        return;
    if (!getBoolSetting(settingsSection, keys::automaticUpdates, defaults::automaticUpdates))
        return;
    if (busy.exchange(true))
        return;
    offerWhatIsNewer();
}

void PageUpdates::updateFirmware()
{
    if (busy.exchange(true))
        return;
    // Any firmware on the server counts as newer.
    makeChecker("0.0.0");
    offerWhatIsNewer();
}

void PageUpdates::offerWhatIsNewer()
{
    // The checker is this object's: when the page goes during the check, so does the check.
    const bool started = updateChecker->checkForUpdates(model, [this](update::Offer offer) {
        if (offer != update::Offer::nothing && device != nullptr)
            updateChecker->showUpdateWindow(device, offer, &page, model); // clears the flag when it closes
        else
            busy.exchange(false);
    });
    if (!started)
        busy.exchange(false);
}

void PageUpdates::chooseFirmwareFile(std::function<void(const juce::FileChooser&)> chosen)
{
    // A check that runs keeps its checker (and the flag it holds); any checker opens the local window.
    if (updateChecker == nullptr || !updateChecker->isChecking())
        makeChecker("0.0.0");
    firmwareChooser.reset();
    firmwareChooser = update::launchFirmwareFileChooser(std::move(chosen));
}

void PageUpdates::flashChosenFile(const juce::FileChooser& chooser)
{
    update::startLocalUpdate(chooser.getResult(), device != nullptr, page,
                             [this](const juce::String& path) { updateChecker->showLocalUpdateWindow(device, path); });
    // The chooser is released after its callback has returned.
    juce::MessageManager::callAsync([safe = juce::WeakReference<PageUpdates>(this)] {
        if (auto* updates = safe.get())
            updates->firmwareChooser.reset();
    });
}

void stopHotPlugWatcher(juce::Component& page)
{
    if (auto* main = page.findParentComponentOfClass<MainComponent>())
        main->stopUsbDetection();
}
} // namespace varnel::component
