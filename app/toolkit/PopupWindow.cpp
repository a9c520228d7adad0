#include "app/toolkit/PopupWindow.h"

namespace varnel::component
{
PopupWindow::PopupWindow(const juce::String& title, std::unique_ptr<juce::Component> content, bool withCloseButton)
    : juce::DocumentWindow(
        title, juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
        withCloseButton ? juce::DocumentWindow::closeButton : 0, true)
{
    setUsingNativeTitleBar(true);
    setContentOwned(content.release(), true);
    setResizable(false, false);
    centreAroundComponent(nullptr, getWidth(), getHeight());
    setVisible(true);
}

void PopupWindow::closeButtonPressed()
{
    delete this;
}
} // namespace varnel::component
