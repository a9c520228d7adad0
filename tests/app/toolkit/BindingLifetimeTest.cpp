// A bound widget and its leaf may go in either order: in the program the tree
// outlives the widgets, but a widget must not reach into a leaf that is gone
// (the sanitizer build checks this).
#include "KitTestSupport.h"
#include "app/toolkit/ClipMark.h"
#include "app/toolkit/ComboBox.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/Label.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/OptionTables.h"
#include "app/toolkit/RotaryMeter.h"
#include "app/toolkit/VertSlider.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
namespace component = varnel::component;
namespace test = varnel::testing;
using varnel::ref::PropertyPath;
using varnel::ref::PropertyPathList;

// Destroys each widget kind after its leaf and expects the widget's destructor to leave the gone
// leaf alone.
TEST(BindingLifetime, AWidgetWhoseLeafWentFirstGoesQuietly)
{
    test::DefaultLookAndFeel lookAndFeel;
    const PropertyPathList path(PropertyPath{"Value"});
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::Component>()> make;
    };
    // Each factory builds one widget over the same relative path Value; ranges and pictures only
    // need to be valid enough to construct it.
    const std::vector<Case> cases{
        {"meter",
         [&] {
             return std::make_unique<component::Meter>(path, -60.0f, 0.0f, component::ImageButtonPictures{}, nullptr,
                                                       false);
         }},
        {"rotary meter",
         [&] {
             return std::make_unique<component::RotaryMeter>(path, 0.0f, 100.0f, varnel::palette::greenAccent, 40.0f,
                                                             3.0f, -141.0f, 141.0f, false, 0.0f);
         }},
        {"clip mark", [&] { return std::make_unique<component::ClipMark>(path); }},
        {"combo box",
         [&] { return std::make_unique<component::ComboBox>(path, component::sampleRateOptions(), false); }},
        {"fader",
         [&] {
             return std::make_unique<component::VertSlider>(path, -60.0, 12.0, component::ImageButtonPictures{},
                                                            component::ImageButtonPictures{}, component::ThumbImages{},
                                                            nullptr, nullptr, nullptr);
         }},
        {"knob",
         [&] {
             return std::make_unique<component::Knob>(
                 varnel::tooltips::noTooltip, path, component::MultiRes(), 0.0, 60.0, 27.0f, 2.7f, -141.0f, 141.0f,
                 true, component::regularFont(15.0f), component::Knob::Formatter(), "", component::Knob::Transform());
         }},
        {"label",
         [&] {
             return std::make_unique<component::Label>(path, "Value", "-", juce::Justification::centred,
                                                       component::regularFont(13.0f));
         }},
    };
    for (const auto& c : cases)
    {
        auto leaf = std::make_unique<test::FakeLeaf>(1.0);
        auto widget = c.make();
        // Every widget kind must be a PropertyBinder; ASSERT_NE ends the whole test at the first
        // one that is not, naming it.
        auto* binder = dynamic_cast<varnel::ref::PropertyBinder*>(widget.get());
        ASSERT_NE(binder, nullptr) << c.name;
        // bind followed by refresh mirrors a binding pass, so the widget is attached to the leaf
        // and has taken its value of 1.0 before the leaf is destroyed.
        binder->bind(leaf.get(), 0);
        binder->refresh(leaf->getValue());
        leaf.reset();
        // Delivers any message the refresh queued, so a deferred update that would read the leaf
        // runs now, after the leaf is gone.
        test::deliverQueuedMessages();
        widget.reset(); // must not touch the leaf
        SUCCEED() << c.name;
    }
}
} // namespace
