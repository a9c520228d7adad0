#include "app/toolkit/PopupWindow.h"

namespace varnel::component
{
PopupWindow::PopupWindow(const juce::String& title, std::unique_ptr<juce::Component> content, bool withCloseButton,
                         juce::Component* centreOn)
    : juce::DocumentWindow(
        title, juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
        withCloseButton ? juce::DocumentWindow::closeButton : 0, false)
{
    setUsingNativeTitleBar(true);
    setContentOwned(content.release(), true);
    setResizable(false, false);
    centreAroundComponent(centreOn, getWidth(), getHeight());
    // The native window is made only now, at its size and place: a window
    // manager that saw it at a passing size could keep that one (and the
    // framework then fixes a window that cannot be resized at it).
    addToDesktop();
    setVisible(true);
}

void PopupWindow::closeButtonPressed()
{
    delete this;
}
} // namespace varnel::component
