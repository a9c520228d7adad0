/*
 * Gives an update window its fixed frame, then centres it and puts it on screen.
 */
#include "app/update/UpdateWindowPlacement.h"

#include "app/update/UpdateLayout.h"

namespace varnel::update
{
void placeUpdateWindow(juce::DocumentWindow& window)
{
    window.setUsingNativeTitleBar(true);
    window.setResizable(false, false);
    auto* active = juce::TopLevelWindow::getActiveTopLevelWindow();
    // The window itself is never the anchor; with a null component it is centred on the screen.
    window.centreAroundComponent(active != &window ? active : nullptr, component::updateLayout::pageWidth,
                                 component::updateLayout::pageHeight);
    window.addToDesktop();
    window.setVisible(true);
}
} // namespace varnel::update
