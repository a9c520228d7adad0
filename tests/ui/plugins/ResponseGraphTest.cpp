// The equalizer's response graph over the six-channel tree of a MARSK on the
// stand-in driver: where the band handles sit, what drags, Ctrl-drags, wheel
// turns and double-clicks write, the values box and its hiding, and when the
// curve is computed.
#if !defined(_WIN32)

#include "app/toolkit/WidgetTestSupport.h"
#include "model/TreeTestSupport.h"
#include "support/MessageLoop.h"
#include "ui/plugins/ResponseGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel::component
{
namespace
{
namespace ids = tree::ids;

// The graph's size in pixels; every expected rectangle below is worked from it. A band at 1000 Hz
// has its centre at x = log10(1000/20) / log10(20000/20) * 619 ≈ 350.6, and at +6 dB at y = (20 -
// 6) / 40 * 329 ≈ 115.2. A 29-pixel point centred there has its top-left at (337, 101).
constexpr int graphWidth = 619;
constexpr int graphHeight = 329;

// Lists the graph's bound leaves: Frequency, Q, Gain, Type and Enabled for each of the four
// channels in that order, then the sample rate. Passing another name for the first frequency, as
// "NoSuchLeaf" does, leaves band 1's frequency unbound.
ref::PropertyPathList graphPaths(const juce::Identifier& firstFrequencyName = ids::Frequency)
{
    ref::PropertyPathList paths;
    const juce::Identifier channels[] = {ids::Channel1, ids::Channel2, ids::Channel3, ids::Channel4};
    for (const auto& channel : channels)
    {
        const bool first = channel == ids::Channel1;
        paths.push_back(ref::PropertyPath(channel, first ? firstFrequencyName : ids::Frequency));
        for (const auto* field : {&ids::Q, &ids::Gain, &ids::Type, &ids::Enabled})
            paths.push_back(ref::PropertyPath(channel, *field));
    }
    // The sample rate lives under HardwareBox, outside the equalizer, so it is named from Main
    // down rather than by channel.
    paths.push_back(ref::PropertyPath({ids::Main, ids::HardwareBox, ids::SampleRate}, false));
    return paths;
}

// The input's equalizer group as the editor's place in the tree.
class EqualizerPlace : public juce::Component, public ref::Identity
{
public:
    // The tests read and write the bands under Main/Input1/Equalizer through band(), the same
    // group this place names. The graph's Channel paths therefore act on those bands.
    EqualizerPlace() : ref::Identity(ref::PropertyPath({ids::Main, ids::Input1, ids::Equalizer}, false)) {}
};

// A mouse event on the graph's coordinates (the point converts them itself).
juce::MouseEvent graphEvent(juce::Component& graph, juce::Point<float> position, juce::Point<float> downPosition,
                            juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    // Down time and event time are the same instant, so a double-click is expressed only through
    // the clicks count and never through timing.
    const auto now = juce::Time::getCurrentTime();
    // The graph is both the event and the originating component. The dragged flag is set only when
    // the position has left the down position, so a zero offset counts as no movement.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &graph, &graph, now,
                            downPosition, now, clicks, position != downPosition);
}

// Holds juce::ModifierKeys::currentModifiers for the life of the object.
class HeldKeys
{
public:
    // Saves the current modifiers before overwriting them. Handlers that read
    // juce::ModifierKeys::currentModifiers instead of the event therefore see the held keys.
    explicit HeldKeys(juce::ModifierKeys keys) : saved(juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = keys;
    }
    // Restoring on destruction keeps a held Shift or Ctrl from leaking into later cases or tests,
    // even when an expectation in between fails.
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = saved; }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    juce::ModifierKeys saved;
};

// A MARSK device opened and synced, its parameter tree, the equalizer's place and one graph per
// test. Tests write bands directly into the tree and read back what the graph wrote.
class ResponseGraphTest : public testing::StandinTreeTest
{
protected:
    void SetUp() override
    {
        StandinTreeTest::SetUp();
        // The device is synced before the tree is built, so the tree starts from the device's
        // current values.
        device = openMarsk();
        device->sync(true);
        tree.setRoot(tree::buildMarskTree(device.get()));
        // Bands 1 to 4 start at 250, 500, 750 and 1000 Hz, 0 dB, Q 1, type 2, enabled. Tests that
        // only check one band rely on the others staying at these values.
        for (int band = 1; band <= 4; ++band)
            setBand(band, 250.0 * band, 0.0, 1.0, 2, true);
    }
    // The graph goes first because it is bound to the tree. The tree is emptied before the device
    // because buildMarskTree was given device.get().
    void TearDown() override
    {
        graph.reset();
        tree.setRoot(nullptr);
        device.reset();
        StandinTreeTest::TearDown();
    }

    // Creates an unbound graph over 20–20000 Hz and -20 to +20 dB with a 1.5-pixel line. It
    // replaces any earlier graph, and its points stay unplaced until bindComponentTree runs.
    ResponseGraph& makeGraph(ResponseGraph::CurveFunction function = response::equalizerCurveFunction,
                             ref::PropertyPathList paths = graphPaths())
    {
        graph = std::make_unique<ResponseGraph>(std::move(paths), 20.0f, 20000.0f, -20.0f, 20.0f, std::move(function),
                                                1.5f);
        place.addAndMakeVisible(*graph);
        place.setBounds(0, 0, 700, 441);
        // Fixed 619×329 bounds inside the 700×441 place; all pixel expectations assume this size.
        graph->setBounds(81, 112, graphWidth, graphHeight);
        return *graph;
    }

    ResponseGraph& boundGraph(ResponseGraph::CurveFunction function = response::equalizerCurveFunction,
                              ref::PropertyPathList paths = graphPaths())
    {
        auto& made = makeGraph(std::move(function), std::move(paths));
        // Binding resolves the graph's paths against the tree; only from here on are points placed
        // and curves computed.
        tree::bindComponentTree(&place, tree.root.get());
        return made;
    }

    // number must be 1 to 4; it indexes the four channel names directly.
    juce::ValueTree band(int number)
    {
        const juce::Identifier channels[] = {ids::Channel1, ids::Channel2, ids::Channel3, ids::Channel4};
        return tree.root->getTree()
            .getChildWithName(ids::Input1)
            .getChildWithName(ids::Equalizer)
            .getChildWithName(channels[number - 1]);
    }

    // Writes straight into the tree with no undo manager. A bound graph sees each write at once,
    // one property at a time.
    void setBand(int number, double frequency, double gain, double q, int type, bool enabled)
    {
        auto group = band(number);
        group.setProperty(ids::Frequency, frequency, nullptr);
        group.setProperty(ids::Gain, gain, nullptr);
        group.setProperty(ids::Q, q, nullptr);
        group.setProperty(ids::Type, type, nullptr);
        group.setProperty(ids::Enabled, enabled, nullptr);
    }

    double bandValue(int number, const juce::Identifier& name) { return band(number).getProperty(name); }

    // The point's bounds are in graph coordinates, which is what graphEvent expects.
    juce::Point<float> centreOf(ControlPoint& point) { return point.getBounds().toFloat().getCentre(); }

    // Presses the point at its centre and moves the mouse by the offset.
    void drag(ControlPoint& point, juce::Point<float> offset, juce::ModifierKeys modifiers = {})
    {
        // A single mouseDrag after the press; the drag stays open until release() so tests can
        // check mid-drag state.
        const auto down = centreOf(point);
        point.mouseDown(graphEvent(*graph, down, down, modifiers));
        point.mouseDrag(graphEvent(*graph, down + offset, down, modifiers));
    }

    void release(ControlPoint& point)
    {
        const auto at = centreOf(point);
        point.mouseUp(graphEvent(*graph, at, at));
    }

    void tick()
    {
        // The device is synced first and the tree then pulls. Values written in the tree come back
        // as the device holds them.
        device->sync(true);
        tree.pull();
    }

    testing::DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<VRN::Marsk::MarskDevice> device;
    tree::ParameterTree tree;
    EqualizerPlace place;
    std::unique_ptr<ResponseGraph> graph;
};

TEST_F(ResponseGraphTest, PointsSitOnTheirBandsFrequencyAndGain)
{
    struct Case
    {
        double frequency;
        double gain;
        juce::Rectangle<int> bounds;
    };
    // Worked for 100 Hz, -10 dB: x = log10(5)/3 * 619 ≈ 144.2 and y = 30/40 * 329 ≈ 246.8. The
    // rounded centre (144, 247) minus 14 gives (130, 233). The corner cases put the centre on the
    // graph's edge, so half the point lies outside.
    const Case cases[] = {
        {20.0, -20.0, {-14, 315, 29, 29}},   // bottom-left corner
        {20000.0, 20.0, {605, -14, 29, 29}}, // top-right corner
        {1000.0, 6.0, {337, 101, 29, 29}},
        {100.0, -10.0, {130, 233, 29, 29}},
    };
    auto& made = boundGraph();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.frequency << " Hz, " << c.gain << " dB");
        for (int n = 1; n <= 4; ++n)
        {
            band(n).setProperty(ids::Frequency, c.frequency, nullptr);
            band(n).setProperty(ids::Gain, c.gain, nullptr);
            // All four bands land on the same rectangle, because placement depends only on
            // frequency and gain.
            EXPECT_EQ(made.getPoint(n - 1).getBounds(), c.bounds) << "band " << n;
        }
    }
}

TEST_F(ResponseGraphTest, PointsWaitForTheBindingAndKeepTheirPlaceForAFrequencyOffTheAxis)
{
    auto& made = makeGraph();
    // Before binding there is no value to place a point by, so its bounds stay empty.
    EXPECT_TRUE(made.getPoint(0).getBounds().isEmpty()) << "unbound points are not placed";

    tree::bindComponentTree(&place, tree.root.get());
    const auto placed = made.getPoint(0).getBounds();
    EXPECT_EQ(placed.getWidth(), 29);

    // 0 Hz has no logarithmic position; the point keeps the bounds it had rather than moving off
    // the graph.
    band(1).setProperty(ids::Frequency, 0.0, nullptr);
    EXPECT_EQ(made.getPoint(0).getBounds(), placed);
}

TEST_F(ResponseGraphTest, PointsShowTheirBandNumberAndMayBeDraggedUpToTheMaxDragGainRow)
{
    auto& made = boundGraph();
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ(made.getPoint(n).getLabel().getText(), juce::String(n + 1));
        EXPECT_EQ(made.getPoint(n).getLabel().getBounds(), juce::Rectangle<int>(0, 0, 29, 29));
        // An inset of 82 rows with 14 pixels kept on screen lets a point's top rise only to 82 +
        // 14 - 29 = 67. Its centre then sits at row 81.5, about +10.09 dB.
        EXPECT_EQ(made.getPoint(n).getConstrainer().getTopInset(), 82);
    }
}

TEST_F(ResponseGraphTest, DragWritesFrequencyAndGainOfThePointsCentreWithinTheDragLimits)
{
    struct Case
    {
        const char* name;
        juce::Point<float> offset;
        double frequency;
        double gain;
    };
    // The point of band 2 starts at 1000 Hz, +6 dB: top-left (337, 101).
    const Case cases[] = {
        {"right by 50", {50.0f, 0.0f}, 1765.6, 5.957},
        {"far up and left", {-2000.0f, -2000.0f}, 19.889, 10.091}, // left edge, max drag gain row
        {"far down and right", {2000.0f, 2000.0f}, 20112.0, -20.061},
    };
    // Each case starts from a fresh graph with band 2 at 1000 Hz, +6 dB, so earlier drags leave
    // nothing behind.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        graph.reset();
        setBand(2, 1000.0, 6.0, 1.0, 2, true);
        auto& point = boundGraph().getPoint(1);
        // The offsets and expected values assume this start, so a case stops here if the placement
        // differs.
        ASSERT_EQ(point.getBounds(), juce::Rectangle<int>(337, 101, 29, 29));

        // Worked for "right by 50": the float centre (351.5, 115.5) moves to x 401.5. The
        // frequency is 20 * 1000^(401.5/619) ≈ 1765.6 Hz and the gain 20 - 115.5/329 * 40 ≈ 5.957
        // dB. The far cases are clamped to top-left (-15, 67) or (605, 315) first.
        drag(point, c.offset);
        EXPECT_TRUE(point.isDragging());
        // The tolerance is relative: 0.02% of the expected frequency.
        EXPECT_NEAR(bandValue(2, ids::Frequency), c.frequency, c.frequency * 2e-4);
        EXPECT_NEAR(bandValue(2, ids::Gain), c.gain, 0.002);
        // A plain drag moves frequency and gain only; Q keeps its value.
        EXPECT_EQ(bandValue(2, ids::Q), 1.0);
        EXPECT_EQ(bandValue(1, ids::Frequency), 250.0) << "other bands stay";

        release(point);
        EXPECT_FALSE(point.isDragging());
    }
}

TEST_F(ResponseGraphTest, DraggedPointFollowsTheValueTheTreeHolds)
{
    setBand(1, 1000.0, 6.0, 1.0, 2, true);
    auto& point = boundGraph().getPoint(0);
    drag(point, {50.0f, 30.0f});
    const auto dragged = point.getBounds();
    // The bounds follow the drag: 337 + 50 = 387 and 101 + 30 = 131.
    EXPECT_NEAR(dragged.getX(), 387, 1);
    EXPECT_NEAR(dragged.getY(), 131, 1);

    // A value changed behind the drag (the device limiting it) moves the point.
    band(1).setProperty(ids::Gain, -20.0, nullptr);
    // -20 dB puts the centre on row 329, so the top is 329 - 14 = 315, even while the drag is
    // still open.
    EXPECT_EQ(point.getY(), 315);
}

TEST_F(ResponseGraphTest, DragReachesTheDeviceWithTheNextTick)
{
    setBand(1, 1000.0, 6.0, 1.0, 2, true);
    // The band's start values reach the device before the drag, so the later tick only carries the
    // drag's change.
    tick();
    auto& point = boundGraph().getPoint(0);
    drag(point, {50.0f, 0.0f});
    release(point);
    // After release, one tick sends the written values to the device and pulls back what it holds.
    tick();
    // The device holds whole hertz and its own gain steps.
    EXPECT_NEAR(bandValue(1, ids::Frequency), 1766.0, 1.0);
    EXPECT_NEAR(bandValue(1, ids::Gain), 5.957, 0.1);
}

TEST_F(ResponseGraphTest, CtrlDragSetsQFromTheVerticalDistanceWithinItsLimits)
{
    struct Case
    {
        float dy;
        double q;
    };
    // Each 100 rows upward add 1 to Q, starting from 1: -100 gives 2.0, +50 gives 0.5, and -0.4
    // leaves 1.0. Far drags stop at 10 and 0.1.
    const Case cases[] = {{-100.0f, 2.0}, {50.0f, 0.5}, {-0.4f, 1.0}, {-3000.0f, 10.0}, {3000.0f, 0.1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dy);
        graph.reset();
        setBand(1, 1000.0, 6.0, 1.0, 2, true);
        auto& point = boundGraph().getPoint(0);
        const auto before = point.getBounds();

        drag(point, {25.0f, c.dy}, juce::ModifierKeys::ctrlModifier);
        EXPECT_TRUE(point.isInQMode());
        // With Ctrl the point enters Q mode instead of dragging. The 25-pixel horizontal move
        // changes neither frequency nor gain, and the point stays put.
        EXPECT_FALSE(point.isDragging());
        EXPECT_NEAR(bandValue(1, ids::Q), c.q, 1e-6);
        EXPECT_EQ(bandValue(1, ids::Frequency), 1000.0);
        EXPECT_EQ(bandValue(1, ids::Gain), 6.0);
        EXPECT_EQ(point.getBounds(), before);

        release(point);
        EXPECT_FALSE(point.isInQMode());
    }
}

TEST_F(ResponseGraphTest, CtrlDragMeasuresFromTheStartOfTheDrag)
{
    auto& point = boundGraph().getPoint(0);
    const auto down = centreOf(point);
    point.mouseDown(graphEvent(*graph, down, down, juce::ModifierKeys::ctrlModifier));
    for (const float dy : {-10.0f, -20.0f, -30.0f})
        point.mouseDrag(graphEvent(*graph, down.translated(0.0f, dy), down, juce::ModifierKeys::ctrlModifier));
    // Each drag event is measured from the press: the last offset of -30 gives 1.3. Adding the
    // steps would have given 1 + 0.1 + 0.2 + 0.3 = 1.6.
    EXPECT_NEAR(bandValue(1, ids::Q), 1.3, 1e-6) << "steps do not add up";
}

TEST_F(ResponseGraphTest, WheelChangesQUnlessAModifierIsHeld)
{
    struct Case
    {
        const char* name;
        float deltaY;
        bool reversed;
        juce::ModifierKeys held;
        double q;
    };
    const Case cases[] = {
        {"up", 0.25f, false, {}, 1.25},
        {"reversed", 0.25f, true, {}, 0.75},
        {"down", -0.25f, false, {}, 0.75},
        {"far up", 20.0f, false, {}, 10.0},
        {"far down", -20.0f, false, {}, 0.1},
        {"shift", 0.25f, false, juce::ModifierKeys::shiftModifier, 1.0},
        {"ctrl", 0.25f, false, juce::ModifierKeys::ctrlModifier, 1.0},
        {"alt", 0.25f, false, juce::ModifierKeys::altModifier, 1.0},
    };
    // Every case turns the wheel over band 3's point, and Q is reset to 1 before each.
    auto& point = boundGraph().getPoint(2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        band(3).setProperty(ids::Q, 1.0, nullptr);
        // The event below carries no modifiers, so the held keys reach the point only through the
        // current modifier state.
        HeldKeys keys(c.held);
        // Q moves by deltaY, and reversed flips the sign: 0.25 gives 1.25, reversed gives 0.75,
        // and ±20 stops at 10 and 0.1.
        juce::MouseWheelDetails wheel{0.0f, c.deltaY, c.reversed, false, false};
        const auto at = centreOf(point);
        point.mouseWheelMove(graphEvent(*graph, at, at), wheel);
        EXPECT_NEAR(bandValue(3, ids::Q), c.q, 1e-6);
    }
}

TEST_F(ResponseGraphTest, DoubleClickResetsGainUnlessAModifierIsHeld)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys held;
        double gain;
    };
    const Case cases[] = {
        {"plain", {}, 0.0},
        {"shift", juce::ModifierKeys::shiftModifier, 6.0},
        {"ctrl", juce::ModifierKeys::ctrlModifier, 6.0},
        {"alt", juce::ModifierKeys::altModifier, 6.0},
    };
    // Band 4 starts at 1000 Hz, which each case checks stays unchanged.
    auto& point = boundGraph().getPoint(3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        band(4).setProperty(ids::Gain, 6.0, nullptr);
        HeldKeys keys(c.held);
        const auto at = centreOf(point);
        // The held keys go into the event as well as the global state; either way a modifier keeps
        // the gain at 6 dB.
        point.mouseDoubleClick(graphEvent(*graph, at, at, c.held, 2));
        EXPECT_EQ(bandValue(4, ids::Gain), c.gain);
        EXPECT_EQ(bandValue(4, ids::Frequency), 1000.0);
    }
}

TEST_F(ResponseGraphTest, TipGoesBesideThePointOrToItsLeftAndAboveNearTheFarEdges)
{
    struct Case
    {
        double frequency;
        double gain;
        juce::Rectangle<int> tip;
    };
    const Case cases[] = {
        {1000.0, 6.0, {366, 130, 74, 80}},   // right of and below the point (337, 101)
        {20000.0, 6.0, {531, 130, 74, 80}},  // point at x 605: to its left
        {1000.0, -20.0, {366, 235, 74, 80}}, // point at y 315: above it
        {20000.0, -20.0, {531, 235, 74, 80}},
    };
    // The tip is 74×80. For the point at (337, 101) it starts at the point's bottom-right corner
    // (337 + 29, 101 + 29). At x 605 its right edge meets the point's left, giving 605 - 74 = 531.
    // At y 315 its bottom meets the point's top, giving 315 - 80 = 235.
    auto& made = boundGraph();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.frequency << " Hz, " << c.gain << " dB");
        band(1).setProperty(ids::Frequency, c.frequency, nullptr);
        band(1).setProperty(ids::Gain, c.gain, nullptr);
        // Showing the tip again places it for the point's current position.
        made.getPoint(0).showInfoTip();
        EXPECT_EQ(made.getTip(0).getBounds(), c.tip);
        EXPECT_TRUE(made.getTip(0).isVisible());
    }
}

TEST_F(ResponseGraphTest, TipRowsShowTheBandsValues)
{
    struct Case
    {
        juce::Identifier name;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {ids::Frequency, 1000.4, "1000 Hz"}, {ids::Frequency, 19.6, "20 Hz"}, {ids::Gain, 2.5, "2.5 dB"},
        {ids::Gain, -12.04, "-12.0 dB"},     {ids::Q, 0.7071, "0.707 Q"},     {ids::Q, 10.0, "10.000 Q"},
    };
    // Frequency is shown in whole hertz (19.6 shows as 20), gain with one decimal and Q with
    // three.
    auto& tip = boundGraph().getTip(1);
    for (const auto& c : cases)
    {
        band(2).setProperty(c.name, c.value, nullptr);
        const auto& row = c.name == ids::Frequency ? tip.getFrequencyLabel()
                          : c.name == ids::Gain    ? tip.getGainLabel()
                                                   : tip.getQLabel();
        EXPECT_EQ(row.getText(), juce::String(c.text));
    }
}

TEST_F(ResponseGraphTest, TipRowsSplitItsInsideIntoThirds)
{
    auto& made = boundGraph();
    made.getPoint(0).showInfoTip();
    const auto& tip = made.getTip(0);
    // Insets of 6 pixels across and 1 down leave 62×78 of the 74×80 tip; 78 splits into three rows
    // of 26.
    EXPECT_EQ(tip.getFrequencyLabel().getBounds(), juce::Rectangle<int>(6, 1, 62, 26));
    EXPECT_EQ(tip.getGainLabel().getBounds(), juce::Rectangle<int>(6, 27, 62, 26));
    EXPECT_EQ(tip.getQLabel().getBounds(), juce::Rectangle<int>(6, 53, 62, 26));
}

TEST_F(ResponseGraphTest, EveryInteractionShowsTheTipForFiveSeconds)
{
    auto& made = boundGraph();
    auto& point = made.getPoint(0);
    auto& tip = made.getTip(0);
    // The tip has no size until something shows it for the first time.
    EXPECT_TRUE(tip.getBounds().isEmpty()) << "without size until first shown";

    using Interaction = std::function<void()>;
    const std::pair<const char*, Interaction> interactions[] = {
        {"press", [&] { point.mouseDown(graphEvent(*graph, centreOf(point), centreOf(point))); }},
        {"drag",
         [&] {
             drag(point, {3.0f, 0.0f});
         }},
        {"Ctrl-drag",
         [&] {
             drag(point, {0.0f, -3.0f}, juce::ModifierKeys::ctrlModifier);
         }},
        {"wheel",
         [&] {
             point.mouseWheelMove(graphEvent(*graph, {}, {}), {0.0f, 0.1f, false, false, false});
         }},
    };
    for (const auto& [name, interact] : interactions)
    {
        SCOPED_TRACE(name);
        // Running the timer's callback by hand hides the tip, so each interaction starts from a
        // hidden tip.
        tip.timerCallback();
        ASSERT_FALSE(tip.isVisible());
        interact();
        // Ends any press or drag so the next interaction starts from rest.
        release(point);
        EXPECT_TRUE(tip.isVisible());
        EXPECT_TRUE(tip.isTimerRunning());
        EXPECT_EQ(tip.getTimerInterval(), 5000);
    }
    tip.timerCallback();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.isTimerRunning());
}

TEST_F(ResponseGraphTest, TipHidesAfterTheDelayCountedFromTheLastInteraction)
{
    auto& made = boundGraph();
    auto& tip = made.getTip(0);
    // A short delay keeps the waits below at about one second.
    tip.setHideDelayMs(1000);
    const auto firstShown = juce::Time::getMillisecondCounter();
    made.getPoint(0).showInfoTip();
    // The tip must stay within the hide delay counted from its second showing, past the end
    // of the delay counted from the first: the test waits on purpose (judged only when this
    // run was quick enough to look inside that window).
    testing::pumpFor(600);
    const auto shownAgain = juce::Time::getMillisecondCounter();
    made.getPoint(0).showInfoTip(); // starts the delay over
    testing::pumpUntil([&] { return juce::Time::getMillisecondCounter() - firstShown > 1100; });
    const bool visible = tip.isVisible();
    if (juce::Time::getMillisecondCounter() - shownAgain < 1000)
    {
        EXPECT_TRUE(visible) << "hidden by the first start";
    }
    EXPECT_TRUE(testing::pumpUntil([&] { return !tip.isVisible(); }));
    // Once hidden, the timer is stopped, so no later callback fires.
    EXPECT_FALSE(tip.isTimerRunning());
}

TEST_F(ResponseGraphTest, DisabledBandShowsGreyButStillDragsAndWrites)
{
    setBand(1, 1000.0, 6.0, 1.0, 2, false);
    auto& made = boundGraph();
    auto& point = made.getPoint(0);
    auto& tip = made.getTip(0);
    const auto background = juce::Colours::black;
    // (14, 1) is the top of the 29-pixel point's ring; (6, 14) is inside it on the left.
    const auto ringPixel = [&] { return testing::snapshot(point, background).getPixelAt(14, 1); };
    const auto fillPixel = [&] { return testing::snapshot(point, background).getPixelAt(6, 14); };
    const auto grey = testing::paletteColour(palette::equalizerPointTip);
    const auto green = testing::paletteColour(palette::greenAccent);

    // A tolerance of 40 per channel allows for antialiasing at the sampled edges.
    EXPECT_TRUE(testing::near(ringPixel(), grey, 40)) << ringPixel().toString();
    drag(point, {50.0f, 0.0f});
    EXPECT_TRUE(testing::near(ringPixel(), grey, 40)) << "disabled look also while dragged";
    EXPECT_FALSE(testing::near(fillPixel(), green, 40));
    EXPECT_NEAR(bandValue(1, ids::Frequency), 1765.6, 1.0);
    // The tip's left edge at mid-height takes the band's colour: grey while disabled, green once
    // enabled.
    EXPECT_TRUE(testing::near(testing::snapshot(tip, background).getPixelAt(0, 40), grey, 40));
    testing::keepSnapshot(testing::snapshot(tip, background), "response-graph-tip-disabled");

    release(point);
    band(1).setProperty(ids::Enabled, true, nullptr);
    EXPECT_TRUE(testing::near(ringPixel(), green, 40)) << ringPixel().toString();
    // At rest an enabled point is only a ring; its inside fills green only while it is dragged.
    EXPECT_FALSE(testing::near(fillPixel(), green, 40)) << "dark inside at rest";
    EXPECT_TRUE(testing::near(testing::snapshot(tip, background).getPixelAt(0, 40), green, 40));
    testing::keepSnapshot(testing::snapshot(tip, background), "response-graph-tip");

    drag(point, {10.0f, 0.0f});
    EXPECT_TRUE(testing::near(fillPixel(), green, 40)) << "filled while dragged";
}

TEST_F(ResponseGraphTest, CurveIsComputedOnPaintOnlyAfterABoundValueChanged)
{
    int calls = 0;
    ResponseGraph::Parameters seen;
    // Wraps the real curve function to count its calls and keep the last parameters it was given.
    auto& made = boundGraph([&](ResponseGraph::Curve& curve, const ResponseGraph::Parameters& parameters) {
        ++calls;
        seen = parameters;
        response::equalizerCurveFunction(curve, parameters);
    });
    const auto paint = [&] { testing::snapshot(made); };

    // Two paints give one computation: the curve is kept until a bound value marks it dirty.
    paint();
    paint();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(made.getCurve().points.size(), 256u);
    EXPECT_FALSE(made.isDirty());

    setBand(3, 4321.0, -4.5, 2.5, 5, false);
    // The write itself marks the graph dirty; the computation waits for the next paint.
    EXPECT_TRUE(made.isDirty());
    paint();
    EXPECT_EQ(calls, 2);
    // Index 2 is band 3. Band 1 keeps the start values set in SetUp.
    const auto& third = seen.bands[2];
    EXPECT_EQ(third.frequency, 4321.0);
    EXPECT_EQ(third.gain, -4.5);
    EXPECT_EQ(third.q, 2.5);
    EXPECT_EQ(third.type, 5);
    EXPECT_FALSE(third.enabled);
    EXPECT_EQ(seen.bands[0].frequency, 250.0);
    EXPECT_TRUE(seen.bands[0].enabled);
    // The sample rate passed on is the one the tree holds under HardwareBox.
    EXPECT_EQ(
        seen.sampleRate,
        static_cast<double>(tree.root->getTree().getChildWithName(ids::HardwareBox).getProperty(ids::SampleRate)));
}

TEST_F(ResponseGraphTest, SampleRateAloneRecomputesTheCurveButMovesNoPoint)
{
    auto& made = boundGraph();
    testing::snapshot(made);
    std::vector<juce::Rectangle<int>> before;
    for (int n = 0; n < 4; ++n)
        before.push_back(made.getPoint(n).getBounds());

    // Only the sample rate changes: the curve must be computed again, but no point depends on it.
    tree.root->getTree().getChildWithName(ids::HardwareBox).setProperty(ids::SampleRate, 96000, nullptr);
    EXPECT_TRUE(made.isDirty());
    testing::snapshot(made);
    EXPECT_FALSE(made.isDirty());
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(made.getPoint(n).getBounds(), before[static_cast<std::size_t>(n)]);
}

TEST_F(ResponseGraphTest, NothingIsComputedUnboundOrWithBandOnesFrequencyUnbound)
{
    int calls = 0;
    const auto counting = [&](ResponseGraph::Curve&, const ResponseGraph::Parameters&) { ++calls; };

    // Unbound, even a paint computes nothing.
    auto& unbound = makeGraph(counting);
    testing::snapshot(unbound);
    EXPECT_EQ(calls, 0);

    // Band 1's frequency names a leaf that does not exist. With that path unresolved, neither
    // paints nor other bands' changes compute a curve.
    auto& withoutFrequency = boundGraph(counting, graphPaths("NoSuchLeaf"));
    testing::snapshot(withoutFrequency);
    band(2).setProperty(ids::Gain, 3.0, nullptr);
    testing::snapshot(withoutFrequency);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(withoutFrequency.getCurve().points.empty());
}

TEST_F(ResponseGraphTest, CurveIsDrawnAcrossTheGraphInTheAccentColour)
{
    // Only band 1, a 12 dB peak at 1 kHz: flat at 0 dB on both ends, up to
    // +12 dB (row 329 - 32/40 * 329 = 65.8) in the middle.
    for (int n = 2; n <= 4; ++n)
        band(n).setProperty(ids::Enabled, false, nullptr);
    setBand(1, 1000.0, 12.0, 1.0, 2, true);
    tree.root->getTree().getChildWithName(ids::HardwareBox).setProperty(ids::SampleRate, 48000, nullptr);
    auto& made = boundGraph();
    for (int n = 0; n < 4; ++n)
        made.getPoint(n).setVisible(false);

    const auto image = testing::snapshot(made, juce::Colours::black);
    testing::keepSnapshot(image, "response-graph-curve");
    const auto green = testing::paletteColour(palette::greenAccent);
    const auto isGreen = [&](juce::Colour c) { return testing::near(c, green, 60); };
    // 0 dB sits at row 329 / 2 = 164.5. The boxes span rows 163–165 at each edge; the peak box
    // sits around x 350.6 for 1 kHz and row 65.8.
    EXPECT_GT(testing::countPixels(image, {2, 163, 6, 3}, isGreen), 0) << "0 dB at the left edge";
    EXPECT_GT(testing::countPixels(image, {611, 163, 6, 3}, isGreen), 0) << "0 dB at the right edge";
    EXPECT_GT(testing::countPixels(image, {345, 63, 12, 6}, isGreen), 0) << "the peak";
    EXPECT_EQ(testing::countPixels(image, {0, 100, graphWidth, 40}, isGreen) > 0, true) << "the flanks";
    // A peak only raises the curve, so the lower half from row 200 must have no green pixel.
    EXPECT_EQ(testing::countPixels(image, {0, 200, graphWidth, 129}, isGreen), 0) << "nothing below 0 dB";
}

TEST_F(ResponseGraphTest, GraphViewWithPointsAndTip)
{
    setBand(1, 80.0, -6.0, 0.7, 0, true);
    setBand(2, 500.0, 4.0, 1.5, 2, true);
    setBand(3, 3000.0, -3.0, 2.0, 2, false);
    setBand(4, 9000.0, 3.0, 0.7, 1, true);
    auto& made = boundGraph();
    made.getPoint(1).showInfoTip();
    drag(made.getPoint(3), {0.0f, 0.0f});
    const auto image = testing::snapshot(made, testing::paletteColour(palette::windowBackground));
    testing::keepSnapshot(image, "response-graph");
    testing::keepSnapshot(testing::snapshot(made, testing::paletteColour(palette::windowBackground), 2.0f),
                          "response-graph@2x");
    EXPECT_GT(testing::countColour(image, made.getTip(1).getBounds().reduced(10),
                                   testing::paletteColour(palette::panelBackground)),
              0);
}

// ---- the constrainer alone ----

TEST(ComponentBoundsConstrainerTest, InsetsShrinkTheLimitsBeforeTheOnScreenRule)
{
    struct Case
    {
        const char* name;
        int top;
        juce::Rectangle<int> proposed;
        juce::Rectangle<int> result;
    };
    // With 14 pixels kept on screen a 29-pixel point ranges over x -15 to 605 and y -15 to 315,
    // e.g. 0 + 14 - 29 = -15 and 329 - 14 = 315. The top inset raises the upper limit first: 82 +
    // 14 - 29 = 67.
    const juce::Rectangle<int> limits(0, 0, 619, 329);
    const Case cases[] = {
        {"inside stays", 82, {100, 100, 29, 29}, {100, 100, 29, 29}},
        {"up-left", 82, {-100, -100, 29, 29}, {-15, 67, 29, 29}},
        {"down-right", 82, {1000, 1000, 29, 29}, {605, 315, 29, 29}},
        {"no inset", 0, {-100, -100, 29, 29}, {-15, -15, 29, 29}},
        {"inset past the bottom", 400, {100, 0, 29, 29}, {100, 314, 29, 29}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComponentBoundsConstrainer constrainer;
        constrainer.setMinimumOnscreenAmounts(14, 14, 14, 14);
        constrainer.setInsets(0, c.top, 0, 0);
        auto bounds = c.proposed;
        // There are no previous bounds and no edge being resized, so only the limits and on-screen
        // amounts apply.
        constrainer.checkBounds(bounds, {}, limits, false, false, false, false);
        EXPECT_EQ(bounds, c.result);
    }
}

TEST(ResponseGraphCurveTest, DrawsNothingWithoutPointsAndSurvivesNonFinitePoints)
{
    testing::DefaultLookAndFeel lookAndFeel;
    // The image starts transparent, so any pixel with non-zero alpha was drawn.
    juce::Image image(juce::Image::ARGB, 100, 50, true);
    juce::Graphics g(image);
    ResponseGraph::Curve curve;
    curve.logMinX = 1.0f;
    curve.logMaxX = 4.0f;
    curve.minY = -20.0f;
    curve.maxY = 20.0f;
    curve.lineThickness = 1.5f;
    // An empty point list draws nothing.
    ResponseGraph::drawCurve(curve, g, image.getBounds().toFloat(), juce::Colours::white);
    EXPECT_EQ(testing::countPixels(image, image.getBounds(), [](juce::Colour c) { return c.getAlpha() != 0; }), 0);

    const double nan = std::nan("");
    curve.points = {{1.0, 0.0}, {2.0, nan}, {3.0, 0.0}, {4.0, 0.0}};
    ResponseGraph::drawCurve(curve, g, image.getBounds().toFloat(), juce::Colours::white);
    // Drawing a NaN point must return without crashing; reaching this line is the pass.
    SUCCEED();
}

// Elements of a path: sub-paths started and points drawn to.
struct PathShape
{
    // Counts startNewSubPath elements, i.e. the separate stretches of line.
    int subPaths = 0;
    // Counts sub-path starts and lineTo elements, one per curve point drawn.
    int points = 0;
    bool allFinite = true;
};

PathShape shapeOf(const juce::Path& path)
{
    PathShape shape;
    for (juce::Path::Iterator it(path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++shape.subPaths;
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            ++shape.points;
        // Checks the first coordinate of each element; a single infinite or NaN value makes the
        // whole path non-finite.
        shape.allFinite = shape.allFinite && std::isfinite(it.x1) && std::isfinite(it.y1);
    }
    return shape;
}

TEST(ResponseGraphCurveTest, OnlyTheFiniteStretchesOfACurveAreDrawn)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Only band 0 is set; the rest are value-initialised. Fields go frequency, q, gain, type,
    // enabled, so q comes before gain here.
    const auto band = [](double frequency, double q, double gain, std::uint8_t type) {
        response::Bands bands{};
        bands[0] = {frequency, q, gain, type, true};
        return bands;
    };
    const struct
    {
        const char* name;
        response::Bands bands;
        bool finite;
        int subPaths;
    } cases[] = {
        {"a peak", band(1000.0, 1.0, 6.0, 2), true, 1},
        {"a notch at the lowest grid frequency", band(20.0, 1.0, 0.0, 5), false, 1},
        {"q 0", band(1000.0, 0.0, 6.0, 2), false, 0},
        {"infinite gain", band(1000.0, 1.0, infinity, 2), false, 0},
        {"minus infinite gain", band(1000.0, 1.0, -infinity, 0), false, 0},
    };
    // Uses the same pixel area as the graph in the fixture.
    const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(graphWidth), static_cast<float>(graphHeight));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResponseGraph::Curve curve;
        curve.logMinX = std::log10(20.0f);
        curve.logMaxX = std::log10(20000.0f);
        curve.minY = -20.0f;
        curve.maxY = 20.0f;
        curve.lineThickness = 1.5f;
        // Fills the points and sets curve.finite, which is false as soon as any point is not
        // finite.
        response::computeEqualizerResponse(&curve, c.bands, 48000.0);
        EXPECT_EQ(curve.finite, c.finite);

        int finitePoints = 0;
        for (const auto& point : curve.points)
            finitePoints += std::isfinite(point.second) ? 1 : 0;
        const auto shape = shapeOf(ResponseGraph::curvePath(curve, area));
        EXPECT_TRUE(shape.allFinite);
        EXPECT_EQ(shape.subPaths, c.subPaths);
        // Each finite point becomes exactly one path point, and no non-finite one does.
        EXPECT_EQ(shape.points, finitePoints);
        if (c.subPaths > 0)
        {
            // At most one of the 256 points is dropped, as the 20 Hz notch case shows.
            EXPECT_GE(finitePoints, 255);
        }

        // And drawing it leaves the image clean where nothing finite is.
        juce::Image image(juce::Image::ARGB, graphWidth, graphHeight, true);
        juce::Graphics g(image);
        ResponseGraph::drawCurve(curve, g, area, juce::Colours::white);
        const int drawn =
            varnel::testing::countPixels(image, image.getBounds(), [](juce::Colour p) { return p.getAlpha() != 0; });
        // Pixels appear exactly when the path has a sub-path.
        EXPECT_EQ(drawn > 0, c.subPaths > 0);
    }
}

TEST(ResponseGraphCurveTest, AGapBreaksTheLine)
{
    ResponseGraph::Curve curve;
    curve.logMinX = 1.0f;
    curve.logMaxX = 4.0f;
    curve.minY = -20.0f;
    curve.maxY = 20.0f;
    const double nan = std::nan("");
    // NaN and 1e300 are both dropped. This leaves 1.0 and 1.5 in one sub-path and 3.0, 3.5 and 4.0
    // in another: 2 sub-paths and 5 points.
    curve.points = {{1.0, 0.0}, {1.5, 1.0}, {2.0, nan}, {2.5, 1e300}, {3.0, 0.0}, {3.5, 2.0}, {4.0, 0.0}};
    curve.finite = false;
    // 1e300 dB is finite as a double but not as a pixel row.
    const auto shape = shapeOf(ResponseGraph::curvePath(curve, {0.0f, 0.0f, 100.0f, 50.0f}));
    EXPECT_EQ(shape.subPaths, 2);
    EXPECT_EQ(shape.points, 5);
    EXPECT_TRUE(shape.allFinite);
}
} // namespace
} // namespace varnel::component

#endif
