/*
 * Tests for component::ConcertinaHeader: how its inner bar, arrow cell and label are laid out from
 * four insets and an indent. The tests then place three headers in a juce::ConcertinaPanel and
 * check that each header's open state follows which section the panel expanded. They also check
 * that a snapshot shows the arrow's direction and the bar colour. Finally, they check that a
 * mouse-up sends a change message only on a clickable header and only without a drag.
 */
#include "KitTestSupport.h"
#include "app/toolkit/ConcertinaHeader.h"
#include "app/toolkit/Fonts.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace palette = varnel::palette;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;
using varnel::testing::deliverQueuedMessages;

// Arguments after the name are the left, top, right and bottom insets and the label indent. The
// font is bold 14 and the two colours are white and orange.
std::unique_ptr<component::ConcertinaHeader> makeHeader(const juce::String& name, int l, int t, int r, int b,
                                                        int indent)
{
    return std::make_unique<component::ConcertinaHeader>(name, juce::Font(component::uiTypefaceName(), "Bold", 14.0f),
                                                         juce::Colours::white, juce::Colours::orange, l, t, r, b,
                                                         indent);
}

TEST(ConcertinaHeader, InnerBarArrowCellAndLabelFollowTheInsets)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        juce::Rectangle<int> bounds;
        int l, t, r, b;
        juce::Rectangle<int> inner;
        juce::Rectangle<float> arrow;
    };
    // The expected rectangles fit width = W - 2l - r and height = H - 2t - b, clamped at zero. For
    // example, 200 - 8 - 0 = 192 and 30 - 4 - 0 = 26. The arrow is a right-aligned cell as high as
    // the bar and no wider than it: 4 + 192 - 26 = 170.
    const std::vector<Case> cases{
        {{0, 0, 200, 30}, 4, 2, 0, 0, {4, 2, 192, 26}, {170.0f, 2.0f, 26.0f, 26.0f}},
        {{0, 0, 400, 45}, 12, 0, 5, 20, {12, 0, 371, 25}, {358.0f, 0.0f, 25.0f, 25.0f}},
        {{0, 0, 10, 45}, 12, 0, 5, 20, {10, 0, 0, 25}, {10.0f, 0.0f, 0.0f, 25.0f}}, // never negative
        {{0, 0, 300, 0}, 12, 0, 5, 20, {12, 0, 271, 0}, {283.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        auto header = makeHeader("General", c.l, c.t, c.r, c.b, 8);
        header->setBounds(c.bounds);
        EXPECT_EQ(header->innerBounds(), c.inner) << c.bounds.toString();
        EXPECT_EQ(header->getArrowArea(), c.arrow) << c.bounds.toString();
    }

    auto header = makeHeader("General", 12, 0, 5, 20, 8);
    header->setBounds(0, 0, 400, 45);
    const auto& label = header->getLabel();
    const int textWidth = static_cast<int>(std::ceil(label.getFont().getStringWidthFloat("General")));
    EXPECT_EQ(label.getText(), "General");
    EXPECT_EQ(label.getBorderSize(), juce::BorderSize<int>(0));
    // x = 12 inset + 8 indent = 20. y = 25/2 - 14/2 = 12 - 7 = 5 with integer division, which
    // centres the 14-high label in the 25-high bar. The width is the rounded-up text width.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(20, 25 / 2 - 14 / 2, textWidth, 14));
    EXPECT_FALSE(header->isOpaque());
}

// Three sections as the settings windows build them: two named ones 45 high
// and an unnamed last one that takes the free space.
class ConcertinaSections : public ::testing::Test
{
protected:
    // The panel is 400 by 500. The panel does not own the contents or the headers, which the
    // fixture keeps. The unnamed last section gets a zero-inset header of height 0.
    ConcertinaSections()
    {
        panel.setBounds(0, 0, 400, 500);
        const juce::String names[] = {"General", "Channel mapping info", ""};
        for (int i = 0; i < 3; ++i)
        {
            contents[static_cast<size_t>(i)].setName("section " + juce::String(i));
            panel.addPanel(-1, &contents[static_cast<size_t>(i)], false);
            headers[static_cast<size_t>(i)] =
                names[i].isEmpty() ? makeHeader({}, 0, 0, 0, 0, 0) : makeHeader(names[i], 12, 0, 5, 20, 8);
            auto& header = *headers[static_cast<size_t>(i)];
            header.clickable = true;
            // Where each header sits when every section above it is closed: 0, 45 and 90.
            header.collapsedPosition = i * 45;
            if (i > 0)
                headers[static_cast<size_t>(i - 1)]->nextHeader = &header;
            panel.setCustomPanelHeader(&contents[static_cast<size_t>(i)], &header, false);
            panel.setPanelHeaderSize(&contents[static_cast<size_t>(i)], names[i].isEmpty() ? 0 : 45);
        }
        // Opening the last section fully gives the starting state the first test expects.
        panel.expandPanelFully(&contents[2], false);
    }

    // Reads isExpanded from each header in panel order.
    std::vector<bool> expanded() const
    {
        std::vector<bool> result;
        for (const auto& header : headers)
            result.push_back(header->isExpanded());
        return result;
    }

    DefaultLookAndFeel lookAndFeel;
    std::array<juce::Component, 3> contents;
    std::array<std::unique_ptr<component::ConcertinaHeader>, 3> headers;
    // Declared last, so it is destroyed first, while the contents and headers it points to still
    // exist.
    juce::ConcertinaPanel panel;
};

TEST_F(ConcertinaSections, TheOpenSectionIsJudgedFromTheHolderPositions)
{
    // Each expandPanelFully call must leave exactly that section's header open and the other two
    // closed.
    EXPECT_EQ(expanded(), (std::vector<bool>{false, false, true}));

    panel.expandPanelFully(&contents[0], false);
    EXPECT_EQ(expanded(), (std::vector<bool>{true, false, false}));

    panel.expandPanelFully(&contents[1], false);
    EXPECT_EQ(expanded(), (std::vector<bool>{false, true, false}));

    panel.expandPanelFully(&contents[2], false);
    EXPECT_EQ(expanded(), (std::vector<bool>{false, false, true}));
}

TEST_F(ConcertinaSections, ArrowPointsDownWhenOpenAndLeftWhenClosed)
{
    panel.expandPanelFully(&contents[0], false);
    auto& open = *headers[0];
    auto& closed = *headers[1];

    const auto image = test::snapshot(panel, juce::Colours::black);
    test::keepSnapshot(image, "concertina-first-open");

    // Down: the triangle's widest row is at its top; left: at its right.
    const auto openArrow = open.getArrow().getBounds();
    const auto closedArrow = closed.getArrow().getBounds();
    EXPECT_NEAR(openArrow.getWidth(), 8.0f, 0.01f);
    EXPECT_NEAR(openArrow.getHeight(), 5.0f, 0.01f);
    EXPECT_NEAR(closedArrow.getWidth(), 5.0f, 0.01f);
    EXPECT_NEAR(closedArrow.getHeight(), 8.0f, 0.01f);
    // Just below the open arrow's top edge is inside it, and just below its bottom is outside, so
    // it points down. The closed arrow holds the middle of its right edge but not its top-left
    // corner, so it points left.
    EXPECT_TRUE(open.getArrow().contains(openArrow.getCentreX(), openArrow.getY() + 0.5f));
    EXPECT_FALSE(open.getArrow().contains(openArrow.getCentreX(), openArrow.getBottom() + 0.5f));
    EXPECT_TRUE(closed.getArrow().contains(closedArrow.getRight() - 0.5f, closedArrow.getCentreY()));
    EXPECT_FALSE(closed.getArrow().contains(closedArrow.getX() + 0.3f, closedArrow.getY() + 1.0f));
    EXPECT_TRUE(open.getArrowArea().contains(openArrow.getCentre()));

    // The bar is drawn in the palette's header colour inside the insets.
    const auto bar = lookAndFeel.lookAndFeel.findColour(palette::concertinaBackground);
    // The header sits inside a holder that the panel positions, so the header's top in the
    // snapshot is the holder's y.
    const auto headerTop = open.getParentComponent()->getY();
    // 12 pixels down lies inside the 25-high bar. At 30 pixels down the point is inside the
    // 20-pixel bottom inset, and at x 5 it is inside the 12-pixel left inset.
    EXPECT_EQ(image.getPixelAt(200, headerTop + 12), bar);
    EXPECT_NE(image.getPixelAt(200, headerTop + 30), bar); // the bottom inset stays clear
    EXPECT_NE(image.getPixelAt(5, headerTop + 12), bar);   // so does the left one
}

// Builds a mouse event at (20, 10) on the component, flagged as dragged or not.
juce::MouseEvent clickOn(juce::Component& component, bool dragged)
{
    return test::mouseEventAt(component, {20.0f, 10.0f}, {}, dragged);
}

struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};

TEST(ConcertinaHeader, AClickWithoutDragOnAClickableHeaderTellsTheOwner)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        bool clickable;
        bool dragged;
        int messages;
    };
    // Of the three combinations, only clickable and not dragged should produce a message.
    for (const auto& c : std::vector<Case>{{true, false, 1}, {true, true, 0}, {false, false, 0}})
    {
        auto header = makeHeader("General", 12, 0, 5, 20, 8);
        header->setBounds(0, 0, 300, 45);
        header->clickable = c.clickable;
        CountingListener listener;
        header->addChangeListener(&listener);
        header->mouseUp(clickOn(*header, c.dragged));
        // The queue is drained first so that a change message sent asynchronously is counted too.
        deliverQueuedMessages();
        EXPECT_EQ(listener.messages, c.messages) << "clickable " << c.clickable << " dragged " << c.dragged;
        header->removeChangeListener(&listener);
    }
}
} // namespace
