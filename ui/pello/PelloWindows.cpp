#include "ui/pello/PelloWindows.h"

#include "model/Binding.h"
#include "ui/pello/PelloComponent.h"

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
    if (auto* owner = dynamic_cast<PelloComponent*>(pageComponent.getComponent()))
        owner->getInputsCaption().onAutosetupFinished();
}

SettingsWindow::SettingsWindow(std::unique_ptr<juce::Component> content)
    : PopupWindow(juce::translate("Settings"), std::move(content), true)
{
}

WindowContents& windowContents()
{
    static WindowContents contents;
    return contents;
}
} // namespace varnel::component::pello
