/*
 * Gives the settings window its translated title and passes the content to PopupWindow.
 */
#include "ui/marsk/SettingsWindow.h"

namespace varnel::component::marsk
{
SettingsWindow::SettingsWindow(std::unique_ptr<juce::Component> content)
    : PopupWindow(juce::translate("Settings"), std::move(content), true)
{
}

} // namespace varnel::component::marsk
