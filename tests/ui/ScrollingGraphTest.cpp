// The scrolling level graphs of the dynamics editors: what they bind, when
// their page's poll tick makes them take a sample, how the traces scroll and
// are cut, what they paint, and their place in the page's tick listeners.
#include "app/WidgetTestSupport.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/InvisibleVertSlider.h"
#include "model/Binding.h"
#include "ui/plugins/DuckerScrollingGraph.h"
#include "ui/plugins/GraphTrace.h"
#include "ui/plugins/ScrollingGraph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace varnel::component
{
namespace
{
namespace ids = tree::ids;
using ref::PropertyPath;
using ref::PropertyPathList;
using ::testing::ElementsAre;
using ::testing::FloatEq;

// Makes a device value whose getter and setter read and write the given double in place, so a test
// changes what the device reports by assigning the field; the next pull then picks it up. The
// lambdas capture the field by reference, so it must outlive the value, as the GraphPage members
// do.
dev::Value<double> plain(double& field)
{
    return dev::Value<double>([&field] { return field; }, [&field](double v) { field = v; }, {});
}

// A six-channel page in miniature: the dynamics groups of one input, whose
// device values the test sets before pulling, and a clock the test moves.
class GraphPage final : public DeviceRoot
{
public:
    // Builds the tree Main, Input1, then the Compressor, Expander and Ducker groups, each property
    // backed by one of the fields below. These are the same names that Editor puts in its absolute
    // path, so a graph's relative paths find their values here.
    GraphPage()
    {
        // The compressor's four values include its threshold, which the graph binds separately
        // from its three traced paths; the expander has three values and the ducker five.
        auto* compressor = new tree::Group(ids::Compressor, {{ids::InLevel, plain(compressorLevel)},
                                                             {ids::Gain, plain(compressorGain)},
                                                             {ids::Makeup, plain(compressorMakeup)},
                                                             {ids::Threshold, plain(compressorThreshold)}});
        auto* expander = new tree::Group(ids::Expander, {{ids::InLevel, plain(expanderLevel)},
                                                         {ids::Gain, plain(expanderGain)},
                                                         {ids::Threshold, plain(expanderThreshold)}});
        auto* ducker = new tree::Group(ids::Ducker, {{ids::InLevel, plain(duckerLevel)},
                                                     {ids::Gain, plain(duckerGain)},
                                                     {ids::LeftLevel, plain(duckerLeft)},
                                                     {ids::RightLevel, plain(duckerRight)},
                                                     {ids::Threshold, plain(duckerThreshold)}});
        // Input1 has no properties of its own, only the three dynamics groups as children.
        auto* input = new tree::Group(ids::Input1, {}, {compressor, expander, ducker});
        // The list types are spelled out because a braced list cannot be deduced through
        // make_unique's forwarded arguments.
        tree.setRoot(std::make_unique<tree::Group>(ids::Main, std::initializer_list<tree::PropertyEntry>{},
                                                   std::initializer_list<tree::Group*>{input}));
    }

    tree::ParameterTree& getParameterTree() override { return tree; }

    // The page's poll tick: pull, then tell the listeners.
    void tick(juce::uint32 advanceMs = 20)
    {
        // The clock moves before the pull and the notification, so a sample taken in this tick is
        // stamped with the new time; tick(0) keeps a time the test set on nowMs directly.
        nowMs += advanceMs;
        // The pull comes before the notification, so the graphs sample this tick's values rather
        // than the previous tick's.
        tree.pull();
        notifyTickListeners();
    }

    // The returned clock reads nowMs through this page, so the page must outlive every graph given
    // the clock.
    MillisecondClock clock()
    {
        return [this] { return nowMs; };
    }

    tree::ParameterTree tree;
    // An unsigned 32-bit millisecond counter that wraps like a real one; starting at 50000 makes
    // the first default tick land at 50020.
    juce::uint32 nowMs = 50000;
    // With these defaults the compressor's second trace is -6 - 4 = -10, and the expander's is -50
    // + -10 = -60 because its level lies below its -40 threshold.
    double compressorLevel = -30.0, compressorGain = -6.0, compressorMakeup = 4.0, compressorThreshold = -20.0;
    double expanderLevel = -50.0, expanderGain = -10.0, expanderThreshold = -40.0;
    // With these defaults the ducker's gain trace is -24 + -12 = -36, and its output is max(-18,
    // -9) + -12 = -21.
    double duckerLevel = -24.0, duckerGain = -12.0, duckerLeft = -18.0, duckerRight = -9.0, duckerThreshold = -30.0;
};

// The editor's place in the tree: the graph's relative paths resolve below it.
struct Editor : juce::Component, ref::Identity
{
    // The editor's path is absolute (flag false), unlike the graph's paths from paths(), which are
    // built with true.
    explicit Editor(const juce::Identifier& group)
        : ref::Identity(PropertyPathList(PropertyPath({ids::Main, ids::Input1, group}, false)))
    {
    }
};

// Builds relative one-name paths in the given order. The order matters: the graph traces them by
// index, and it appends the threshold path unless the list already holds it.
PropertyPathList paths(std::initializer_list<juce::Identifier> names)
{
    PropertyPathList list;
    for (const auto& name : names)
        list.add(PropertyPath(name, true));
    return list;
}

// The compressor's second trace ignores the level and is gain minus makeup; the defaults give -6 -
// 4 = -10.
float compressorTrace(float, float gain, float makeup)
{
    return gain - makeup;
}

// Below its threshold the expander's trace is the level plus the gain; at or above it, the level
// itself. A level equal to the threshold takes the second branch.
float expanderTrace(float level, float gain, float threshold)
{
    return threshold > level ? level + gain : level;
}

// A compressor's or expander's graph inside its editor, bound to the page.
struct BoundGraph
{
    // The -66 to 0 pair is the traces' dB range (the box maps 0 to its top and -66 to its bottom),
    // and -60 to -1 is the threshold range that the slider test also uses. The graph's 588 by 315
    // size is the box the GraphTrace tests use.
    BoundGraph(GraphPage& page, const juce::Identifier& group, PropertyPathList traced,
               ScrollingGraph::TraceFunction function, palette::ColourId colourId = palette::orangeAccent)
        : editor(group)
    {
        graph =
            std::make_unique<ScrollingGraph>(std::move(traced), PropertyPath(ids::Threshold, true), &page,
                                             std::move(function), -66.0f, 0.0f, -60.0f, -1.0f, colourId, page.clock());
        editor.setBounds(0, 0, 945, 593);
        editor.addAndMakeVisible(*graph);
        graph->setBounds(92, 91, 588, 315);
        // Binding comes last, once the graph sits inside the editor, so that binding from the
        // editor reaches the graph.
        tree::bindComponentTree(&editor, page.tree.root.get());
    }

    // Returning a braced list builds the result in place, which works although the move
    // constructor is deleted.
    static BoundGraph compressor(GraphPage& page)
    {
        return {page, ids::Compressor, paths({ids::InLevel, ids::Gain, ids::Makeup}), compressorTrace};
    }
    static BoundGraph expander(GraphPage& page)
    {
        // The expander traces its threshold as the third value, so the threshold path is already
        // in the list and is not appended again.
        return {page, ids::Expander, paths({ids::InLevel, ids::Gain, ids::Threshold}), expanderTrace,
                palette::blueAccent};
    }

    // BoundGraph stays where it was built, because its graph is a child of the editor held inside
    // it. Deleting the move also removes the copy, so the factories rely on the in-place return,
    // and the deletion test uses make_unique.
    BoundGraph(BoundGraph&&) = delete;

    Editor editor;
    std::unique_ptr<ScrollingGraph> graph;
};

// The ducker's graph inside its editor, laid out and bound like BoundGraph. It takes two trace
// functions and no colour.
struct BoundDucker
{
    explicit BoundDucker(GraphPage& page) : editor(ids::Ducker)
    {
        // Four traced values, with the threshold appended as the fifth path. The first function
        // gives the gain trace (level plus gain), and the second gives the output (the louder side
        // plus gain).
        graph = std::make_unique<DuckerScrollingGraph>(
            paths({ids::InLevel, ids::Gain, ids::LeftLevel, ids::RightLevel}), PropertyPath(ids::Threshold, true),
            &page, [](float level, float gain) { return level + gain; },
            [](float gain, float left, float right) { return std::max(left, right) + gain; }, -66.0f, 0.0f, -60.0f,
            -1.0f, page.clock());
        editor.setBounds(0, 0, 945, 593);
        editor.addAndMakeVisible(*graph);
        graph->setBounds(92, 91, 588, 315);
        tree::bindComponentTree(&editor, page.tree.root.get());
    }

    Editor editor;
    std::unique_ptr<DuckerScrollingGraph> graph;
};

// The dB values of a trace in stored order, newest first.
std::vector<float> values(const GraphTrace& trace)
{
    std::vector<float> out;
    for (const auto& sample : trace.samples)
        out.push_back(sample.valueDb);
    return out;
}

// Sample times are stored as int; they are cast back to the unsigned counter type so that stamps
// near the wrap compare with unsigned expectations.
std::vector<juce::uint32> times(const GraphTrace& trace)
{
    std::vector<juce::uint32> out;
    for (const auto& sample : trace.samples)
        out.push_back(static_cast<juce::uint32>(sample.timeMs));
    return out;
}

// Collects the first point of each path element, which for the move and line elements of a trace
// path is one point per vertex.
std::vector<juce::Point<float>> pathPoints(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        points.emplace_back(it.x1, it.y1);
    return points;
}

// ---- Binding ----

TEST(ScrollingGraph, BindsTheTracedPathsAndTheThresholdOnce)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;

    // The compressor traces three paths, so its threshold is appended fourth, at index 3.
    const BoundGraph compressor = BoundGraph::compressor(page);
    EXPECT_EQ(compressor.graph->getPaths(), paths({ids::InLevel, ids::Gain, ids::Makeup, ids::Threshold}));
    EXPECT_EQ(compressor.graph->getThresholdIndex(), 3);
    EXPECT_FLOAT_EQ(compressor.graph->getThresholdDb(), -20.0f) << "binding loads the threshold";

    const BoundGraph expander = BoundGraph::expander(page);
    EXPECT_EQ(expander.graph->getPaths(), paths({ids::InLevel, ids::Gain, ids::Threshold}))
        << "the threshold is the expander's third traced value";
    EXPECT_EQ(expander.graph->getThresholdIndex(), 2);
    EXPECT_FLOAT_EQ(expander.graph->getThresholdDb(), -40.0f);

    BoundDucker ducker(page);
    EXPECT_EQ(ducker.graph->getPaths(),
              paths({ids::InLevel, ids::Gain, ids::LeftLevel, ids::RightLevel, ids::Threshold}));
    EXPECT_EQ(ducker.graph->getThresholdIndex(), 4);
    EXPECT_FLOAT_EQ(ducker.graph->getThresholdDb(), -30.0f);

    // The pull made during binding loads the threshold but adds no sample.
    EXPECT_THAT(values(compressor.graph->getLevelTrace()), ::testing::IsEmpty()) << "binding takes no sample";
}

TEST(ScrollingGraph, AThresholdChangeMovesTheLineAtOnce)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    const BoundGraph compressor = BoundGraph::compressor(page);
    page.compressorThreshold = -7.5;
    // A bare pull with no tick is enough to update the threshold.
    page.tree.pull();
    EXPECT_FLOAT_EQ(compressor.graph->getThresholdDb(), -7.5f);
}

TEST(ScrollingGraph, AnUnboundGraphStartsWithTheLowestThresholdAndSamplesNothing)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    ScrollingGraph graph(paths({ids::InLevel, ids::Gain, ids::Makeup}), PropertyPath(ids::Threshold, true), &page,
                         compressorTrace, -66.0f, 0.0f, -60.0f, -1.0f, palette::orangeAccent, page.clock());
    // Never bound, the graph takes the bottom of the threshold range, -60.
    EXPECT_FLOAT_EQ(graph.getThresholdDb(), -60.0f);
    EXPECT_TRUE(graph.isOpaque());
    page.tick();
    // This 200 ms step is well past the sampling spacing, so the empty trace comes from being
    // unbound and not from the spacing rule.
    page.tick(200);
    EXPECT_TRUE(graph.getLevelTrace().samples.empty());
}

// ---- Sampling on the tick ----

TEST(ScrollingGraph, SamplesOnTheFirstTickThenOnlyAfter101Milliseconds)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    const BoundGraph compressor = BoundGraph::compressor(page);

    page.tick(); // 50020: the first tick samples at once
    for (int i = 0; i < 12; ++i)
        page.tick(); // 50040 .. 50260 in 20 ms steps
    // 50120 is only 100 ms after 50020, so the next sample waits for 50140 (120 ms); 50260 follows
    // 120 ms after that.
    EXPECT_THAT(times(compressor.graph->getLevelTrace()), ElementsAre(50260u, 50140u, 50020u))
        << "every sixth 20 ms tick, newest first";
}

// The spacing is measured from the newest sample, unsigned, so it survives
// the counter's wrap-around.
TEST(ScrollingGraph, SpacingRuleAtItsEdges)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    const struct
    {
        juce::uint32 firstMs;
        juce::uint32 laterMs;
        bool samples;
    } cases[] = {
        {1000, 1100, false},
        {1000, 1101, true},
        {0xFFFFFFF0u, 0x53u, false}, // 99 ms across the wrap
        {0xFFFFFFF0u, 0x55u, true},  // 101 ms across the wrap
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh page and graph, so no sample from an earlier case counts.
        GraphPage page;
        const BoundGraph compressor = BoundGraph::compressor(page);
        // The time is set directly and tick(0) adds nothing, so the first sample is stamped
        // exactly firstMs; the first tick always samples.
        page.nowMs = c.firstMs;
        page.tick(0);
        page.nowMs = c.laterMs;
        page.tick(0);
        EXPECT_EQ(compressor.graph->getLevelTrace().samples.size(), c.samples ? 2u : 1u)
            << c.firstMs << " -> " << c.laterMs;
    }
}

// A change of level, gain or the third traced value makes the next tick
// sample at once; the compressor's threshold is not traced and does not.
TEST(ScrollingGraph, ATracedValueChangeSamplesOnTheNextTick)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    const struct
    {
        const char* name;
        bool expander;
        double GraphPage::*field;
        bool samplesAtOnce;
    } cases[] = {
        {"compressor level", false, &GraphPage::compressorLevel, true},
        {"compressor gain", false, &GraphPage::compressorGain, true},
        {"compressor makeup", false, &GraphPage::compressorMakeup, true},
        {"compressor threshold", false, &GraphPage::compressorThreshold, false},
        {"expander level", true, &GraphPage::expanderLevel, true},
        {"expander gain", true, &GraphPage::expanderGain, true},
        {"expander threshold", true, &GraphPage::expanderThreshold, true},
    };
    for (const auto& c : cases)
    {
        GraphPage page;
        // A case picks its graph, and the pointer-to-member field names the device value to
        // change.
        const BoundGraph bound = c.expander ? BoundGraph::expander(page) : BoundGraph::compressor(page);
        page.tick();
        // The first tick samples; the second, 20 ms later, does not, leaving exactly one sample.
        page.tick();
        ASSERT_EQ(bound.graph->getLevelTrace().samples.size(), 1u) << c.name;

        page.*c.field += 3.0;
        page.tick(); // the pull delivers the change before the graph's tick
        EXPECT_EQ(bound.graph->getLevelTrace().samples.size(), c.samplesAtOnce ? 2u : 1u) << c.name;
        // Another 20 ms tick is too soon after the early sample, and for the threshold case still
        // only 60 ms after the first, so the count stays put.
        page.tick();
        EXPECT_EQ(bound.graph->getLevelTrace().samples.size(), c.samplesAtOnce ? 2u : 1u)
            << c.name << ": one change, one early sample";
    }
}

TEST(ScrollingGraph, RecordsTheLevelAndTheComputedTraceInPathOrder)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    const BoundGraph compressor = BoundGraph::compressor(page);
    const BoundGraph expander = BoundGraph::expander(page);

    page.tick(); // compressor: -30, -6 - 4; expander below its threshold -40: -50 + -10
    page.compressorLevel = -12.0;
    page.compressorGain = -1.5;
    page.expanderLevel = -25.0; // above the threshold: the level itself
    // 120 ms passes the spacing rule, so this tick samples no matter which values changed.
    page.tick(120);

    EXPECT_THAT(values(compressor.graph->getLevelTrace()), ElementsAre(FloatEq(-12.0f), FloatEq(-30.0f)));
    // The newest second-trace value is -1.5 - 4 = -5.5, after the first sample's -6 - 4 = -10.
    EXPECT_THAT(values(compressor.graph->getSecondTrace()), ElementsAre(FloatEq(-5.5f), FloatEq(-10.0f)));
    EXPECT_THAT(values(expander.graph->getLevelTrace()), ElementsAre(FloatEq(-25.0f), FloatEq(-50.0f)));
    // The expander's level -25 is now above its -40 threshold, so the trace is the level itself;
    // before it was -50 + -10 = -60.
    EXPECT_THAT(values(expander.graph->getSecondTrace()), ElementsAre(FloatEq(-25.0f), FloatEq(-60.0f)));
    EXPECT_EQ(times(compressor.graph->getSecondTrace()), times(compressor.graph->getLevelTrace()));
}

TEST(ScrollingGraph, TheTraceFunctionGetsLevelGainAndThirdValue)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    std::vector<std::tuple<float, float, float>> calls;
    const BoundGraph compressor(page, ids::Compressor, paths({ids::InLevel, ids::Gain, ids::Makeup}),
                                [&calls](float level, float gain, float third) {
                                    calls.emplace_back(level, gain, third);
                                    return 0.0f;
                                });
    page.tick();
    // One tick gives one call, with the values in traced-path order: level, gain, then makeup as
    // the third.
    EXPECT_THAT(calls, ElementsAre(std::make_tuple(-30.0f, -6.0f, 4.0f)));
}

// ---- Traces ----

TEST(GraphTrace, KeepsAtMostAThousandSamplesNewestFirst)
{
    GraphTrace trace(-66.0f, 0.0f);
    // Room for the full capacity is reserved when the trace is built.
    EXPECT_GE(trace.samples.capacity(), GraphTrace::capacity);
    // Times 0 to 1000 with values 0 to -1000, added oldest first; each new sample goes to the
    // front.
    for (int i = 0; i < 1001; ++i)
        trace.addSample({i, static_cast<float>(-i)});
    ASSERT_EQ(trace.samples.size(), 1000u);
    EXPECT_EQ(trace.samples.front().timeMs, 1000);
    EXPECT_EQ(trace.samples.back().timeMs, 1) << "the 1001st sample drops the oldest";
    // Once full, every further sample drops the oldest remaining one, here time 1.
    trace.addSample({2000, 0.0f});
    EXPECT_EQ(trace.samples.size(), 1000u);
    EXPECT_EQ(trace.samples.back().timeMs, 2);
}

TEST(GraphTrace, MapsDecibelsOntoTheBox)
{
    // y = top + (0 - dB) / 66 * height; for example, -33 is half of 66, which gives 157.5 of 315.
    // Values outside the range are not clamped.
    const GraphTrace trace(-66.0f, 0.0f);
    const juce::Rectangle<float> box(0.0f, 0.0f, 588.0f, 315.0f);
    const struct
    {
        float db;
        float y;
    } cases[] = {
        {0.0f, 0.0f},
        {-66.0f, 315.0f},
        {-33.0f, 157.5f},
        {-1.0f, 315.0f - 65.0f / 66.0f * 315.0f},
        {-100.0f, 315.0f + 34.0f / 66.0f * 315.0f}, // below the range: below the box
        {6.0f, -6.0f / 66.0f * 315.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(trace.valueToY(c.db, box), c.y, 1e-3f) << c.db;
    EXPECT_NEAR(trace.valueToY(-33.0f, box.translated(10.0f, 20.0f)), 177.5f, 1e-3f) << "from the box's top";
}

// The newest value is held from the right edge to its sample's x; older ones
// follow at 0.08 px per millisecond of age; the first one at or beyond the
// left edge is drawn there and those after it are dropped.
TEST(GraphTrace, BuildsItsPathFromTheRightEdgeAndDropsWhatScrolledOut)
{
    const juce::Rectangle<float> box(0.0f, 0.0f, 588.0f, 315.0f);
    const struct
    {
        const char* name;
        std::vector<juce::uint32> agesMs; // newest first
        float lastX;
        std::size_t kept;
    } cases[] = {
        {"one fresh sample", {0}, 588.0f, 1},
        {"one old sample", {1000}, 508.0f, 1},
        {"all on screen", {100, 1000, 5000}, 188.0f, 3},
        {"one at the left edge exactly", {0, 7350, 7400, 9000}, 0.0f, 2},
        {"one beyond the left edge", {0, 8000, 9000}, 0.0f, 2},
    };
    const juce::uint32 now = 100000;
    for (const auto& c : cases)
    {
        GraphTrace trace(-66.0f, 0.0f);
        // Added oldest first, so that addSample leaves the newest at the front, matching agesMs.
        for (auto it = c.agesMs.rbegin(); it != c.agesMs.rend(); ++it)
            trace.addSample({static_cast<int>(now - *it), -33.0f});
        juce::Path path;
        // buildPath returns the x of the last point it drew; for example, 1000 ms old gives 588 -
        // 80 = 508.
        EXPECT_FLOAT_EQ(trace.buildPath(path, box, now), c.lastX) << c.name;
        EXPECT_EQ(trace.samples.size(), c.kept) << c.name;

        const auto points = pathPoints(path);
        // One starting point at the right edge, at the newest value's height (-33 maps to 157.5),
        // plus one point per kept sample.
        ASSERT_EQ(points.size(), c.kept + 1) << c.name;
        EXPECT_EQ(points.front(), juce::Point<float>(588.0f, 157.5f)) << c.name;
        for (std::size_t i = 0; i < c.kept; ++i)
            EXPECT_NEAR(points[i + 1].x, std::max(0.0f, 588.0f - static_cast<float>(c.agesMs[i]) * 0.08f), 1e-3f)
                << c.name << " point " << i;
    }
}

TEST(GraphTrace, AgesAcrossTheCounterWrap)
{
    GraphTrace trace(-66.0f, 0.0f);
    trace.addSample({static_cast<int>(0xFFFFFF00u), -10.0f}); // 0x100 + 0x50 = 336 ms before "now"
    juce::Path path;
    // The age is computed with unsigned wrap, 0x50 - 0xFFFFFF00 = 336, so the point is at 588 -
    // 26.88.
    EXPECT_NEAR(trace.buildPath(path, {0.0f, 0.0f, 588.0f, 315.0f}, 0x50u), 588.0f - 336.0f * 0.08f, 1e-3f);
}

// ---- Painting ----

class GraphPaint : public ::testing::Test
{
protected:
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;

    static juce::Colour colour(palette::ColourId id) { return varnel::test::paletteColour(id); }

    // True when every row from fromY up to, but not including, toY in column x is near the colour,
    // at near's default tolerance.
    static bool isColumnOf(const juce::Image& image, int x, int fromY, int toY, juce::Colour colour)
    {
        for (int y = fromY; y < toY; ++y)
            if (!varnel::test::near(image.getPixelAt(x, y), colour))
                return false;
        return true;
    }
};

TEST_F(GraphPaint, AnEmptyGraphShowsTheBackgroundAndTheThresholdLine)
{
    const BoundGraph compressor = BoundGraph::compressor(page);
    page.compressorThreshold = -1.0;
    page.tree.pull();
    // No tick was made, so only the background and the threshold line are painted.
    const auto image = varnel::test::snapshot(*compressor.graph);
    varnel::test::keepSnapshot(image, "scrolling-graph-empty");

    const auto background = colour(palette::panelBackground);
    const auto line = colour(palette::graphLevelLine);
    // The line is checked over columns 1 to 586 only, leaving the two edge columns out.
    EXPECT_EQ(varnel::test::countColour(image, {1, 4, 586, 1}, line), 586) << "the line lies on row 4 (y 4.5)";
    EXPECT_EQ(varnel::test::countColour(image, {0, 0, 588, 4}, background), 588 * 4);
    EXPECT_EQ(varnel::test::countColour(image, {0, 5, 588, 310}, background), 588 * 310);
}

TEST_F(GraphPaint, TheThresholdLineFollowsTheValueAndWidensWhileHeld)
{
    const BoundGraph compressor = BoundGraph::compressor(page);
    const auto line = colour(palette::graphLevelLine);
    const auto background = colour(palette::panelBackground);
    // The -60 threshold sits at 60 / 66 * 315 = 286.36.
    page.compressorThreshold = -60.0; // y 286.36 -> row 286, line at 285.5
    page.tree.pull();

    auto image = varnel::test::snapshot(*compressor.graph);
    EXPECT_EQ(varnel::test::countColour(image, {1, 285, 586, 1}, line), 586);
    EXPECT_EQ(varnel::test::countColour(image, {0, 284, 588, 1}, background), 588);
    EXPECT_EQ(varnel::test::countColour(image, {0, 286, 588, 1}, background), 588);

    // Highlighting changes only the line's width: the same row stays line-coloured and only its
    // neighbours change.
    compressor.graph->setThresholdHighlighted(true);
    EXPECT_TRUE(compressor.graph->isThresholdHighlighted());
    image = varnel::test::snapshot(*compressor.graph);
    varnel::test::keepSnapshot(image, "scrolling-graph-threshold-held");
    EXPECT_EQ(varnel::test::countColour(image, {1, 285, 586, 1}, line), 586);
    EXPECT_EQ(varnel::test::countColour(image, {0, 284, 588, 1}, background), 0) << "2 px wide: rows beside it blend";
    EXPECT_EQ(varnel::test::countColour(image, {0, 286, 588, 1}, background), 0);

    // Releasing the highlight brings back pure background beside the line.
    compressor.graph->setThresholdHighlighted(false);
    image = varnel::test::snapshot(*compressor.graph);
    EXPECT_EQ(varnel::test::countColour(image, {0, 284, 588, 1}, background), 588);
}

TEST_F(GraphPaint, TheLevelIsFilledBelowItsLineAndTheSecondTraceIsALine)
{
    const BoundGraph compressor = BoundGraph::compressor(page);
    page.compressorThreshold = -60.0;
    page.compressorLevel = -33.0; // y 157.5
    page.compressorGain = -20.0;
    page.compressorMakeup = 2.0; // second trace -22: y 105
    // The first tick samples at 50020; the 2000 ms step then samples at 52020, both with the same
    // values.
    page.tick();
    page.tick(2000);
    page.nowMs += 1000; // samples 1 s and 3 s old: at x 508 and 348

    const auto image = varnel::test::snapshot(*compressor.graph);
    varnel::test::keepSnapshot(image, "scrolling-graph-compressor");

    const auto background = colour(palette::panelBackground);
    const auto level = colour(palette::greenAccent);
    // The fill is the level colour moved 75% of the way to the background.
    const auto fill = level.interpolatedWith(background, 0.75f);
    const auto second = colour(palette::orangeAccent);

    // Between the samples and right of the newest one: filled from below the
    // level line to the threshold line, background between the traces.
    for (int x : {400, 560})
    {
        // Rows 160 to 284 lie between the level line near 157.5 and the threshold line at row 285.
        EXPECT_TRUE(isColumnOf(image, x, 160, 285, fill)) << x;
        EXPECT_TRUE(isColumnOf(image, x, 110, 156, background)) << x;
        EXPECT_TRUE(varnel::test::near(image.getPixelAt(x, 157), level, 40)) << x << ": the level line, 1.5 px wide";
        const auto orangeish = [&](juce::Colour c) {
            // The line is antialiased, so it is recognised by its hue and some red rather than by
            // an exact colour.
            return c.getRed() > 0x60 && std::abs(c.getHue() - second.getHue()) < 0.05f;
        };
        EXPECT_GT(varnel::test::countPixels(image, {x, 103, 1, 4}, orangeish), 0)
            << x << ": the second trace's line at y 105";
        EXPECT_TRUE(isColumnOf(image, x, 0, 103, background)) << x;
    }

    // Left of the oldest sample (x 348) nothing was recorded.
    EXPECT_TRUE(isColumnOf(image, 300, 0, 285, background));
}

TEST_F(GraphPaint, ALevelBelowTheRangeFillsNothingVisible)
{
    const BoundGraph compressor = BoundGraph::compressor(page);
    page.compressorThreshold = -60.0;
    page.compressorLevel = -100.0;
    page.compressorGain = 0.0;
    // The second trace is 0 - 70 = -70.
    page.compressorMakeup = 70.0; // the second trace at -70, below the range too
    page.tick();
    page.nowMs += 500;
    const auto image = varnel::test::snapshot(*compressor.graph);
    // Rows stop at 285, so the threshold line at row 285 is not counted; column 587 covers the
    // right edge where the newest value is held.
    for (int x : {100, 300, 500, 560, 587})
        EXPECT_TRUE(isColumnOf(image, x, 0, 285, colour(palette::panelBackground))) << x;
}

TEST_F(GraphPaint, TheDuckerFillsTheOutputAndStrokesLevelAndGain)
{
    BoundDucker ducker(page);
    page.duckerThreshold = -60.0;
    page.duckerLevel = -11.0; // y 52.5
    page.duckerGain = -22.0;  // gain trace -11 + -22 = -33: y 157.5
    page.duckerLeft = -50.0;
    page.duckerRight = -22.0; // output max(-50, -22) + -22 = -44: y 210
    page.tick();
    // 250 ms at 0.08 px per ms is 20 px left of the right edge; column 575 lies in the held part
    // to the right of the sample.
    page.nowMs += 250; // the sample at x 568

    const auto image = varnel::test::snapshot(*ducker.graph);
    varnel::test::keepSnapshot(image, "scrolling-graph-ducker");

    const auto background = colour(palette::panelBackground);
    const auto output = colour(palette::greenAccent);
    const auto fill = output.interpolatedWith(background, 0.75f);
    // The output fill runs below the output line at y 210 down to the threshold line at row 285.
    EXPECT_TRUE(isColumnOf(image, 575, 213, 285, fill));
    EXPECT_TRUE(varnel::test::near(image.getPixelAt(575, 210), output, 40));
    // The ducker's colours are fixed (blue level, orange gain, green output), since its
    // constructor takes no colour.
    EXPECT_TRUE(varnel::test::near(image.getPixelAt(575, 52), colour(palette::blueAccent), 40)) << "the level in blue";
    EXPECT_TRUE(varnel::test::near(image.getPixelAt(575, 157), colour(palette::orangeAccent), 40))
        << "the gain in orange";
    EXPECT_TRUE(isColumnOf(image, 575, 60, 150, background));
    EXPECT_TRUE(isColumnOf(image, 500, 0, 285, background)) << "left of the only sample";

    EXPECT_THAT(values(ducker.graph->getGainTrace()), ElementsAre(FloatEq(-33.0f)));
    EXPECT_THAT(values(ducker.graph->getOutputTrace()), ElementsAre(FloatEq(-44.0f)));
}

// ---- The ducker's sampling ----

TEST(DuckerScrollingGraph, AnyTracedValueChangeSamplesOnTheNextTick)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    const struct
    {
        const char* name;
        double GraphPage::*field;
        bool samplesAtOnce;
    } cases[] = {
        {"level", &GraphPage::duckerLevel, true},          {"gain", &GraphPage::duckerGain, true},
        {"left level", &GraphPage::duckerLeft, true},      {"right level", &GraphPage::duckerRight, true},
        {"threshold", &GraphPage::duckerThreshold, false},
    };
    for (const auto& c : cases)
    {
        GraphPage page;
        BoundDucker ducker(page);
        page.tick();
        page.tick();
        ASSERT_EQ(ducker.graph->getLevelTrace().samples.size(), 1u) << c.name;
        page.*c.field += 3.0;
        page.tick();
        EXPECT_EQ(ducker.graph->getLevelTrace().samples.size(), c.samplesAtOnce ? 2u : 1u) << c.name;
        // 120 ms passes the spacing rule, so one more sample comes whichever value changed.
        page.tick(120);
        EXPECT_EQ(ducker.graph->getLevelTrace().samples.size(), c.samplesAtOnce ? 3u : 2u) << c.name;
    }
}

// ---- Threshold slider ----

TEST(ScrollingGraph, PlacesTheThresholdSliderOnTheThresholdRange)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    const BoundGraph compressor = BoundGraph::compressor(page);
    BoundDucker ducker(page);
    // A 27 by 29 handle with its double-resolution 54 by 58 image.
    const MultiRes handle{varnel::test::solidImage(27, 29, juce::Colours::white),
                          varnel::test::solidImage(54, 58, juce::Colours::white)};
    InvisibleVertSlider slider(PropertyPathList(PropertyPath(ids::Threshold, true)), -60.0, -1.0, {}, handle);

    compressor.graph->placeThresholdSlider(slider);
    // For the 588 by 315 graph at (92, 91), the range ends -1 and -60 fall on rows 5 and 286. That
    // gives x 92 + 588 - 13 - 50 = 617, y 91 + 5 - 14 = 82 and height 29 + 281 = 310; 13 and 14
    // match half the handle's 27 by 29, rounded down.
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(617, 82, 27, 310));

    ducker.graph->placeThresholdSlider(slider);
    // The ducker has the same bounds and threshold range, so it gives the same slider bounds.
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(617, 82, 27, 310));

    compressor.graph->setBounds(10, 20, 300, 132); // yTop 2, yBottom 120
    compressor.graph->placeThresholdSlider(slider);
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(10 + 300 - 13 - 50, 20 + 2 - 14, 27, 29 + 118));
}

// ---- Tick listeners ----

TEST(ScrollingGraph, JoinsThePagesTickListenersForItsLifetime)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    {
        const BoundGraph compressor = BoundGraph::compressor(page);
        BoundDucker ducker(page);
        // Listeners are kept in order of construction, and each graph joins when it is constructed
        // with a page.
        EXPECT_THAT(page.getTickListeners(), ElementsAre(static_cast<Distributor::Listener*>(compressor.graph.get()),
                                                         static_cast<Distributor::Listener*>(ducker.graph.get())));
        EXPECT_EQ(compressor.graph->getDeviceRoot(), &page);
    }
    // Leaving the scope destroys both graphs, and each one leaves the page's list.
    EXPECT_TRUE(page.getTickListeners().empty());
}

TEST(ScrollingGraph, AGraphDeletedDuringATickIsNotCalledAfterwards)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    GraphPage page;
    // Built before the closer, so this graph comes first in the page's listeners.
    auto first = std::make_unique<BoundGraph>(page, ids::Compressor, paths({ids::InLevel, ids::Gain, ids::Makeup}),
                                              compressorTrace);

    // Closing an editor from inside the round: a listener ahead of the graph deletes it.
    struct Closer final : Distributor::Listener
    {
        // The closer joins in its constructor and leaves in its destructor, so its place in the
        // list falls between the two graphs.
        explicit Closer(DeviceRoot& rootToUse) : root(rootToUse) { root.addTickListener(this); }
        ~Closer() override { root.removeTickListener(this); }
        // Resetting victim destroys the expander's editor and graph while the page is still
        // calling listeners.
        void onTick() override { victim.reset(); }
        DeviceRoot& root;
        std::unique_ptr<BoundGraph> victim;
    };
    Closer closer(page);
    auto second = std::make_unique<BoundGraph>(page, ids::Expander, paths({ids::InLevel, ids::Gain, ids::Threshold}),
                                               expanderTrace);
    const auto* survivor = first->graph.get();
    // The closer now owns the second graph, and the local is left empty.
    closer.victim = std::move(second);

    page.tick(); // the closer deletes the expander graph before its turn
    EXPECT_EQ(survivor->getLevelTrace().samples.size(), 1u);
    // The deleted graph has left the list, while the survivor and the closer keep their order.
    EXPECT_THAT(page.getTickListeners(), ElementsAre(static_cast<const Distributor::Listener*>(survivor),
                                                     static_cast<Distributor::Listener*>(&closer)));
    // 120 ms later the survivor samples again, so the round that deleted a listener did not stop
    // later ticks.
    page.tick(120);
    EXPECT_EQ(survivor->getLevelTrace().samples.size(), 2u);
}

TEST(ScrollingGraph, ANullPageIsNoListenerList)
{
    varnel::test::DefaultLookAndFeel lookAndFeel;
    // Built without a clock argument and with no page; constructing it this way is allowed.
    const ScrollingGraph graph(paths({ids::InLevel}), PropertyPath(ids::Threshold, true), nullptr, compressorTrace,
                               -66.0f, 0.0f, -60.0f, -1.0f, palette::orangeAccent);
    EXPECT_EQ(graph.getDeviceRoot(), nullptr);
}
} // namespace
} // namespace varnel::component
