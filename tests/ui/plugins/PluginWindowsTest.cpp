// The DSP editors' pop-up windows: title, content, size and self-deletion.
#if !defined(_WIN32)

#include "PluginTestSupport.h"
#include "PresetTestSupport.h"
#include "ui/plugins/DuckerComponent.h"
#include "ui/plugins/DynamicsComponents.h"
#include "ui/plugins/EqualizerComponent.h"
#include "ui/plugins/PluginImages.h"
#include "ui/plugins/PluginWindows.h"
#include "app/toolkit/EmbeddedIcons.h"

#include <gtest/gtest.h>

namespace varnel::component
{
namespace
{
using plugin_test::StandinPage;
using plugin_test::Strip;
namespace ids = tree::ids;

// Members are built in this order and destroyed in reverse, so the page and its tree go before the
// home and the look-and-feel.
class PluginWindowsTest : public ::testing::Test
{
protected:
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TemporaryHome home;
    StandinPage page;
};

// Each row gives the expected title, how to open the window, how to recognise its editor, and the
// group path that editor must sit at.
TEST_F(PluginWindowsTest, EachWindowHoldsItsEditorUnderItsTitle)
{
    Strip input(ids::Input2);
    Strip aux(ids::AuxIn);
    const struct
    {
        const char* title;
        std::function<PopupWindow*()> make;
        std::function<bool(juce::Component*)> holdsItsEditor;
        const char* group;
    } windows[] = {
        {"Equalizer - Mic 2", [&] { return new EqualizerPluginWindow("Mic 2", &input, &page); },
         [](juce::Component* c) { return dynamic_cast<EqualizerComponent*>(c) != nullptr; }, "Main/Input2/Equalizer"},
        {"Compressor - Mic 2", [&] { return new CompressorPluginWindow("Mic 2", &input, &page); },
         [](juce::Component* c) { return dynamic_cast<CompressorComponent*>(c) != nullptr; }, "Main/Input2/Compressor"},
        {"Expander - Mic 2", [&] { return new ExpanderPluginWindow("Mic 2", &input, &page); },
         [](juce::Component* c) { return dynamic_cast<ExpanderComponent*>(c) != nullptr; }, "Main/Input2/Expander"},
        {"Ducker - Aux", [&] { return new DuckerPluginWindow("Aux", &aux, &page, 1); },
         [](juce::Component* c) {
             // The ducker window's last constructor argument must reach the editor as its channel
             // number, 1 here.
             auto* ducker = dynamic_cast<DuckerComponent*>(c);
             return ducker != nullptr && ducker->getChannelNumber() == 1;
         },
         "Main/AuxIn/Ducker"},
    };
    for (const auto& w : windows)
    {
        SCOPED_TRACE(w.title);
        // The window deletes itself on close. The SafePointer turns null then, which is how the
        // test sees the deletion.
        juce::Component::SafePointer<PopupWindow> window(w.make());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), w.title);
        auto* content = window->getContentComponent();
        EXPECT_TRUE(w.holdsItsEditor(content));
        // The content is the size of the editor backgrounds checked in the next test, 945 by 593.
        EXPECT_EQ(content->getWidth(), 945);
        EXPECT_EQ(content->getHeight(), 593);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isResizable());
        auto* editor = dynamic_cast<PluginBaseComponent*>(content);
        ASSERT_NE(editor, nullptr);
        // The path is the strip's Main/<channel> followed by the editor's own group.
        EXPECT_EQ(editor->getAbsolutePath().toString("/"), w.group);
        EXPECT_EQ(editor->getDeviceRoot(), &page);
        // Unbound until its opener binds it.
        EXPECT_TRUE(editor->getPowerButton().getBoundProperties().empty());

        window->closeButtonPressed();
        EXPECT_EQ(window, nullptr);
    }
    // Once every window has closed, none of their editors is still listening to the page's tick.
    EXPECT_TRUE(page.getTickListeners().empty());
}

// Each embedded image holds a plain and a double-resolution version, the second exactly twice as
// wide and twice as high.
TEST_F(PluginWindowsTest, EveryImageLoadsInBothResolutions)
{
    for (const auto name : pluginImages::imageNames())
    {
        SCOPED_TRACE(std::string(name));
        const auto image = embeddedImage(name);
        ASSERT_EQ(image.getImages().size(), 2u);
        const auto& plain = image.getImages()[0];
        const auto& twice = image.getImages()[1];
        EXPECT_TRUE(plain.isValid());
        EXPECT_EQ(twice.getWidth(), 2 * plain.getWidth());
        EXPECT_EQ(twice.getHeight(), 2 * plain.getHeight());
    }
    // Sizes are given in plain-resolution pixels.
    const struct
    {
        const char* what;
        MultiRes image;
        int width;
        int height;
    } sizes[] = {
        {"power", pluginImages::powerButton().defaultImage, 25, 25},
        {"knob", pluginImages::knob(), 112, 112},
        {"meter", pluginImages::meter(pluginImages::MeterFill::reduction).second, 13, 293},
        {"equalizer background", pluginImages::equalizerBackground(), 945, 593},
        {"equalizer scale", pluginImages::equalizerMeterScale(), 41, 303},
        {"type icon", pluginImages::equalizerTypeIcon(5), 30, 18},
        {"dynamics background", pluginImages::dynamicsBackground(), 945, 593},
        {"left scale", pluginImages::dynamicsScaleLeft(), 21, 301},
        {"right scale", pluginImages::dynamicsScaleRight(), 14, 301},
        {"threshold handle", pluginImages::thresholdHandle(), 27, 29},
    };
    for (const auto& s : sizes)
    {
        EXPECT_EQ(s.image.getWidth(), s.width) << s.what;
        EXPECT_EQ(s.image.getHeight(), s.height) << s.what;
    }
    // Type icons exist up to code 5, the last equalizer filter type, and code 6 gives an empty
    // image.
    EXPECT_TRUE(pluginImages::equalizerTypeIcon(6).isEmpty());
    // The backgrounds and meters cover every pixel: they are drawn as opaque.
    for (const auto& opaque : {pluginImages::equalizerBackground(), pluginImages::dynamicsBackground(),
                               pluginImages::meter(pluginImages::MeterFill::level).first,
                               pluginImages::meter(pluginImages::MeterFill::level).second})
        for (const auto& image : opaque.getImages())
            EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 255);
}
} // namespace
} // namespace varnel::component

#endif
