// The four editors as the user sees them, with graphs fed by a running page:
// painted at display scale 1 and 2 (kept as PNG files when VARNEL_SNAPSHOT_DIR
// names a folder), checked for the pieces a broken layout or image would lose.
#if !defined(_WIN32)

#include "PluginTestSupport.h"
#include "PresetTestSupport.h"
#include "ui/plugins/DuckerComponent.h"
#include "ui/plugins/DynamicsComponents.h"
#include "ui/plugins/EqualizerComponent.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::component
{
namespace
{
using plugin_test::StandinPage;
using plugin_test::Strip;
namespace ids = tree::ids;

TEST(EditorLook, EditorsWithLiveGraphsAtBothScales)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TemporaryHome home;
    StandinPage page;
    Strip input(ids::Input1);
    Strip out(ids::Out12);

    // Some settings worth seeing.
    const std::string eq = "Main/Input1/Equalizer/";
    const std::pair<const char*, juce::var> settings[] = {
        {"Active", true},
        {"Channel1/Enabled", true},
        {"Channel1/Type", 3},
        {"Channel1/Frequency", 60},
        {"Channel1/Q", 0.7},
        {"Channel2/Enabled", true},
        {"Channel2/Type", 2},
        {"Channel2/Frequency", 400},
        {"Channel2/Gain", -5.0},
        {"Channel2/Q", 1.4},
        {"Channel3/Enabled", true},
        {"Channel3/Type", 2},
        {"Channel3/Frequency", 3000},
        {"Channel3/Gain", 4.0},
        {"Channel3/Q", 2.0},
        {"Channel4/Enabled", false},
        {"Channel4/Type", 1},
        {"Channel4/Frequency", 10000},
        {"Channel4/Gain", 6.0},
    };
    for (const auto& [leaf, value] : settings)
        page.set(eq + leaf, value);
    page.set("Main/Input1/Compressor/Active", true);
    page.set("Main/Input1/Compressor/Threshold", -24.0);
    page.set("Main/Input1/Expander/Threshold", -50.0);
    page.set("Main/Out12/Ducker/Threshold", -36.0);
    page.set("Main/Out12/Ducker/DuckerButtons", 0x0D);
    page.tick();

    std::vector<std::pair<std::string, std::unique_ptr<PluginBaseComponent>>> editors;
    editors.emplace_back("equalizer", std::make_unique<EqualizerComponent>(&input, &page));
    editors.emplace_back("compressor", std::make_unique<CompressorComponent>(&input, &page));
    editors.emplace_back("expander", std::make_unique<ExpanderComponent>(&input, &page));
    editors.emplace_back("ducker", std::make_unique<DuckerComponent>(&out, &page, 3));
    for (auto& [name, editor] : editors)
        tree::bindComponentTree(editor.get(), page.tree.root.get());

    // A running page with moving levels, until the dynamics graphs have traced a while.
    auto& compressor = dynamic_cast<CompressorComponent&>(*editors[1].second);
    auto& ducker = dynamic_cast<DuckerComponent&>(*editors[3].second);
    varnel::standin::bus().setMetersMoving(page.busId, true);
    const auto traced = [&](std::size_t samples) {
        page.tick();
        return compressor.getGraph().getLevelTrace().samples.size() > samples
               && ducker.getGraph().getOutputTrace().samples.size() > samples;
    };
    ASSERT_TRUE(varnel::testing::pumpUntil([&] { return traced(40); }));
    dynamic_cast<EqualizerComponent&>(*editors[0].second).getGraph().getPoint(2).showInfoTip();

    const auto window = varnel::testing::paletteColour(palette::windowBackground);
    for (auto& [name, editor] : editors)
    {
        SCOPED_TRACE(name);
        for (const float scale : {1.0f, 2.0f})
        {
            const auto image = varnel::testing::snapshot(*editor, juce::Colour(0xFFFF00FF), scale);
            varnel::testing::keepSnapshot(image, juce::String("editor-") + name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(image.getWidth(), juce::roundToInt(945 * scale));
            // The editor covers itself: no background shows through.
            EXPECT_EQ(varnel::testing::countColour(image, image.getBounds(), juce::Colour(0xFFFF00FF)), 0);
            EXPECT_GT(varnel::testing::countPixels(image, image.getBounds(),
                                                   [&](juce::Colour c) { return varnel::testing::near(c, window); }),
                      1000);
        }
    }

    // The graphs are alive after being drawn: their traces take samples again. (Drawing drops the
    // samples that scrolled past the left edge, which the pictures of a slow run may have let all
    // but the newest do: the samples now are those of the next ticks.)
    EXPECT_TRUE(varnel::testing::pumpUntil([&] { return traced(10); }));
}
// A MARSK as it comes (the stand-in's factory state) opens every editor with each knob's value
// inside the knob's range: no "0 ms" attack or "1:0" ratio before the user touched anything.
TEST(EditorLook, AFreshDeviceShowsEveryKnobWithinItsRange)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TemporaryHome home;
    StandinPage page;
    page.tick();

    std::vector<std::unique_ptr<Strip>> strips;
    std::vector<std::unique_ptr<PluginBaseComponent>> editors;
    for (const auto& input : {ids::Input1, ids::Input2})
    {
        auto& strip = *strips.emplace_back(std::make_unique<Strip>(input));
        editors.push_back(std::make_unique<EqualizerComponent>(&strip, &page));
        editors.push_back(std::make_unique<CompressorComponent>(&strip, &page));
        editors.push_back(std::make_unique<ExpanderComponent>(&strip, &page));
    }
    const juce::Identifier common[] = {ids::AuxIn, ids::MobileIn, ids::Out12, ids::Out34, ids::Out56, ids::Out78};
    for (int n = 0; n < 6; ++n)
    {
        auto& strip = *strips.emplace_back(std::make_unique<Strip>(common[n]));
        editors.push_back(std::make_unique<DuckerComponent>(&strip, &page, n + 1));
    }

    int knobs = 0;
    const std::function<void(juce::Component&, const juce::String&)> check = [&](juce::Component& c,
                                                                                 const juce::String& editor) {
        if (auto* knob = dynamic_cast<Knob*>(&c); knob != nullptr && !knob->getBoundProperties().empty())
        {
            ++knobs;
            const double value = knob->getBoundProperties().front()->getValue().getValue();
            const auto range = knob->getRange();
            EXPECT_TRUE(value >= range.getStart() && value <= range.getEnd())
                << editor << ": " << page.pathOf(knob->getBoundProperties().front()) << " = " << value << " outside "
                << range.getStart() << " .. " << range.getEnd();
        }
        for (auto* child : c.getChildren())
            check(*child, editor);
    };
    for (auto& editor : editors)
    {
        tree::bindComponentTree(editor.get(), page.tree.root.get());
        check(*editor, editor->getAbsolutePath().toString("/"));
    }
    EXPECT_EQ(knobs, 2 * (1 + 5 + 5) + 6 * 4);
}
} // namespace
} // namespace varnel::component

#endif
