#include "app/toolkit/PopupWindow.h"

#include <cstdlib>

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
    placing = getPosition();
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

void PopupWindow::moved()
{
    juce::DocumentWindow::moved();
    auto* peer = getPeer();
    if (!placing || peer == nullptr)
        return;
    // Framed at its place, the client area is anywhere inside a frame put where the window was.
    const auto frame = peer->getFrameSizeIfPresent();
    const bool framed = static_cast<bool>(frame);
    const auto border = framed ? *frame : juce::BorderSize<int>();
    const auto offset = getPosition() - *placing;
    const bool atPlace =
        std::abs(offset.x) <= border.getLeftAndRight() && std::abs(offset.y) <= border.getTopAndBottom();
    if (framed && (atPlace || refusedOnceFramed))
    {
        // Placed, or by a manager that keeps a place of its own: positions are its and the user's now.
        placing.reset();
        return;
    }
    if (atPlace)
        return;
    // A position read while the manager was still framing the window: put it back where it was
    // put, before the framework sends the passing one to the system as the window's.
    refusedOnceFramed = framed;
    setTopLeftPosition(*placing);
}
} // namespace varnel::component
