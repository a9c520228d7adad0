// The collector of repaints that wait for a page's next frame: what it keeps while open, what it
// lets through, and what happens outside it.
#include "app/toolkit/FrameCollector.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace varnel::testing
{
namespace
{
using component::FrameCollector;
using component::repaintInFrame;

// Three non-empty repaints on two widgets leave two entries, since first's two areas are joined
// and the empty area adds nothing. Once the Open scope ends the collector takes nothing more, and
// flush empties it.
TEST(FrameCollector, KeepsTheAreasWhileOpenJoiningEachWidgetsAreas)
{
    juce::Component first;
    juce::Component second;
    first.setSize(100, 100);
    second.setSize(100, 100);
    FrameCollector frames;
    {
        const FrameCollector::Open open(frames);
        repaintInFrame(first, {0, 0, 10, 10});
        repaintInFrame(second, {5, 5, 10, 10});
        repaintInFrame(first, {20, 30, 10, 10});
        repaintInFrame(first, {}); // nothing to draw
    }
    EXPECT_EQ(frames.size(), 2u) << "one entry per widget";
    repaintInFrame(first, {50, 50, 10, 10});
    EXPECT_EQ(frames.size(), 2u) << "once closed, a repaint goes to the framework at once";
    frames.flush();
    EXPECT_TRUE(frames.isEmpty());
}

// Open scopes nest: the inner collector becomes current and receives the repaint, and closing each
// scope restores the one before it, down to none.
TEST(FrameCollector, AnInnerCollectorHandsBackToTheOuterOne)
{
    juce::Component widget;
    widget.setSize(10, 10);
    FrameCollector outer;
    FrameCollector inner;
    {
        const FrameCollector::Open openOuter(outer);
        {
            const FrameCollector::Open openInner(inner);
            EXPECT_EQ(FrameCollector::current(), &inner);
            repaintInFrame(widget, widget.getLocalBounds());
        }
        EXPECT_EQ(FrameCollector::current(), &outer);
    }
    EXPECT_EQ(FrameCollector::current(), nullptr);
    EXPECT_EQ(inner.size(), 1u);
    EXPECT_TRUE(outer.isEmpty());
}

// A flush after the widget is gone drops its entry without drawing.
TEST(FrameCollector, AWidgetDeletedBeforeTheFrameIsLeftOut)
{
    FrameCollector frames;
    auto widget = std::make_unique<juce::Component>();
    widget->setSize(10, 10);
    {
        const FrameCollector::Open open(frames);
        repaintInFrame(*widget, widget->getLocalBounds());
    }
    widget.reset();
    frames.flush(); // must not touch the deleted widget
    EXPECT_TRUE(frames.isEmpty());
}

// The optional reuses its storage, so the second widget gets the old one's address. The collector
// still keeps the two apart, and flush hands its callback only the live widget.
TEST(FrameCollector, AWidgetMadeWhereADeletedOneWasIsRepaintedOnItsOwn)
{
    FrameCollector frames;
    std::optional<juce::Component> storage; // the new widget takes the very address of the old one
    storage.emplace().setSize(10, 10);
    const auto* address = &*storage;
    std::vector<juce::Component*> repainted;
    {
        const FrameCollector::Open open(frames);
        repaintInFrame(*storage, {0, 0, 5, 5});
        storage.reset();
        storage.emplace().setSize(10, 10);
        ASSERT_EQ(&*storage, address);
        repaintInFrame(*storage, {5, 5, 5, 5});
    }
    EXPECT_EQ(frames.size(), 2u) << "the new widget's area is not joined to the old one's";
    frames.flush([&repainted](juce::Component& widget) { repainted.push_back(&widget); });
    EXPECT_EQ(repainted, std::vector<juce::Component*>{&*storage});
}

// Deleting the collector inside an Open scope clears current at once, and the Open is then
// destroyed after its collector is gone.
TEST(FrameCollector, ACollectorDeletedWhileOpenLeavesNoneOpen)
{
    auto frames = std::make_unique<FrameCollector>();
    {
        const FrameCollector::Open open(*frames);
        frames.reset();
        EXPECT_EQ(FrameCollector::current(), nullptr);
    }
}
} // namespace
} // namespace varnel::testing
