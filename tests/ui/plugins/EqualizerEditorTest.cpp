// The equalizer editor over the six-channel tree of a MARSK on the stand-in
// driver: where its widgets sit, what each is bound to, the type selectors,
// the band switches and when the curve is computed.
#if !defined(_WIN32)

#include "PluginTestSupport.h"
#include "PresetTestSupport.h"
#include "ui/plugins/EqualizerComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::component
{
namespace
{
using plugin_test::StandinPage;
using plugin_test::Strip;
using ::testing::ElementsAre;
namespace ids = tree::ids;

class EqualizerEditorTest : public ::testing::Test
{
protected:
    // Every editor built without an explicit strip works on Input1.
    EqualizerEditorTest() : strip(ids::Input1) {}

    // Replaces any previous editor. The result is not bound, so its widgets have no paths; that is
    // enough for the layout and text tests.
    EqualizerComponent& makeEditor(Strip* channel = nullptr)
    {
        editor = std::make_unique<EqualizerComponent>(channel != nullptr ? channel : &strip, &page);
        return *editor;
    }

    // Binding attaches the widgets to the page's tree; the tests that read or write device values
    // need this.
    EqualizerComponent& boundEditor(Strip* channel = nullptr)
    {
        makeEditor(channel);
        tree::bindComponentTree(editor.get(), page.tree.root.get());
        return *editor;
    }

    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TemporaryHome home;
    StandinPage page;
    Strip strip;
    // Declared last so it is destroyed first, before the strip and page it points to.
    std::unique_ptr<EqualizerComponent> editor;
};

TEST_F(EqualizerEditorTest, WidgetsSitWhereTheLayoutPutsThem)
{
    // The editor's default size is 945 by 593.
    auto& e = makeEditor();
    auto& bands = e.getBandsPanel();
    auto& band = bands.getBand(0);
    auto& meters = e.getMetersPanel();
    // Bounds are relative to each widget's parent. Band columns sit in the bands panel; a band's
    // switch, name and type sit in its column; meters, scale and gain knob sit in the meters
    // panel. The panels share edges: bands 451 + 118 and meters 54 + 515 both end at 569, where
    // the status line starts, and 745 + 200 fills the width of 945.
    const struct
    {
        const char* name;
        juce::Component& widget;
        juce::Rectangle<int> bounds;
    } rows[] = {
        {"editor", e, {0, 0, 945, 593}},
        {"power", e.getPowerButton(), {38, 14, 25, 25}},
        {"title", e.getTitleLabel(), {71, 14, 180, 25}},
        {"preset label", e.getPresetLabel(), {307, 14, 56, 25}},
        {"selector", e.getPresetSelector(), {363, 14, 237, 25}},
        {"status line", e.getStatusLine(), {0, 569, 945, 24}},
        {"bands panel", bands, {0, 451, 745, 118}},
        {"meters panel", meters, {745, 54, 200, 515}},
        {"graph", e.getGraph(), {81, 112, 619, 329}},
        {"band 1", bands.getBand(0), {10, 0, 178, 118}},
        {"band 2", bands.getBand(1), {188, 0, 178, 118}},
        {"band 3", bands.getBand(2), {366, 0, 178, 118}},
        {"band 4", bands.getBand(3), {544, 0, 178, 118}},
        {"band switch", band.getEnableButton(), {26, 31, 25, 25}},
        {"band name", band.getNameLabel(), {56, 31, 95, 25}},
        {"band type", band.getTypeSelector(), {26, 61, 125, 25}},
        {"In meter", meters.getInMeter(), {44, 41, 13, 293}},
        {"Out meter", meters.getOutMeter(), {142, 41, 13, 293}},
        {"scale", meters.getScale(), {79, 36, 41, 303}},
        {"gain knob", meters.getGainKnob(), {44, 399, 112, 112}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.widget.getBounds(), row.bounds) << row.name;

    // The captions: exactly as wide as their text and border, centred under their meters.
    for (auto* label : {&meters.getInLabel(), &meters.getOutLabel(), &meters.getGainLabel()})
    {
        const auto font = label->getFont();
        EXPECT_EQ(label->getWidth(), static_cast<int>(std::ceil(font.getStringWidthFloat(label->getText())))
                                         + label->getBorderSize().getLeftAndRight())
            << label->getText();
        EXPECT_EQ(label->getHeight(),
                  static_cast<int>(std::ceil(font.getHeight())) + label->getBorderSize().getTopAndBottom());
    }
    EXPECT_EQ(meters.getInLabel().getY(), 342);
    EXPECT_EQ(meters.getOutLabel().getY(), 342);
    EXPECT_EQ(meters.getGainLabel().getY(), 375);
    // Rectangle centres round down: the In meter's is 44 + 13 / 2 = 50. The 100 below is the gain
    // knob's centre, 44 + 112 / 2.
    EXPECT_LE(std::abs(meters.getInLabel().getBounds().getCentreX() - meters.getInMeter().getBounds().getCentreX()), 1);
    EXPECT_LE(std::abs(meters.getOutLabel().getBounds().getCentreX() - meters.getOutMeter().getBounds().getCentreX()),
              1);
    EXPECT_LE(std::abs(meters.getGainLabel().getBounds().getCentreX() - 100), 1);
}

TEST_F(EqualizerEditorTest, AnotherSizeMovesThePanelsButNotTheGraph)
{
    auto& e = makeEditor();
    // When there is room, both panels stretch down to 24 above the bottom edge. At 1000 by 700
    // that gives heights 700 - 24 - 451 = 225 and 700 - 24 - 54 = 622, and a meters width of 1000
    // - 745 = 255. Smaller sizes clamp widths and heights at zero. The graph keeps its 619 by 329
    // size in every case and moves only at height 40, to y 98.
    const struct
    {
        int width;
        int height;
        juce::Rectangle<int> bands;
        juce::Rectangle<int> meters;
        juce::Rectangle<int> graph;
    } sizes[] = {
        {1000, 700, {0, 451, 745, 225}, {745, 54, 255, 622}, {81, 112, 619, 329}},
        {700, 500, {0, 451, 700, 25}, {700, 54, 0, 422}, {81, 112, 619, 329}},
        {945, 40, {0, 40, 745, 0}, {745, 40, 200, 0}, {81, 98, 619, 329}},
    };
    for (const auto& size : sizes)
    {
        e.setSize(size.width, size.height);
        EXPECT_EQ(e.getBandsPanel().getBounds(), size.bands) << size.width << "x" << size.height;
        EXPECT_EQ(e.getMetersPanel().getBounds(), size.meters) << size.width << "x" << size.height;
        EXPECT_EQ(e.getGraph().getBounds(), size.graph) << size.width << "x" << size.height;
    }
}

TEST_F(EqualizerEditorTest, EveryWidgetIsBoundBelowItsInputsEqualizer)
{
    for (const auto& input : {ids::Input1, ids::Input2})
    {
        Strip channel(input);
        auto& e = boundEditor(&channel);
        const std::string group = "Main/" + input.toString().toStdString() + "/Equalizer/";
        // The editor's own path is the group without its trailing slash, e.g.
        // Main/Input1/Equalizer.
        EXPECT_EQ(e.getAbsolutePath().toString("/").toStdString(), group.substr(0, group.size() - 1));

        auto& meters = e.getMetersPanel();
        EXPECT_THAT(page.pathsOf(e.getPowerButton()), ElementsAre(group + "Active"));
        EXPECT_THAT(page.pathsOf(meters.getGainKnob()), ElementsAre(group + "Gain"));
        EXPECT_THAT(page.pathsOf(meters.getInMeter()), ElementsAre(group + "InLevel"));
        EXPECT_THAT(page.pathsOf(meters.getOutMeter()), ElementsAre(group + "OutLevel"));

        std::vector<std::string> graphPaths{""}; // the graph's own place binds nothing
        for (int n = 1; n <= 4; ++n)
        {
            const std::string band = group + "Channel" + std::to_string(n) + "/";
            auto& column = e.getBandsPanel().getBand(n - 1);
            EXPECT_THAT(page.pathsOf(column.getEnableButton()), ElementsAre(band + "Enabled"));
            // The type selector exposes one bound property rather than a list of paths.
            EXPECT_EQ(page.pathOf(column.getTypeSelector().getBoundProperty()), band + "Type");
            // A point binds Frequency, Q, Gain and Enabled but not Type; its tip binds the same
            // paths.
            EXPECT_THAT(page.pathsOf(e.getGraph().getPoint(n - 1)),
                        ElementsAre(band + "Frequency", band + "Q", band + "Gain", band + "Enabled"));
            EXPECT_EQ(page.pathsOf(e.getGraph().getTip(n - 1)), page.pathsOf(e.getGraph().getPoint(n - 1)));
            for (const char* field : {"Frequency", "Q", "Gain", "Type", "Enabled"})
                graphPaths.push_back(band + field);
        }
        // The graph binds, in this order, one empty place, five fields for each of the four bands,
        // and the sample rate: 22 in all.
        graphPaths.push_back("Main/HardwareBox/SampleRate");
        EXPECT_EQ(page.pathsOf(e.getGraph()), graphPaths);

        // The store edits the same group under the equalizer's key.
        EXPECT_EQ(e.getPresetStore().scope, "equalizer");
        EXPECT_EQ(e.getPresetStore().path.toString("/").toStdString(), group.substr(0, group.size() - 1));
        // The store's path is absolute, not relative to the editor.
        EXPECT_FALSE(e.getPresetStore().path.isRelative());
        // Destroys the editor before channel leaves scope at the end of the iteration, because the
        // editor points at it.
        editor.reset();
    }
}

TEST_F(EqualizerEditorTest, TextsAndTheTypeSelectorsOptions)
{
    auto& e = makeEditor();
    EXPECT_EQ(e.getTitleLabel().getText(), "Equalizer");
    EXPECT_EQ(e.getPresetLabel().getText(), "Preset:");
    EXPECT_EQ(e.getStatusLine().getLabel().getText(),
              "Pull and drag the knobs to set gain/frequency. Hold Ctrl to change Q factor.");
    EXPECT_EQ(e.getMetersPanel().getInLabel().getText(), "In");
    EXPECT_EQ(e.getMetersPanel().getOutLabel().getText(), "Out");
    EXPECT_EQ(e.getMetersPanel().getGainLabel().getText(), "Gain");
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(e.getBandsPanel().getBand(n).getNameLabel().getText(), "Band " + juce::String(n + 1));

    // Collected as id and text, in menu order.
    std::vector<std::pair<int, std::string>> entries;
    auto& selector = e.getBandsPanel().getBand(0).getTypeSelector();
    for (int i = 0; i < selector.getNumItems(); ++i)
        entries.emplace_back(selector.getItemId(i), selector.getItemText(i).toStdString());
    // Entry id = device type + 1.
    EXPECT_THAT(entries, ElementsAre(std::pair{4, "Low cut"}, std::pair{1, "Low shelf"}, std::pair{3, "Peak"},
                                     std::pair{6, "Notch"}, std::pair{2, "High shelf"}, std::pair{5, "High cut"}));
    // Every option carries an icon of 30 by 18 pixels.
    for (const auto& option : equalizerFilterTypeOptions())
    {
        ASSERT_NE(option.icon, nullptr);
        EXPECT_EQ(option.icon->getWidth(), 30);
        EXPECT_EQ(option.icon->getHeight(), 18);
    }
}

TEST_F(EqualizerEditorTest, ChoosingATypeWritesTheDeviceValue)
{
    auto& e = boundEditor();
    auto& selector = e.getBandsPanel().getBand(1).getTypeSelector();
    // Types follow the id rule above: Low cut is id 4, so it writes type 3.
    const struct
    {
        const char* text;
        int type;
    } choices[] = {{"Low cut", 3}, {"High shelf", 1}, {"Notch", 5}, {"Low shelf", 0}, {"High cut", 4}, {"Peak", 2}};
    for (const auto& choice : choices)
    {
        // Selects the entry by its text. The device value may arrive only after queued messages
        // are delivered, so pumpUntil waits for it; a tick then passes it through the page.
        for (int i = 0; i < selector.getNumItems(); ++i)
            if (selector.getItemText(i) == choice.text)
                selector.setSelectedItemIndex(i);
        varnel::testing::pumpUntil(
            [&] { return page.value("Main/Input1/Equalizer/Channel2/Type") == juce::var(choice.type); });
        page.tick();
        EXPECT_EQ(page.value("Main/Input1/Equalizer/Channel2/Type"), juce::var(choice.type)) << choice.text;
    }
    // A value from the device selects its entry.
    page.set("Main/Input1/Equalizer/Channel3/Type", 5);
    EXPECT_EQ(e.getBandsPanel().getBand(2).getTypeSelector().getText(), "Notch");
}

TEST_F(EqualizerEditorTest, SwitchingABandOffRedrawsTheCurveWithoutItAndGreysItsPoint)
{
    // Only band 2 is on: a Peak (type 2) at 1000 Hz with 9 dB gain and Q 1. The curve's highest
    // point should therefore be close to 9 dB.
    page.set("Main/HardwareBox/SampleRate", 48000);
    for (int n = 1; n <= 4; ++n)
        page.set("Main/Input1/Equalizer/Channel" + std::to_string(n) + "/Enabled", n == 2);
    page.set("Main/Input1/Equalizer/Channel2/Type", 2);
    page.set("Main/Input1/Equalizer/Channel2/Frequency", 1000);
    page.set("Main/Input1/Equalizer/Channel2/Gain", 9.0);
    page.set("Main/Input1/Equalizer/Channel2/Q", 1.0);
    page.tick();
    auto& e = boundEditor();
    auto& graph = e.getGraph();

    // Painting the graph computes the curve; its points are read only after that.
    varnel::testing::snapshot(graph);
    const auto peakOf = [&] {
        // Starts below any gain the curve can reach, so the first point always replaces it.
        double peak = -1000.0;
        for (const auto& point : graph.getCurve().points)
            peak = std::max(peak, point.second);
        return peak;
    };
    EXPECT_NEAR(peakOf(), 9.0, 0.1);
    // The band's point is drawn on black so that its green pixels can be counted.
    const auto withBand = varnel::testing::snapshot(graph.getPoint(1), juce::Colours::black);

    auto& button = e.getBandsPanel().getBand(1).getEnableButton();
    button.triggerClick();
    // The toggle may change only after queued messages are delivered, so the test pumps until it
    // is off.
    varnel::testing::pumpUntil([&] { return !button.getToggleState(); });
    EXPECT_EQ(page.value("Main/Input1/Equalizer/Channel2/Enabled"), juce::var(false));
    EXPECT_TRUE(graph.isDirty());
    varnel::testing::snapshot(graph);
    // With no band on, the curve is flat at 0 dB to within 1e-9.
    EXPECT_NEAR(peakOf(), 0.0, 1e-9);
    const auto withoutBand = varnel::testing::snapshot(graph.getPoint(1), juce::Colours::black);
    const auto green = varnel::testing::paletteColour(palette::greenAccent);
    // A colour counts as green when it is within a distance of 40 of the palette's accent.
    const auto isGreen = [&](juce::Colour c) { return varnel::testing::near(c, green, 40); };
    EXPECT_GT(varnel::testing::countPixels(withBand, withBand.getBounds(), isGreen), 20);
    EXPECT_EQ(varnel::testing::countPixels(withoutBand, withoutBand.getBounds(), isGreen), 0);
}

TEST_F(EqualizerEditorTest, TheCurveIsRecomputedOnlyWhenABandOrTheSampleRateChanges)
{
    page.set("Main/HardwareBox/SampleRate", 48000);
    page.tick();
    auto& e = boundEditor();
    auto& graph = e.getGraph();
    // The first paint computes the curve and clears the dirty flag; the loop below relies on
    // starting clean.
    varnel::testing::snapshot(graph);
    ASSERT_FALSE(graph.isDirty());

    // Levels move and the page ticks: nothing of the curve changes.
    auto& bus = varnel::standin::bus();
    // Meter levels change on every tick, and that must never mark the curve dirty.
    bus.setMetersMoving(page.busId, true);
    for (int i = 0; i < 20; ++i)
    {
        page.tick();
        EXPECT_FALSE(graph.isDirty()) << "tick " << i;
    }
    const auto& bound = graph.getBoundProperties();
    for (const auto* field : {"Frequency", "Q", "Gain", "Type", "Enabled"})
    {
        // Writes 2 when the current value is 1, and 1 otherwise, so each write is a real change.
        page.set(std::string("Main/Input1/Equalizer/Channel4/") + field,
                 page.value(std::string("Main/Input1/Equalizer/Channel4/") + field) == juce::var(1) ? 2 : 1);
        EXPECT_TRUE(graph.isDirty()) << field;
        // Repainting recomputes the curve and clears the flag before the next field.
        varnel::testing::snapshot(graph);
        EXPECT_FALSE(graph.isDirty());
    }
    // The other group's values and the editor's own gain do not count.
    page.set("Main/Input2/Equalizer/Channel4/Gain", 5.0);
    page.set("Main/Input1/Equalizer/Gain", 5.0);
    EXPECT_FALSE(graph.isDirty());
    // 22 bound places: one empty, five fields for each of four bands, and the sample rate.
    EXPECT_EQ(bound.size(), 22u);
}

// The page as it runs with the editor open: every tick moves the levels, and the graph is painted
// after every tick. Only a change of what the curve is made of computes it again, once;
// a value the device keeps as it was written does not come back as a second change.
TEST_F(EqualizerEditorTest, RunningPageComputesTheCurveOnceForEachBandChangeAndNeverForLevels)
{
    page.set("Main/HardwareBox/SampleRate", 48000);
    page.tick();
    auto& e = boundEditor();
    auto& graph = e.getGraph();
    auto& levels = e.getMetersPanel().getInMeter();
    varnel::standin::bus().setMetersMoving(page.busId, true);

    // Ticks, each followed by a paint of the graph (as when the window repaints for any reason);
    // returns the computations they made.
    const auto run = [&](int ticks) {
        // Counts are taken as a difference, so computations made before a call are not included.
        const auto before = graph.getCurveComputations();
        for (int i = 0; i < ticks; ++i)
        {
            page.tick();
            varnel::testing::snapshot(graph);
        }
        return graph.getCurveComputations() - before;
    };

    varnel::testing::snapshot(graph);
    // Asserted rather than expected, because every later count assumes this starting point.
    ASSERT_EQ(graph.getCurveComputations(), 1) << "the first paint computes the curve";
    const auto levelBefore = levels.getBoundProperties().front()->getValue().getValue();
    EXPECT_EQ(run(50), 0) << "levels alone";
    // Without this check, zero computations over 50 ticks could come from levels that never
    // changed.
    ASSERT_NE(levels.getBoundProperties().front()->getValue().getValue(), levelBefore) << "the levels did move";

    const std::string eq = "Main/Input1/Equalizer/";
    const struct
    {
        std::string leaf;
        juce::var value;
        int computations;
    } changes[] = {
        {eq + "Channel2/Gain", 6.0, 1},
        {eq + "Channel2/Frequency", 1000, 1},
        {eq + "Channel3/Q", 2.5, 1},
        {eq + "Channel1/Type", 5, 1},
        {eq + "Channel4/Enabled", false, 1},
        {"Main/HardwareBox/SampleRate", 96000, 1},
        // Not part of the curve.
        {eq + "Gain", 4.0, 0},
        {eq + "Active", true, 0},
        {"Main/Input2/Equalizer/Channel2/Gain", -3.0, 0},
        {"Main/Input1/Compressor/Threshold", -30.0, 0},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.leaf);
        // Setting a value equal to the current one would not be a change, and an expected count of
        // 1 would then fail for the wrong reason.
        ASSERT_NE(page.value(change.leaf), change.value) << "a real change";
        page.set(change.leaf, change.value);
        // Ten ticks with a paint after each. A change must yield exactly its count, so if the
        // device's echo of the written value triggered another computation, this would show 2.
        EXPECT_EQ(run(10), change.computations);
        // The count is meaningful only if the device still holds what was written.
        EXPECT_EQ(page.value(change.leaf), change.value) << "the device kept the value";
    }
}

TEST_F(EqualizerEditorTest, WithoutAPictureTheEditorPaintsThePanelColour)
{
    Strip channel(ids::Input1);
    // The base component alone, on Input1's Equalizer group, with the equalizer scope and no
    // widgets of its own.
    PluginBaseComponent bare(ref::PropertyPath(ids::Equalizer), &channel, &page, ref::PropertyPath(ids::Active), "Bare",
                             {"equalizer", {}, PluginBaseComponent::groupPathBelow(&channel, ids::Equalizer)}, {});
    const auto image = varnel::testing::snapshot(bare);
    // Two points far apart, near the left edge and near the right, both show the panel background.
    EXPECT_EQ(image.getPixelAt(5, 100), varnel::testing::paletteColour(palette::panelBackground));
    EXPECT_EQ(image.getPixelAt(900, 300), varnel::testing::paletteColour(palette::panelBackground));
    // It also reports itself opaque, so nothing behind it needs painting.
    EXPECT_TRUE(bare.isOpaque());
}
} // namespace
} // namespace varnel::component

#endif
