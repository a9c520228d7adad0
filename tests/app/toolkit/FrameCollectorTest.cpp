// The collector of repaints that wait for a page's next frame: what it keeps while open, what it
// lets through, and what happens outside it.
#include "app/toolkit/FrameCollector.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace varnel::testing
{
namespace
{
using component::FrameCollector;
using component::repaintInFrame;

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

TEST(FrameCollector, JoinsNeighbouringAreasOfAWindowOnly)
{
    juce::Component window;
    juce::Component editor;
    using R = juce::Rectangle<int>;
    using Areas = std::vector<FrameCollector::Dirty>;
    struct Case
    {
        const char* what;
        Areas areas;
        Areas joined; // in any order
    };
    const Case cases[] = {
        {"a stereo meter's two bars, two pixels apart",
         {{&window, R(10, 100, 8, 50)}, {&window, R(20, 120, 8, 40)}},
         {{&window, R(10, 100, 18, 60)}}},
        {"meters far apart",
         {{&window, R(10, 100, 8, 50)}, {&window, R(500, 100, 8, 50)}},
         {{&window, R(10, 100, 8, 50)}, {&window, R(500, 100, 8, 50)}}},
        {"the same place in two windows",
         {{&window, R(10, 100, 8, 50)}, {&editor, R(12, 100, 8, 50)}},
         {{&window, R(10, 100, 8, 50)}, {&editor, R(12, 100, 8, 50)}}},
        {"an area inside another",
         {{&window, R(0, 0, 100, 100)}, {&window, R(40, 40, 10, 10)}},
         {{&window, R(0, 0, 100, 100)}}},
        {"a row of meters, each next to the one before, listed out of order",
         {{&window, R(30, 0, 8, 60)},
          {&window, R(0, 0, 8, 60)},
          {&window, R(20, 0, 8, 60)},
          {&window, R(10, 0, 8, 60)}},
         {{&window, R(0, 0, 38, 60)}}},
        {"two small widgets in opposite corners",
         {{&window, R(0, 0, 10, 10)}, {&window, R(300, 300, 10, 10)}},
         {{&window, R(0, 0, 10, 10)}, {&window, R(300, 300, 10, 10)}}},
        {"nothing", {}, {}},
    };
    const auto sorted = [](Areas areas) {
        std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) {
            return std::tuple(a.window, a.area.getX(), a.area.getY())
                   < std::tuple(b.window, b.area.getX(), b.area.getY());
        });
        return areas;
    };
    for (const auto& c : cases)
    {
        auto areas = c.areas;
        FrameCollector::join(areas);
        const auto got = sorted(areas);
        const auto expected = sorted(c.joined);
        ASSERT_EQ(got.size(), expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].window, expected[i].window) << c.what;
            EXPECT_EQ(got[i].area.toString(), expected[i].area.toString()) << c.what;
        }
    }
}

TEST(FrameCollector, AFrameRepaintsTheJoinedAreasInTheWindow)
{
    // Two neighbouring meters inside a panel change; a thin divider between them and a meter far
    // away do not. Joined in the window's coordinates, the meters' repaint reaches the divider
    // too; a repaint left in the meters' own coordinates would miss them. The display may ask for
    // whole-window passes of its own now and then (the far meter tells them); the frame's own pass
    // is the one with both meters and without the far one.
    struct Window : juce::Component
    {
        int pass = 0;
        void paint(juce::Graphics&) override { ++pass; }
    };
    struct Painted : juce::Component
    {
        explicit Painted(const Window& w) : window(w) {}
        const Window& window;
        std::vector<int> passes;
        bool paintedIn(int pass) const { return std::find(passes.begin(), passes.end(), pass) != passes.end(); }
        void paint(juce::Graphics& g) override
        {
            passes.push_back(window.pass);
            g.fillAll(juce::Colours::grey);
        }
    };
    Window window;
    juce::Component panel;
    Painted left(window);
    Painted divider(window);
    Painted right(window);
    Painted far(window);
    window.setBounds(100, 100, 200, 120);
    panel.setBounds(40, 30, 120, 80);
    left.setBounds(10, 10, 8, 50);
    divider.setBounds(18, 10, 2, 50);
    right.setBounds(20, 10, 8, 50);
    far.setBounds(100, 10, 8, 50);
    for (auto* child : {&left, &divider, &right, &far})
        panel.addAndMakeVisible(child);
    window.addAndMakeVisible(panel);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return !far.passes.empty(); }, 10000)) << "the window's first frame";

    // A frame sent while the display's own pass waits is drawn within it: then it is sent again.
    FrameCollector frames;
    int framePass = 0;
    for (int attempt = 0; attempt < 20 && framePass == 0; ++attempt)
    {
        {
            const FrameCollector::Open open(frames);
            repaintInFrame(left, left.getLocalBounds());
            repaintInFrame(right, right.getLocalBounds());
        }
        const auto before = window.pass;
        frames.flush();
        int drawn = 0;
        ASSERT_TRUE(pumpUntil(
            [&] {
                for (const auto pass : left.passes)
                    if (pass > before && right.paintedIn(pass))
                        drawn = pass;
                return drawn != 0;
            },
            10000))
            << "the frame was not drawn";
        if (!far.paintedIn(drawn))
            framePass = drawn;
    }
    ASSERT_NE(framePass, 0) << "every pass was a whole-window one";
    EXPECT_TRUE(divider.paintedIn(framePass));
    window.removeFromDesktop();
}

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
