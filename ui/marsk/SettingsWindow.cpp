#include "ui/marsk/SettingsWindow.h"

#include "ui/marsk/SettingsComponent.h"

namespace varnel::component::marsk
{
SettingsWindow::SettingsWindow(std::unique_ptr<juce::Component> content)
    : PopupWindow(juce::translate("Settings"), std::move(content), true)
{
}

SettingsContentMaker& settingsContentMaker()
{
    static SettingsContentMaker maker = makeSettingsContent;
    return maker;
}
} // namespace varnel::component::marsk
