/*
 * Opens the firmware file chooser and applies the rule for starting a local flash from the chosen
 * file. The page's atomic update flag keeps a second start out.
 */
#include "app/update/FirmwareFileChooser.h"

#include "app/UserFolders.h"
#include "app/update/UpdatablePage.h"

namespace varnel::update
{
std::unique_ptr<juce::FileChooser> makeFirmwareFileChooser(const juce::String& title, const juce::File& initial,
                                                           const juce::String& patterns)
{
    // The final true asks for the operating system's native dialog.
    return std::make_unique<juce::FileChooser>(title, initial, patterns.isEmpty() ? juce::String("*") : patterns, true);
}

std::unique_ptr<juce::FileChooser> launchFirmwareFileChooser(std::function<void(const juce::FileChooser&)> chosen)
{
    // A chooser's title is used as it stands, never translated.
    auto chooser = makeFirmwareFileChooser("Select firmware file...", userDocumentsFolder(), "*.dfu");
    // launchAsync returns at once, so the caller must keep the returned chooser alive until the
    // callback has run.
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         std::move(chosen));
    return chooser;
}

bool startLocalUpdate(const juce::File& chosen, bool pageHasDevice, UpdatablePage& page,
                      const std::function<void(const juce::String& path)>& open)
{
    // getSize gives 0 both for a missing file and for an empty one, so both are refused.
    if (chosen.getSize() <= 0 || !pageHasDevice)
        return false;
    // exchange sets the flag and returns its old value. A true old value means an update is
    // already under way; that update keeps the flag, and nothing is suspended.
    if (page.getUpdateFlag().exchange(true))
        return false;
    page.suspendForFirmwareUpdate();
    open(chosen.getFullPathName());
    return true;
}
} // namespace varnel::update
