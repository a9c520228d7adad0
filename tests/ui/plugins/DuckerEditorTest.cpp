// The ducker editor over the six-channel tree of a MARSK on the stand-in
// driver: layout, bindings, the key-source switches of each strip, the
// knobs' texts, the meters and the graph's output trace.
#if !defined(_WIN32)

#include "PluginTestSupport.h"
#include "PresetTestSupport.h"
#include "ui/plugins/DuckerComponent.h"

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

// The shared strips, with the number the page gives each.
struct SharedStrip
{
    // Tree identifier of the strip; the tests build its paths as "Main/<group>/Ducker/...".
    juce::Identifier group;
    // Number handed to the DuckerComponent constructor and used as the key for offersKeySource and
    // for the expected-switch map; it runs 1 to 6 in page order.
    int number;
};

// Returns the six strips in page order, each with its number, so every looping test builds and
// checks one editor per strip.
std::vector<SharedStrip> sharedStrips()
{
    // In the expectations below, only numbers 1 (AuxIn) and 2 (MobileIn) show three switches; the
    // four outputs show all four.
    return {{ids::AuxIn, 1}, {ids::MobileIn, 2}, {ids::Out12, 3}, {ids::Out34, 4}, {ids::Out56, 5}, {ids::Out78, 6}};
}

// Fixture that owns one editor at a time, together with the page and strip it was built on.
class DuckerEditorTest : public ::testing::Test
{
protected:
    // Builds a fresh editor for the given strip and binds it into the page's tree, replacing the
    // editor from any earlier call; the returned reference holds until the next call or the end of
    // the test.
    DuckerComponent& boundEditor(const juce::Identifier& group, int number)
    {
        // The old editor goes first because it holds a raw pointer to the old Strip, which the
        // next line destroys; reversing the order would leave a live editor pointing at a freed
        // strip.
        editor.reset();
        strip = std::make_unique<Strip>(group);
        editor = std::make_unique<DuckerComponent>(strip.get(), &page, number);
        // Binding comes after construction, so the widgets have no tree paths until this runs.
        tree::bindComponentTree(editor.get(), page.tree.root.get());
        return *editor;
    }

    // Members are destroyed in reverse order, so the editor is destroyed before the strip and the
    // page, including the page that knows its graph as a tick listener.
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TemporaryHome home;
    StandinPage page;
    std::unique_ptr<Strip> strip;
    std::unique_ptr<DuckerComponent> editor;
};

// Bounds are each widget's place inside its parent: the knobs and meters use their panel's
// coordinates, and the other widgets use the editor's. The panels meet at 752 across and at 569
// down (54 + 515 = 431 + 138).
TEST_F(DuckerEditorTest, WidgetsSitWhereTheLayoutPutsThem)
{
    auto& e = boundEditor(ids::Out12, 3);
    auto& knobs = e.getKnobsPanel();
    auto& meters = e.getMeterPanel();
    // Each row refers to the live widget, so the table checks the bound editor's own children.
    const struct
    {
        const char* name;
        juce::Component& widget;
        juce::Rectangle<int> bounds;
    } rows[] = {
        {"title", e.getTitleLabel(), {71, 14, 180, 25}},
        {"meters panel", meters, {752, 54, 193, 515}},
        {"knobs panel", knobs, {0, 431, 752, 138}},
        {"graph", e.getGraph(), {92, 91, 588, 315}},
        {"threshold handle", e.getThresholdSlider(), {617, 82, 27, 310}},
        {"threshold knob", knobs.getThresholdKnob(), {90, 23, 112, 112}},
        {"reduction knob", knobs.getReductionKnob(), {250, 23, 112, 112}},
        {"attack knob", knobs.getAttackKnob(), {410, 23, 112, 112}},
        {"release knob", knobs.getReleaseKnob(), {570, 23, 112, 112}},
        {"key meter", meters.getKeyMeter(), {34, 43, 13, 293}},
        {"reduction meter", meters.getReductionMeter(), {89, 43, 13, 293}},
        {"output meter", meters.getOutMeter(), {145, 43, 13, 293}},
        {"left scale", meters.getLeftScale(), {51, 39, 21, 301}},
        {"right scale", meters.getRightScale(), {120, 39, 14, 301}},
        {"Input 1", meters.getKeySourceButton(0), {15, 425, 80, 25}},
        {"Input 2", meters.getKeySourceButton(1), {100, 425, 80, 25}},
        {"Aux in", meters.getKeySourceButton(2), {15, 455, 80, 25}},
        {"Mobile in", meters.getKeySourceButton(3), {100, 455, 80, 25}},
    };
    // The row's name goes into the failure message, since the bounds alone would not say which
    // widget moved.
    for (const auto& row : rows)
        EXPECT_EQ(row.widget.getBounds(), row.bounds) << row.name;
    EXPECT_EQ(meters.getButtonsCaption().getY(), 395);
    EXPECT_EQ(meters.getMetersCaption().getY(), 11);
    EXPECT_EQ(meters.getKeyCaption().getY(), 344);
    EXPECT_EQ(meters.getOutCaption().getY(), 344);

    // Caption order matches the knobs from left to right, whose x values step by 160 from 90.
    const char* captions[] = {"Threshold", "Gain reduction", "Attack", "Release"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(knobs.getCaption(i).getText(), captions[i]);
    // The key meter's caption and the switch group's caption carry the same text.
    EXPECT_EQ(meters.getMetersCaption().getText(), "GR");
    EXPECT_EQ(meters.getKeyCaption().getText(), "Source");
    EXPECT_EQ(meters.getOutCaption().getText(), "Out");
    EXPECT_EQ(meters.getButtonsCaption().getText(), "Source");
}

TEST_F(DuckerEditorTest, EveryWidgetIsBoundBelowItsStripsDucker)
{
    for (const auto& s : sharedStrips())
    {
        auto& e = boundEditor(s.group, s.number);
        // The trailing slash lets leaf names be appended directly; the preset check at the end
        // appends one too before comparing.
        const std::string g = "Main/" + s.group.toString().toStdString() + "/Ducker/";
        SCOPED_TRACE(g);
        auto& knobs = e.getKnobsPanel();
        auto& meters = e.getMeterPanel();
        // pathsOf lists the tree paths a widget is bound to; ElementsAre demands exactly these, in
        // this order.
        EXPECT_THAT(page.pathsOf(e.getPowerButton()), ElementsAre(g + "Active"));
        EXPECT_THAT(page.pathsOf(knobs.getThresholdKnob()), ElementsAre(g + "Threshold"));
        EXPECT_THAT(page.pathsOf(knobs.getReductionKnob()), ElementsAre(g + "GainReduction"));
        EXPECT_THAT(page.pathsOf(knobs.getAttackKnob()), ElementsAre(g + "Attack"));
        EXPECT_THAT(page.pathsOf(knobs.getReleaseKnob()), ElementsAre(g + "Release"));
        EXPECT_THAT(page.pathsOf(meters.getKeyMeter()), ElementsAre(g + "InLevel"));
        EXPECT_THAT(page.pathsOf(meters.getReductionMeter()), ElementsAre(g + "Gain"));
        // The output meter takes both channel levels and the gain, the three values its level is
        // computed from in the knob test below.
        EXPECT_THAT(page.pathsOf(meters.getOutMeter()), ElementsAre(g + "LeftLevel", g + "RightLevel", g + "Gain"));
        // A switch the strip does not offer is not in the editor, so it stays unbound.
        for (std::size_t key = 0; key < 4; ++key)
        {
            // Every offered switch shares the DuckerButtons leaf, a bit field in which each switch
            // owns its own bits.
            if (offersKeySource(s.number, key))
            {
                EXPECT_THAT(page.pathsOf(meters.getKeySourceButton(key)), ElementsAre(g + "DuckerButtons"));
            }
            else
            {
                EXPECT_TRUE(meters.getKeySourceButton(key).getBoundProperties().empty());
            }
        }
        // The graph reads the key level, gain, both channel levels and threshold, in that order.
        EXPECT_THAT(page.pathsOf(e.getGraph()),
                    ElementsAre(g + "InLevel", g + "Gain", g + "LeftLevel", g + "RightLevel", g + "Threshold"));
        EXPECT_THAT(page.pathsOf(e.getThresholdSlider()), ElementsAre(g + "Threshold"));
        // All strips share the "ducker" scope; only the preset path differs from strip to strip.
        EXPECT_EQ(e.getPresetStore().scope, "ducker");
        EXPECT_EQ(e.getPresetStore().path.toString("/") + "/", juce::String(g));
        EXPECT_EQ(e.getTitleLabel().getText(), "Ducker");
    }
}

TEST_F(DuckerEditorTest, EachStripOffersTheOtherKeySources)
{
    // Keys are strip numbers. The first two strips lack the switch for their own source: AuxIn has
    // no "Aux in" and MobileIn has no "Mobile in".
    const std::map<int, std::vector<std::string>> shown{
        {1, {"Input 1", "Input 2", "Mobile in"}},           {2, {"Input 1", "Input 2", "Aux in"}},
        {3, {"Input 1", "Input 2", "Aux in", "Mobile in"}}, {4, {"Input 1", "Input 2", "Aux in", "Mobile in"}},
        {5, {"Input 1", "Input 2", "Aux in", "Mobile in"}}, {6, {"Input 1", "Input 2", "Aux in", "Mobile in"}},
    };
    for (const auto& s : sharedStrips())
    {
        auto& meters = boundEditor(s.group, s.number).getMeterPanel();
        std::vector<std::string> visible;
        for (std::size_t key = 0; key < 4; ++key)
        {
            auto& button = meters.getKeySourceButton(key);
            // A shown switch must be a child of the meters panel; a hidden one must have no parent
            // at all.
            if (button.isVisible())
            {
                EXPECT_EQ(button.getParentComponent(), &meters);
                visible.push_back(button.getButtonText().toStdString());
            }
            else
            {
                EXPECT_EQ(button.getParentComponent(), nullptr) << "a hidden switch is not even added";
            }
        }
        // Both lists are sorted because only the set of texts is checked, not which index carries
        // which text.
        std::sort(visible.begin(), visible.end());
        auto expected = shown.at(s.number);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(visible, expected) << s.group.toString();
    }
}

TEST_F(DuckerEditorTest, KeySourceSwitchesSetAndClearTheirBits)
{
    // Strip 4 offers all four switches, so every index in the table can be clicked.
    auto& meters = boundEditor(ids::Out34, 4).getMeterPanel();
    const std::string leaf = "Main/Out34/Ducker/DuckerButtons";
    const struct
    {
        // Bit field the leaf holds before the click.
        int before;
        // Index of the switch that is clicked.
        std::size_t key;
        // The rows require masks of 0x01, 0x02, 0x0C and 0x30 for the four switches. A switch is
        // on when any of its bits is set, and a click sets or clears all of them, so 0x3F with key
        // 2 clears 0x0C and gives 0x33.
        int after;
    } clicks[] = {
        {0x00, 0, 0x01}, {0x01, 1, 0x03}, {0x03, 0, 0x02}, {0x04, 2, 0x00}, // one bit of Aux in's two shows it on
        {0x00, 2, 0x0C}, {0x0C, 3, 0x3C}, {0x10, 3, 0x00}, {0x3F, 2, 0x33},
    };
    for (const auto& c : clicks)
    {
        // The value is set and then ticked, so the switch shows those bits before its state is
        // read.
        page.set(leaf, c.before);
        page.tick();
        auto& button = meters.getKeySourceButton(c.key);
        const bool wasOn = button.getToggleState();
        // The expected start state follows the same mask test; for example, 0x10 & 0x30 is
        // nonzero, so key 3 starts on in that row.
        EXPECT_EQ(wasOn, (c.before & duckerKeySources()[c.key].mask) != 0);
        // JUCE's triggerClick acts asynchronously, so the test pumps messages until the toggle
        // state flips.
        button.triggerClick();
        varnel::testing::pumpUntil([&] { return button.getToggleState() != wasOn; });
        // A second tick carries the click's write through before the leaf is read back.
        page.tick();
        EXPECT_EQ(page.value(leaf), juce::var(c.after)) << c.before << " key " << c.key;
    }
    // The switches show the device's bits.
    page.set(leaf, 0x22);
    // 0x22 sets bits 0x02 and 0x20. Key 1 owns 0x02 and key 3's mask 0x30 holds 0x20, while keys 0
    // and 2 hold neither.
    const bool expected[] = {false, true, false, true};
    for (std::size_t key = 0; key < 4; ++key)
        EXPECT_EQ(meters.getKeySourceButton(key).getToggleState(), expected[key]) << key;
}

// Covers the AuxIn strip; knob labels are read right after each set, with no tick in between.
TEST_F(DuckerEditorTest, KnobTextsMetersAndTheOutputTrace)
{
    auto& e = boundEditor(ids::AuxIn, 1);
    auto& knobs = e.getKnobsPanel();
    const std::string g = "Main/AuxIn/Ducker/";
    const struct
    {
        const char* leaf;
        double value;
        Knob& knob;
        const char* shown;
        const char* unit;
    } knobCases[] = {
        {"Release", 8000.0, knobs.getReleaseKnob(), "8", "s"},
        {"Release", 10.0, knobs.getReleaseKnob(), "10", "ms"},
        {"Attack", 1000.0, knobs.getAttackKnob(), "1", "s"},
        {"GainReduction", 12.6, knobs.getReductionKnob(), "13", "dB"},
        {"Threshold", -33.0, knobs.getThresholdKnob(), "-33", "dB"},
    };
    // Rows show rounding and unit switching: 12.6 dB reads "13", 8000 ms reads "8 s", and 10 ms
    // stays "10 ms".
    for (const auto& c : knobCases)
    {
        page.set(g + c.leaf, c.value);
        EXPECT_EQ(c.knob.getValueLabel()->getText(), c.shown) << c.leaf;
        EXPECT_EQ(c.knob.getCaptionLabel()->getText(), c.unit) << c.leaf;
    }
    // Collects a slider's limits as a pair, so one expectation compares a whole range.
    const auto range = [](juce::Slider& s) { return std::pair(s.getMinimum(), s.getMaximum()); };
    EXPECT_EQ(range(knobs.getThresholdKnob()), std::pair(-60.0, -1.0));
    EXPECT_EQ(range(knobs.getReductionKnob()), std::pair(1.0, 30.0));
    EXPECT_EQ(range(knobs.getAttackKnob()), std::pair(1.0, 1000.0));
    // The ducker's release reaches 8000 ms, which is why "8 s" appears among the texts above.
    EXPECT_EQ(range(knobs.getReleaseKnob()), std::pair(10.0, 8000.0));

    auto& meters = e.getMeterPanel();
    const struct
    {
        // Inputs written to the leaves, all in dB: left and right channel levels, gain and key
        // level.
        double left, right, gain, key;
        // The output meter shows the channels' mean plus the gain, e.g. (-20 + -30) / 2 - 6 = -31.
        // The trace gives the same value unless a channel is at or below -60, where it drops to
        // -100, as in rows two and three.
        float output, reduction, trace;
    } levels[] = {
        {-20.0, -30.0, -6.0, -12.0, -31.0f, -6.0f, -31.0f},
        {-60.0, -30.0, -6.0, -12.0, -51.0f, -6.0f, -100.0f}, // the trace drops below the graph
        {-10.0, -60.5, 0.0, -70.0, -35.25f, 0.0f, -100.0f},
        {-59.9, -59.9, 0.0, -70.0, -59.9f, 0.0f, -59.9f},
    };
    for (const auto& l : levels)
    {
        // Level leaves are written straight into their values, as a device read would do, instead
        // of going through set.
        page.leaf(g + "LeftLevel").getValue() = l.left;
        page.leaf(g + "RightLevel").getValue() = l.right;
        page.leaf(g + "Gain").getValue() = l.gain;
        page.leaf(g + "InLevel").getValue() = l.key;
        EXPECT_FLOAT_EQ(meters.getOutMeter().getLevel(), l.output);
        // The reduction meter shows the gain unchanged, and the key meter shows the key level.
        EXPECT_FLOAT_EQ(meters.getReductionMeter().getLevel(), l.reduction);
        EXPECT_FLOAT_EQ(meters.getKeyMeter().getLevel(), static_cast<float>(l.key));
        // outputTrace is static and takes the gain first, then left and right; the 1e-4 margin
        // absorbs float arithmetic.
        EXPECT_NEAR(DuckerComponent::outputTrace(static_cast<float>(l.gain), static_cast<float>(l.left),
                                                 static_cast<float>(l.right)),
                    l.trace, 1e-4);
    }

    // The reduction meter: dark at 0 dB, all lit at -60 dB and below.
    auto& reduction = meters.getReductionMeter();
    // At 0 dB of gain the foreground has zero height.
    page.leaf(g + "Gain").getValue() = 0.0;
    EXPECT_EQ(reduction.foregroundArea().getHeight(), 0);
    // -75 dB lies past the -60 dB end, so the foreground covers the whole meter.
    page.leaf(g + "Gain").getValue() = -75.0;
    EXPECT_EQ(reduction.foregroundArea(), reduction.getLocalBounds());
}

TEST_F(DuckerEditorTest, TheGraphSamplesOnThePagesTick)
{
    auto& e = boundEditor(ids::Out56, 5);
    const std::string g = "Main/Out56/Ducker/";
    // Same levels as the first row of the levels table, so the newest samples must match those
    // numbers.
    page.leaf(g + "LeftLevel").getValue() = -20.0;
    page.leaf(g + "RightLevel").getValue() = -30.0;
    page.leaf(g + "Gain").getValue() = -6.0;
    page.leaf(g + "InLevel").getValue() = -12.0;
    // onTick is called directly rather than through the page, so the samples come from this single
    // call.
    e.getGraph().onTick();
    ASSERT_FALSE(e.getGraph().getOutputTrace().samples.empty());
    // (-20 + -30) / 2 - 6 = -31.
    EXPECT_FLOAT_EQ(e.getGraph().getOutputTrace().samples.front().valueDb, -31.0f);
    EXPECT_FLOAT_EQ(e.getGraph().getGainTrace().samples.front().valueDb, -6.0f);
    // The level trace carries the key level, not the channel levels.
    EXPECT_FLOAT_EQ(e.getGraph().getLevelTrace().samples.front().valueDb, -12.0f);
    // The page knows the graph as a tick listener until the editor goes.
    const auto& listeners = page.getTickListeners();
    // The graph must be registered exactly once.
    EXPECT_EQ(std::count(listeners.begin(), listeners.end(), &e.getGraph()), 1);
    // Destroying the editor must unregister the graph; the page is still alive because it is a
    // fixture member.
    editor.reset();
    EXPECT_TRUE(page.getTickListeners().empty());
}
} // namespace
} // namespace varnel::component

#endif
