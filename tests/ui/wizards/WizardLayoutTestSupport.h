#pragma once
// The main places of both auto-setup wizards, page by page, as the wizards' description gives
// them (not as the program's layout code computes them): the frame's Back button and message
// bar, the title and subtitle, the choice buttons' areas, the countdown ring, Start, Finish and
// the warning line. A transposed number shows as the page and widget it belongs to.
#include "app/toolkit/RoundCountdownTimerWidget.h"
#include "app/toolkit/TextButton.h"
#include "model/Binding.h"
#include "ui/wizards/WizardFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varnel::testing::wizardlayout
{
// Full size: the content area is (0, 100, 945, 395); buttons fill the bottom 30 pixels of it.
inline const juce::Rectangle<int> thirds[] = {{0, 465, 315, 30}, {315, 465, 315, 30}, {630, 465, 315, 30}};
inline const juce::Rectangle<int> halves[] = {{150, 465, 322, 30}, {472, 465, 322, 30}};
inline const juce::Rectangle<int> startOrFinish{392, 465, 160, 30};
inline const juce::Rectangle<int> ring{397, 235, 151, 151};
inline const juce::Rectangle<int> warningLine{0, 522, 945, 47};

struct PageRow
{
    int index;
    std::vector<juce::Rectangle<int>> buttonAreas; // left to right; each button centred in its area
    int minimumButtonWidth;
    bool countdown;
    bool warning;
    bool subtitle;
};

// Where a component lies on the page, wherever it hangs.
inline juce::Rectangle<int> onPage(juce::Component& page, juce::Component& c)
{
    return page.getLocalArea(&c, c.getLocalBounds());
}

inline void expectPage(component::WizardFrame& frame, juce::Component& page, const PageRow& row, const char* wizard)
{
    const auto where = std::string(wizard) + " page " + std::to_string(row.index);
    EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 945, 593)) << where << ": the page covers the frame";

    auto& panel = dynamic_cast<component::WizardPanel&>(page);
    EXPECT_EQ(panel.getTitleLabel().getBounds(), juce::Rectangle<int>(0, 0, 945, 100)) << where << ": title";
    if (row.subtitle)
    {
        EXPECT_EQ(panel.getSubtitleLabel().getBounds(), juce::Rectangle<int>(0, 135, 945, 25)) << where << ": subtitle";
    }

    // The frame's own: Back at (30, 37), 26 high, at least 80 wide (shown from page 1 on); the
    // message bar along the bottom.
    auto& back = frame.getBackButton();
    EXPECT_EQ(back.getPosition(), juce::Point<int>(30, 37)) << where << ": Back";
    EXPECT_EQ(back.getHeight(), 26) << where << ": Back";
    EXPECT_GE(back.getWidth(), 80) << where << ": Back";
    EXPECT_EQ(back.isVisible(), row.index != 0) << where << ": Back";
    EXPECT_EQ(frame.getInformationBar().getBounds(), juce::Rectangle<int>(10, 569, 935, 23))
        << where << ": message bar";

    std::vector<juce::Button*> buttons;
    component::CountdownRing* countdown = nullptr;
    juce::Component* warning = nullptr;
    ref::forEachComponent(&page, [&](juce::Component* c) {
        if (auto* button = dynamic_cast<component::VarnelTextButton*>(c); button != nullptr && button->isVisible())
            buttons.push_back(button);
        else if (auto* found = dynamic_cast<component::CountdownRing*>(c))
            countdown = found;
        else if (dynamic_cast<juce::Label*>(c) != nullptr && onPage(page, *c).getY() >= warningLine.getY())
            warning = c;
    });
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->getX() < b->getX(); });
    ASSERT_EQ(buttons.size(), row.buttonAreas.size()) << where << ": buttons";
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const auto bounds = onPage(page, *buttons[i]);
        const auto& area = row.buttonAreas[i];
        const auto name = where + ": \"" + buttons[i]->getButtonText().toStdString() + "\"";
        if (row.minimumButtonWidth == 0)
        {
            EXPECT_EQ(bounds, area) << name;
            continue;
        }
        EXPECT_EQ(bounds.getY(), area.getY()) << name;
        EXPECT_EQ(bounds.getHeight(), area.getHeight()) << name;
        EXPECT_GE(bounds.getWidth(), row.minimumButtonWidth) << name;
        EXPECT_NEAR(bounds.getCentreX(), area.getCentreX(), 1) << name << " centred in " << area.toString();
    }
    if (row.countdown)
    {
        ASSERT_NE(countdown, nullptr) << where << ": countdown ring";
        EXPECT_EQ(onPage(page, *countdown), ring) << where << ": countdown ring";
    }
    else
    {
        EXPECT_EQ(countdown, nullptr) << where << ": countdown ring";
    }
    if (row.warning)
    {
        ASSERT_NE(warning, nullptr) << where << ": warning line";
        EXPECT_EQ(onPage(page, *warning), warningLine) << where << ": warning line";
    }
}

inline std::vector<juce::Rectangle<int>> areas(std::initializer_list<juce::Rectangle<int>> list)
{
    return list;
}

} // namespace varnel::testing::wizardlayout
