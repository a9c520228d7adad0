#pragma once
// What the tests of both settings windows share: the window opened as the header's settings
// button opens it, combo-box choices made as the user makes them, and the windows a test leaves
// open deleted after it.

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <vector>

namespace varnel::testing
{
// Over a page fixture (the page in `page`) whose header opens a settings window of that content.
template <typename PageTest, typename Content>
class SettingsWindowTest : public PageTest
{
protected:
    ~SettingsWindowTest() override
    {
        for (auto& window : leftOpen)
            delete window.getComponent();
    }

    // Opens the settings window as the header's button does.
    Content& openSettings()
    {
        this->page->getHeader().onSettingsClicked();
        auto* window = this->page->getHeader().getSettingsWindow();
        if (window == nullptr)
            throw std::runtime_error("no settings window");
        return *dynamic_cast<Content*>(window->getContentComponent());
    }

    // Chooses the entry with the option id in a combo box, as the user does.
    static void choose(juce::ComboBox& box, int optionId)
    {
        box.setSelectedId(optionId + 1, juce::sendNotificationSync);
        pumpFor(20);
    }

    // Windows the test opened and left open (update windows), deleted after it.
    std::vector<juce::Component::SafePointer<juce::Component>> leftOpen;
};
} // namespace varnel::testing
