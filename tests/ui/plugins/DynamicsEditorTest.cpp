// The compressor and expander editors over the six-channel tree of a MARSK on
// the stand-in driver: layout, bindings, the knobs' texts, the meters' values,
// the ratio knob's hold mode and the threshold handle.
#if !defined(_WIN32)

#include "PluginTestSupport.h"
#include "PresetTestSupport.h"
#include "ui/plugins/DynamicsComponents.h"
#include "ui/plugins/ValueTexts.h"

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

// Selects which of the two editor subclasses the fixture builds.
enum class Kind
{
    compressor,
    expander
};

class DynamicsEditorTest : public ::testing::Test
{
protected:
    // Editors default to the Input1 strip; tests that need Input2 pass their own.
    DynamicsEditorTest() : strip(ids::Input1) {}

    // Builds an editor without binding it, which is enough for layout and parameter checks; a
    // non-null channel replaces the fixture's strip.
    DynamicsComponent& makeEditor(Kind kind, Strip* channel = nullptr)
    {
        // The previous editor is destroyed before the next is made, so the fixture holds at most
        // one editor at a time.
        editor.reset();
        auto* place = channel != nullptr ? channel : &strip;
        if (kind == Kind::compressor)
            editor = std::make_unique<CompressorComponent>(place, &page);
        else
            editor = std::make_unique<ExpanderComponent>(place, &page);
        return *editor;
    }

    // Builds the editor as makeEditor does, then binds its widgets into the page tree so path and
    // value tests can run.
    DynamicsComponent& boundEditor(Kind kind, Strip* channel = nullptr)
    {
        makeEditor(kind, channel);
        tree::bindComponentTree(editor.get(), page.tree.root.get());
        return *editor;
    }

    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TemporaryHome home;
    StandinPage page;
    // Declared before the editor, so at teardown the editor is destroyed before this strip and the
    // page.
    Strip strip;
    std::unique_ptr<DynamicsComponent> editor;
};

// Both kinds share one layout; positions are relative to each widget's parent, and no binding is
// needed to lay out.
TEST_F(DynamicsEditorTest, WidgetsSitWhereTheLayoutPutsThem)
{
    for (const auto kind : {Kind::compressor, Kind::expander})
    {
        auto& e = makeEditor(kind);
        auto& knobs = e.getKnobsPanel();
        auto& meters = e.getMetersPanel();
        const struct
        {
            const char* name;
            juce::Component& widget;
            juce::Rectangle<int> bounds;
        } rows[] = {
            {"power", e.getPowerButton(), {38, 14, 25, 25}},
            {"selector", e.getPresetSelector(), {363, 14, 237, 25}},
            {"status line", e.getStatusLine(), {0, 569, 945, 24}},
            {"meters panel", meters, {752, 54, 193, 515}},
            {"knobs panel", knobs, {0, 431, 752, 138}},
            {"graph", e.getGraph(), {92, 91, 588, 315}},
            {"threshold handle", e.getThresholdSlider(), {617, 82, 27, 310}},
            {"threshold knob", knobs.getThresholdKnob(), {90, 23, 112, 112}},
            {"ratio knob", knobs.getRatioKnob(), {250, 23, 112, 112}},
            {"attack knob", knobs.getAttackKnob(), {410, 23, 112, 112}},
            {"release knob", knobs.getReleaseKnob(), {570, 23, 112, 112}},
            {"input meter", meters.getInMeter(), {34, 43, 13, 293}},
            {"middle meter", meters.getMiddleMeter(), {89, 43, 13, 293}},
            {"output meter", meters.getOutMeter(), {145, 43, 13, 293}},
            {"left scale", meters.getLeftScale(), {51, 39, 21, 301}},
            {"right scale", meters.getRightScale(), {120, 39, 14, 301}},
            {"third knob", meters.getKnob(), {40, 399, 112, 112}},
        };
        for (const auto& row : rows)
            EXPECT_EQ(row.widget.getBounds(), row.bounds) << row.name;

        // Caption columns sit 160 apart from x 90 and are as wide as a knob, so column 3 lands at
        // 570, like the release knob.
        for (int column = 0; column < 4; ++column)
        {
            auto& caption = knobs.getCaption(column);
            EXPECT_EQ(caption.getY(), 0);
            EXPECT_EQ(caption.getX(), 90 + 160 * column);
            EXPECT_EQ(caption.getWidth(), 112);
        }
        EXPECT_EQ(meters.getMiddleCaption().getY(), 11);
        EXPECT_EQ(meters.getInCaption().getY(), 344);
        EXPECT_EQ(meters.getOutCaption().getY(), 344);
        // The third knob's caption sits at 375, just above the knob at 399.
        EXPECT_EQ(meters.getKnobCaption().getY(), 375);
        // The middle caption must centre within a pixel of 96, over the middle meter's centre (89
        // + 13 / 2 = 95.5).
        EXPECT_LE(std::abs(meters.getMiddleCaption().getBounds().getCentreX() - (34 + 62)), 1);
    }
}

// Shrinking the editor narrows the meters panel to what lies right of x 752, and cuts the knobs
// panel's height to what lies above the 24-pixel status line, never below zero; the graph keeps
// its fixed bounds.
TEST_F(DynamicsEditorTest, NarrowOrLowEditorsSqueezeThePanelsButKeepTheGraph)
{
    auto& e = makeEditor(Kind::compressor);
    const struct
    {
        int width;
        int height;
        juce::Rectangle<int> meters;
        // At height 300 the knobs panel starts at 300 - 24 = 276 with zero height, and the meters
        // run from 54 down to 276, a height of 222.
        juce::Rectangle<int> knobs;
    } sizes[] = {
        {752, 593, {752, 54, 0, 515}, {0, 431, 752, 138}},
        {700, 593, {700, 54, 0, 515}, {0, 431, 700, 138}},
        {945, 455, {752, 54, 193, 377}, {0, 431, 752, 0}},
        {945, 300, {752, 54, 193, 222}, {0, 276, 752, 0}},
    };
    for (const auto& size : sizes)
    {
        // JUCE's setSize lays the children out synchronously, so the bounds are read straight
        // after it.
        e.setSize(size.width, size.height);
        EXPECT_EQ(e.getMetersPanel().getBounds(), size.meters) << size.width << "x" << size.height;
        EXPECT_EQ(e.getKnobsPanel().getBounds(), size.knobs) << size.width << "x" << size.height;
        EXPECT_EQ(e.getGraph().getBounds(), juce::Rectangle<int>(92, 91, 588, 315));
    }
}

// Checks Input1 and Input2 with both kinds: four bound editors in all.
TEST_F(DynamicsEditorTest, EveryWidgetIsBoundBelowItsInputsGroup)
{
    const struct
    {
        Kind kind;
        const char* group;
        // Leaves of the middle meter; a nullptr second entry, as for the expander, means only Gain
        // is bound.
        const char* middle[2];
        // Leaf of the knob in the meters panel: Makeup for the compressor, Reduction for the
        // expander.
        const char* third;
        // Graph leaves in bound order; only the compressor's list includes Makeup.
        std::vector<std::string> graph;
    } editors[] = {
        {Kind::compressor, "Compressor", {"Gain", "Makeup"}, "Makeup", {"InLevel", "Gain", "Makeup", "Threshold"}},
        {Kind::expander, "Expander", {"Gain", nullptr}, "Reduction", {"InLevel", "Gain", "Threshold"}},
    };
    for (const auto& input : {ids::Input1, ids::Input2})
        for (const auto& row : editors)
        {
            Strip channel(input);
            auto& e = boundEditor(row.kind, &channel);
            const std::string g = "Main/" + input.toString().toStdString() + "/" + row.group + "/";
            SCOPED_TRACE(g);
            auto& knobs = e.getKnobsPanel();
            auto& meters = e.getMetersPanel();
            EXPECT_THAT(page.pathsOf(e.getPowerButton()), ElementsAre(g + "Active"));
            EXPECT_THAT(page.pathsOf(knobs.getThresholdKnob()), ElementsAre(g + "Threshold"));
            EXPECT_THAT(page.pathsOf(knobs.getRatioKnob()), ElementsAre(g + "Ratio"));
            EXPECT_THAT(page.pathsOf(knobs.getAttackKnob()), ElementsAre(g + "Attack"));
            EXPECT_THAT(page.pathsOf(knobs.getReleaseKnob()), ElementsAre(g + "Release"));
            EXPECT_THAT(page.pathsOf(meters.getInMeter()), ElementsAre(g + "InLevel"));
            // Builds the expected list from the row, leaving out the second entry when it is
            // nullptr.
            std::vector<std::string> middle{g + row.middle[0]};
            if (row.middle[1] != nullptr)
                middle.push_back(g + row.middle[1]);
            // Whole vectors are compared because the list length differs by kind.
            EXPECT_EQ(page.pathsOf(meters.getMiddleMeter()), middle);
            // For both kinds the output meter reads input level and gain, the two values summed in
            // the meter test below.
            EXPECT_THAT(page.pathsOf(meters.getOutMeter()), ElementsAre(g + "InLevel", g + "Gain"));
            EXPECT_THAT(page.pathsOf(meters.getKnob()), ElementsAre(g + row.third));
            std::vector<std::string> graph;
            for (const auto& name : row.graph)
                graph.push_back(g + name);
            EXPECT_EQ(page.pathsOf(e.getGraph()), graph);
            EXPECT_THAT(page.pathsOf(e.getThresholdSlider()), ElementsAre(g + "Threshold"));
            EXPECT_EQ(e.getPresetStore().path.toString("/") + "/", juce::String(g));
        }
}

// Compares the two kinds' titles, preset scopes, knob ranges, captions and second-trace colour.
TEST_F(DynamicsEditorTest, TheTwoParameterSets)
{
    const struct
    {
        Kind kind;
        const char* title;
        const char* scope;
        // Upper limits of ratio, attack and the third knob, and the release floor; the other
        // limits are shared.
        double ratioMaximum, attackMaximum, releaseMinimum, thirdMaximum;
        const char* captions[4]; // middle, input, output, third knob
        // Colour id each kind's editor settings give the graph's second trace.
        palette::ColourId secondTraceColourId;
    } editors[] = {
        {Kind::compressor,
         "Compressor",
         "compressor",
         20.0,
         300.0,
         50.0,
         20.0,
         {"GR", "Source", "Out", "Makeup gain"},
         palette::orangeAccent},
        {Kind::expander,
         "Expander",
         "expander",
         3.0,
         200.0,
         1.0,
         60.0,
         {"Expansion", "In", "Out", "Maximum reduction"},
         palette::blueAccent},
    };
    for (const auto& row : editors)
    {
        SCOPED_TRACE(row.title);
        auto& e = makeEditor(row.kind);
        auto& knobs = e.getKnobsPanel();
        auto& meters = e.getMetersPanel();
        EXPECT_EQ(e.getTitleLabel().getText(), row.title);
        EXPECT_EQ(e.getPresetStore().scope, row.scope);
        const auto range = [](juce::Slider& s) { return std::pair(s.getMinimum(), s.getMaximum()); };
        EXPECT_EQ(range(knobs.getThresholdKnob()), std::pair(-60.0, -1.0));
        EXPECT_EQ(range(knobs.getRatioKnob()), std::pair(1.0, row.ratioMaximum));
        EXPECT_EQ(range(knobs.getAttackKnob()), std::pair(1.0, row.attackMaximum));
        // Release tops out at 1000 ms for both kinds; only its floor differs, 50 against 1.
        EXPECT_EQ(range(knobs.getReleaseKnob()), std::pair(row.releaseMinimum, 1000.0));
        // The third knob starts at 0 and reaches 20 for makeup gain or 60 for maximum reduction.
        EXPECT_EQ(range(meters.getKnob()), std::pair(0.0, row.thirdMaximum));
        EXPECT_EQ(range(e.getThresholdSlider()), std::pair(-60.0, -1.0));
        EXPECT_EQ(meters.getMiddleCaption().getText(), row.captions[0]);
        EXPECT_EQ(meters.getInCaption().getText(), row.captions[1]);
        EXPECT_EQ(meters.getOutCaption().getText(), row.captions[2]);
        EXPECT_EQ(meters.getKnobCaption().getText(), row.captions[3]);
        // Only the expander's ratio knob is decoupled, which the hold-while-dragged test relies
        // on.
        EXPECT_EQ(knobs.getRatioKnob().decoupled, row.kind == Kind::expander);
        const auto& settings = row.kind == Kind::compressor ? compressorEditorSettings() : expanderEditorSettings();
        EXPECT_EQ(settings.secondTraceColourId, row.secondTraceColourId);
        // The four knob captions are the same for both kinds.
        const char* knobCaptions[] = {"Threshold", "Ratio", "Attack", "Release"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(knobs.getCaption(i).getText(), knobCaptions[i]);
    }
}

TEST(DynamicsValueTexts, RatioAndTime)
{
    // The first argument is the knob's maximum, and the second chooses compression. At or above
    // the maximum the text is the infinity sign; below it, compression rounds to a whole "N:1",
    // and expansion shows "1:N" with at most one decimal.
    const auto compression = ratioValueText(20.0, true);
    const auto expansion = ratioValueText(3.0, false);
    // The infinity sign is built from its code point; it goes with an empty unit.
    const juce::String infinity = juce::String::charToString(0x221E);
    const struct
    {
        const char* name;
        // std::function lets the ratio text objects and the plain timeValueText function share one
        // column.
        std::function<ValueText(double)> text;
        double value;
        juce::String shown;
        juce::String unit;
    } cases[] = {
        {"compression at the maximum", compression, 20.0, infinity, ""},
        {"compression above it", compression, 25.0, infinity, ""},
        {"compression 19.7", compression, 19.7, "20:1", ""},
        {"compression 4.2", compression, 4.2, "4:1", ""},
        {"compression 4.5 rounds away from zero", compression, 4.5, "5:1", ""},
        {"compression 1", compression, 1.0, "1:1", ""},
        {"expansion at the maximum", expansion, 3.0, infinity, ""},
        {"expansion 2.94", expansion, 2.94, "1:2.9", ""},
        {"expansion 2.46", expansion, 2.46, "1:2.5", ""},
        {"expansion 2.5", expansion, 2.5, "1:2.5", ""},
        {"expansion 1.25 rounds away from zero", expansion, 1.25, "1:1.3", ""},
        {"expansion 1", expansion, 1.0, "1:1", ""},
        {"attack 1", timeValueText, 1.0, "1", "ms"},
        {"attack 99.4", timeValueText, 99.4, "99", "ms"},
        {"attack 99.5", timeValueText, 99.5, "0.1", "s"},
        {"release 155", timeValueText, 155.0, "0.16", "s"},
        {"release 1000", timeValueText, 1000.0, "1", "s"},
        {"release 8000", timeValueText, 8000.0, "8", "s"},
        {"release 10", timeValueText, 10.0, "10", "ms"},
        {"release 1234", timeValueText, 1234.0, "1.23", "s"},
        {"release 1235", timeValueText, 1235.0, "1.24", "s"},
    };
    // Times below 99.5 ms show whole milliseconds. From 99.5 ms they show seconds with at most two
    // decimals and trailing zeros dropped, so 99.5 gives "0.1", 155 gives "0.16" and 1000 gives
    // "1".
    for (const auto& c : cases)
    {
        // Each call returns the number text and the unit separately, and both are compared.
        const auto text = c.text(c.value);
        EXPECT_EQ(text.value, c.shown) << c.name;
        EXPECT_EQ(text.unit, c.unit) << c.name;
    }
}

// Knob labels through binding on Input1's compressor; each set changes the label before it is
// read, with no tick between.
TEST_F(DynamicsEditorTest, KnobsShowTheirValuesAndUnits)
{
    auto& e = boundEditor(Kind::compressor);
    auto& knobs = e.getKnobsPanel();
    const std::string g = "Main/Input1/Compressor/";
    const struct
    {
        const char* leaf;
        // juce::var holds both the int and the double values of the rows.
        juce::var value;
        Knob& knob;
        const char* shown;
        const char* unit;
    } cases[] = {
        {"Threshold", -20.4, knobs.getThresholdKnob(), "-20", "dB"},
        {"Ratio", 19.7, knobs.getRatioKnob(), "20:1", ""},
        {"Ratio", 20.0, knobs.getRatioKnob(), "\xe2\x88\x9e", ""},
        {"Attack", 99.0, knobs.getAttackKnob(), "99", "ms"},
        {"Attack", 150.0, knobs.getAttackKnob(), "0.15", "s"},
        {"Release", 1000.0, knobs.getReleaseKnob(), "1", "s"},
        {"Makeup", 6.0, e.getMetersPanel().getKnob(), "6", "dB"},
    };
    for (const auto& c : cases)
    {
        // The set goes through the page, then the bound knob's labels are read.
        page.set(g + c.leaf, c.value);
        // The expected text is read as UTF-8, so a multibyte sign compares as one character rather
        // than as raw bytes.
        EXPECT_EQ(c.knob.getValueLabel()->getText(), juce::String::fromUTF8(c.shown)) << c.leaf;
        EXPECT_EQ(c.knob.getCaptionLabel()->getText(), c.unit) << c.leaf;
    }
}

TEST_F(DynamicsEditorTest, MetersShowTheirValues)
{
    const struct
    {
        Kind kind;
        const char* name;
        std::map<std::string, double> values; // device leaves below the group
        // The output is InLevel + Gain, e.g. -20 + -10 = -30. The compressor's middle meter shows
        // Gain minus Makeup (-10 - 6 = -16); the expander's shows Gain alone.
        float input, middle, output;
    } cases[] = {
        {Kind::compressor, "compressing", {{"InLevel", -20.0}, {"Gain", -10.0}, {"Makeup", 6.0}}, -20, -16, -30},
        {Kind::compressor, "idle", {{"InLevel", -40.0}, {"Gain", 0.0}, {"Makeup", 0.0}}, -40, 0, -40},
        {Kind::expander, "expanding", {{"InLevel", -50.0}, {"Gain", -12.0}}, -50, -12, -62},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a freshly bound editor of its kind.
        auto& e = boundEditor(c.kind);
        auto& meters = e.getMetersPanel();
        const std::string g = std::string("Main/Input1/") + (c.kind == Kind::compressor ? "Compressor/" : "Expander/");
        // Read-only levels: set the tree as the pull would.
        for (const auto& [leaf, value] : c.values)
            page.leaf(g + leaf).getValue() = value;
        EXPECT_FLOAT_EQ(meters.getInMeter().getLevel(), c.input);
        EXPECT_FLOAT_EQ(meters.getMiddleMeter().getLevel(), c.middle);
        EXPECT_FLOAT_EQ(meters.getOutMeter().getLevel(), c.output);
    }

    // The reduction meter is lit from the top: dark at 0 dB, all lit at -60 dB.
    auto& e = boundEditor(Kind::compressor);
    auto& middle = e.getMetersPanel().getMiddleMeter();
    // Makeup is cleared first, so the middle meter then follows the gain alone: dark at 0 dB, full
    // at -60 dB.
    page.leaf("Main/Input1/Compressor/Makeup").getValue() = 0.0;
    page.leaf("Main/Input1/Compressor/Gain").getValue() = 0.0;
    EXPECT_EQ(middle.foregroundArea().getHeight(), 0);
    page.leaf("Main/Input1/Compressor/Gain").getValue() = -60.0;
    EXPECT_EQ(middle.foregroundArea(), middle.getLocalBounds());
}

TEST_F(DynamicsEditorTest, TheExpandersRatioKnobHoldsWhileDraggedTheCompressorsFollows)
{
    for (const auto kind : {Kind::compressor, Kind::expander})
    {
        auto& e = boundEditor(kind);
        auto& ratio = e.getKnobsPanel().getRatioKnob();
        const std::string leaf =
            kind == Kind::compressor ? "Main/Input1/Compressor/Ratio" : "Main/Input1/Expander/Ratio";
        // Starts a drag by hand, so the knob counts as held.
        ratio.sliderDragStarted(&ratio);
        // Synchronous notification updates the label before the check; on the compressor, 2.5
        // rounds away from zero to "3:1".
        ratio.setValue(2.5, juce::sendNotificationSync);
        EXPECT_EQ(ratio.getValueLabel()->getText(), kind == Kind::compressor ? "3:1" : "1:2.5");
        // A device value arriving while the knob is held.
        page.set(leaf, 2);
        // The compressor's knob takes the arriving 2, while the decoupled expander knob keeps the
        // dragged 2.5.
        EXPECT_EQ(ratio.getValue(), kind == Kind::compressor ? 2.0 : 2.5);
        // Ending the drag clears the hold before the next kind's editor replaces this one.
        ratio.sliderDragEnded(&ratio);
    }
}

TEST_F(DynamicsEditorTest, HoldingTheThresholdHandleWidensTheLine)
{
    auto& e = boundEditor(Kind::expander);
    auto& handle = e.getThresholdSlider();
    // Setting through the page moves the graph's threshold at once.
    page.set("Main/Input1/Expander/Threshold", -30.0);
    EXPECT_FLOAT_EQ(e.getGraph().getThresholdDb(), -30.0f);
    // The handle's middle row lies on the threshold line (drawn half a pixel above its row).
    const auto& graph = e.getGraph();
    // The line's y in the editor: the graph's top, plus the rounded row of -30 dB on the level
    // trace's scale, minus half a pixel.
    const float line =
        static_cast<float>(graph.getY())
        + static_cast<float>(juce::roundToInt(graph.getLevelTrace().valueToY(-30.0f, graph.getLocalBounds().toFloat())))
        - 0.5f;
    // thumbBounds is in the handle's coordinates, so the handle's y is added before comparing with
    // the line.
    const auto thumb = handle.thumbBounds();
    EXPECT_LE(std::abs(static_cast<float>(handle.getY() + thumb.getY()) + thumb.getHeight() / 2.0f - line), 1.0f);

    // Pressing on the thumb's centre highlights the graph's threshold line, and releasing clears
    // it.
    handle.mouseDown(varnel::testing::mouseEventAt(handle, thumb.getCentre().toFloat()));
    EXPECT_TRUE(e.getGraph().isThresholdHighlighted());
    handle.mouseUp(varnel::testing::mouseEventAt(handle, thumb.getCentre().toFloat()));
    EXPECT_FALSE(e.getGraph().isThresholdHighlighted());
}
} // namespace
} // namespace varnel::component

#endif
