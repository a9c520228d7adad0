/*
 * Builds the auto-setup popup and holds the one shared content-maker slot, created empty on first
 * use.
 */
#include "ui/marsk/AutoSetupWindow.h"

namespace varnel::component::marsk
{
AutoSetupWindow::AutoSetupWindow(const juce::String& title, std::unique_ptr<juce::Component> content)
    : PopupWindow(title, std::move(content), true)
{
}

AutoSetupContentMaker& autoSetupContentMaker()
{
    static AutoSetupContentMaker maker;
    return maker;
}
} // namespace varnel::component::marsk
