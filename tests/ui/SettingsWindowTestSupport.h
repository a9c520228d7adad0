#pragma once
// What the tests of both settings windows share: the window opened as the header's settings
// button opens it, combo-box choices made as the user makes them, and the windows a test leaves
// open deleted after it, and the wait for the concertina's animation.

#include "app/toolkit/ConcertinaHeader.h"
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <vector>

namespace varnel::testing
{
// Whether the concertina stands still with the section of the given index open: each section
// above it and itself where they stand with every section above closed, each one below pushed
// down to the bottom, and every closed section as high as its header.
inline bool concertinaRestsWithOpen(juce::ConcertinaPanel& sections, int open)
{
    std::vector<int> headerHeights;
    std::vector<juce::Rectangle<int>> holderBounds;
    for (int i = 0; i < sections.getNumPanels(); ++i)
    {
        auto* holder = sections.getPanel(i)->getParentComponent();
        component::ConcertinaHeader* header = nullptr;
        for (auto* child : holder->getChildren())
            if (auto* found = dynamic_cast<component::ConcertinaHeader*>(child))
                header = found;
        if (header == nullptr)
            return false;
        headerHeights.push_back(header->getHeight());
        holderBounds.push_back(holder->getBounds());
    }
    int closedHeights = 0;
    for (std::size_t i = 0; i < headerHeights.size(); ++i)
        if (static_cast<int>(i) != open)
            closedHeights += headerHeights[i];
    int y = 0;
    for (std::size_t i = 0; i < holderBounds.size(); ++i)
    {
        const int height = static_cast<int>(i) == open ? sections.getHeight() - closedHeights : headerHeights[i];
        if (holderBounds[i].getY() != y || holderBounds[i].getHeight() != height)
            return false;
        y += height;
    }
    return true;
}

// Runs the message loop until the concertina's animation has opened the section and ended.
template <typename Section>
bool waitForOpenSection(juce::ConcertinaPanel& sections, Section open)
{
    return pumpUntil([&] { return concertinaRestsWithOpen(sections, static_cast<int>(open)); });
}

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
        deliverQueuedMessages();
    }

    // Windows the test opened and left open (update windows), deleted after it.
    std::vector<juce::Component::SafePointer<juce::Component>> leftOpen;
};
} // namespace varnel::testing
