/*
 * Builds the page's four pop-up window kinds, each handing PopupWindow a translated title, its
 * content and a flag, and supplies the default content makers. Only the auto-setup window holds
 * state: the device root, and a SafePointer to the page that its destructor reads back to notify
 * the inputs caption.
 */
#include "ui/pello/PelloWindows.h"

#include "ui/pello/PelloComponent.h"
#include "ui/wizards/PelloAutoSetupFrame.h"
#include "ui/wizards/PelloMeasurementWindows.h"

namespace varnel::component::pello
{
DenoiseWindow::DenoiseWindow(std::unique_ptr<juce::Component> content)
    : PopupWindow(juce::translate("Denoise"), std::move(content), false)
{
}

AutoGainWindow::AutoGainWindow(std::unique_ptr<juce::Component> content)
    : PopupWindow(juce::translate("Autogain"), std::move(content), false)
{
}

AutoSetupWindow::AutoSetupWindow(std::unique_ptr<juce::Component> content, DeviceRoot* page)
    : PopupWindow(juce::translate("Autosetup wizard"), std::move(content), true), deviceRoot(page),
      pageComponent(asPelloComponent(page))
{
}

AutoSetupWindow::~AutoSetupWindow()
{
    // The SafePointer reads null once the page component is deleted, and the dynamic_cast gives
    // null for any other kind of component, so in either case the page is left untouched.
    if (auto* owner = dynamic_cast<PelloComponent*>(pageComponent.getComponent()))
        owner->getInputsCaption().onAutosetupFinished();
}

SettingsWindow::SettingsWindow(std::unique_ptr<juce::Component> content)
    : PopupWindow(juce::translate("Settings"), std::move(content), true)
{
}

WindowContents realWindowContents()
{
    WindowContents contents;
    // Each maker moves the strip's finished callback into the new component; the wizard maker
    // passes the page's address instead of a callback.
    contents.denoise = [](ref::Identity& strip,
                          std::function<void(bool)> finished) -> std::unique_ptr<juce::Component> {
        return std::make_unique<DenoiseMainComponent>(strip, std::move(finished));
    };
    contents.autoGain = [](ref::Identity& strip, std::function<void()> finished) -> std::unique_ptr<juce::Component> {
        return std::make_unique<AutoGainMainComponent>(strip, std::move(finished));
    };
    contents.autoSetup = [](ref::Identity& caption, PelloComponent& page) -> std::unique_ptr<juce::Component> {
        return std::make_unique<AutoSetupBaseComponent>(caption, &page);
    };
    return contents;
}
} // namespace varnel::component::pello
