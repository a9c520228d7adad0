#include "app/update/UpdateWindowPlacement.h"

namespace varnel::update
{
void placeUpdateWindow(juce::DocumentWindow& window)
{
    window.setUsingNativeTitleBar(true);
    window.setResizable(false, false);
    auto* active = juce::TopLevelWindow::getActiveTopLevelWindow();
    window.centreAroundComponent(active != &window ? active : nullptr, 420, 190);
    window.setVisible(true);
}
} // namespace varnel::update
