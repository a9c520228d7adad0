// The MARSK page's header: the preset selector over the page's presets ("main" scope, in the
// preset folder itself), the sample-rate box bound to the device, and the settings window it
// holds.
#include "MarskPageTestSupport.h"
#include "ui/marsk/SettingsWindow.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
TEST_F(MarskPageTest, WithNoPresetsStoredThePresetBoxHoldsOnlyItsCommands)
{
    openPage();
    auto& header = page->getHeader();
    EXPECT_EQ(header.getPresetStore().scope, "main");
    EXPECT_TRUE(header.getPresetStore().subFolder.isEmpty());
    EXPECT_TRUE(header.getPresetStore().presetNames.empty());
    auto& box = header.getPresetBox();
    std::vector<int> ids;
    for (int i = 0; i < box.getNumItems(); ++i)
        ids.push_back(box.getItemId(i));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST_F(MarskPageTest, APresetSavedFromTheHeaderRestoresTheWholeTreeOverTicks)
{
    openPage();
    auto& box = page->getHeader().getPresetBox();
    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, in12_stereolink_enabled), std::int8_t{1});
    tick();
    box.savePreset("Studio");
    EXPECT_TRUE(page->getHeader().getPresetStore().containsPreset("Studio"));
    EXPECT_TRUE(
        page->getHeader().getPresetStore().getPresetFile("Studio", false).getFileName().endsWith(".main.preset"));

    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, in12_stereolink_enabled), std::int8_t{0});
    tick();
    page->getHeader().getPresetStore().loadPreset("Studio", page->getParameterTree());
    tick(40); // a whole-tree preset goes out ten writes a tick
    EXPECT_EQ(deviceMixer().in12_stereolink_enabled, 1);
    page->getHeader().getPresetStore().deletePreset("Studio");
}

TEST_F(MarskPageTest, TheSettingsButtonDoesNothingUntilTheSettingsScreenIsInstalled)
{
    openPage();
    page->getHeader().settingsContent = nullptr;
    EXPECT_NO_THROW(clickNow(page->getHeader().getSettingsButton()));
    EXPECT_EQ(page->getHeader().getSettingsWindow(), nullptr);
}

// A widget of the settings screen bound to one leaf.
class LinkProbe final : public juce::Component, public ref::PropertyBinder
{
public:
    LinkProbe() : ref::PropertyBinder(ref::PropertyPathList{ref::PropertyPath(tree::ids::Input12StereoLinked)}) {}
    void bind(ref::PropertyInterface* property, std::size_t) override { bound = property; }
    ref::PropertyInterface* bound = nullptr;
};

// A settings screen that is an identity below the page, as the real one is.
class StubSettings final : public juce::Component, public ref::Identity
{
public:
    explicit StubSettings(ref::Identity& parent) : ref::Identity(ref::PropertyPathList{ref::PropertyPath()}, &parent)
    {
        addAndMakeVisible(link);
        setSize(300, 200);
    }
    LinkProbe link;
};

TEST_F(MarskPageTest, TheSettingsWindowIsBoundToThePageTree)
{
    openPage();
    StubSettings* made = nullptr;
    std::function<void()> start;
    page->getHeader().settingsContent = [&](ref::Identity& pageIdentity, component::DeviceRoot* root,
                                            std::function<void()> startOnboarding) {
        EXPECT_EQ(component::marsk::asMarskComponent(root), page.get());
        start = std::move(startOnboarding);
        auto content = std::make_unique<StubSettings>(pageIdentity);
        made = content.get();
        return content;
    };
    clickNow(page->getHeader().getSettingsButton());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->link.bound, nullptr) << "bound to Main/Input12StereoLinked";
    ASSERT_TRUE(start);
    EXPECT_NO_THROW(start());
    page->getHeader().getSettingsWindow()->closeButtonPressed();
}
} // namespace
} // namespace varnel::testing
