// The PELLO page's windows drawn at display scales 1 and 2: the restart window while it counts
// and with its buttons, and the settings window with each section open. Every pixel is the
// window's own. With VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "PelloPageTestSupport.h"

#include "support/MessageLoop.h"
#include "ui/pello/PowerCycleWindow.h"
#include "ui/pello/SettingsComponent.h"

namespace varnel::testing
{
namespace
{
using namespace component::pello;

class PelloWindowScreenshotTest : public PelloPageTest
{
protected:
    static void expectFullyPainted(juce::Component& content, const juce::String& name)
    {
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = snapshot(content, juce::Colour(0xFFFF00FF), scale);
            keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0)
                << name << " at scale " << scale;
        }
    }
};

TEST_F(PelloWindowScreenshotTest, TheRestartWindowCountingAndAsking)
{
    openPage();
    auto* window = new PowerCycleWindow(page.get(), VRN::Pello::PelloDeviceMode::macosStreaming,
                                        "Turning on macOS streaming mode\nwill restart your VARNEL USB device.\n"
                                        "All current settings will be preserved.\nDo you want to continue?");
    auto& content = window->getContent();
    content.stopTimer();
    for (int i = 0; i < 24; ++i)
        content.timerCallback();
    // The progress bar follows its value on its own timer: wait until its drawn fill is as
    // long as the value says (less the rounding of its ends).
    auto& bar = content.getProgressBar();
    EXPECT_TRUE(pumpUntil([&] {
        const auto fill = bar.findColour(juce::ProgressBar::foregroundColourId);
        const auto drawn = snapshot(bar, juce::Colours::black);
        const int filled =
            countPixels(drawn, {0, 1, bar.getWidth(), 1}, [fill](juce::Colour c) { return near(c, fill, 8); });
        return content.getProgress() > 0.0
               && filled >= juce::roundToInt(content.getProgress() * bar.getWidth()) - bar.getHeight();
    })) << "the bar shows its value";
    expectFullyPainted(content, "pello-restart-counting");
    for (int i = 24; i < PowerCycleComponent::ticksBeforeChoice; ++i)
        content.timerCallback();
    expectFullyPainted(content, "pello-restart-asking");
    delete window;
}

TEST_F(PelloWindowScreenshotTest, TheSettingsWindowWithEachSectionOpen)
{
    openPage();
    changeSettingOnHardware(offsetof(api::iface_settings_t, touch.custom_short), std::uint8_t{9});
    tick();
    page->getHeader().onSettingsClicked();
    auto& settings = dynamic_cast<SettingsComponent&>(*page->getHeader().getSettingsWindow()->getContentComponent());
    expectFullyPainted(settings, "pello-settings");
    const std::pair<SettingsSection, const char*> sections[] = {
        {SettingsSection::audio, "pello-settings-audio"},
        {SettingsSection::leds, "pello-settings-leds"},
        {SettingsSection::customButton, "pello-settings-custom"}};
    for (const auto& [section, name] : sections)
    {
        settings.getSections().setPanelSize(&settings.getSection(section), settings.getSections().getHeight(), false);
        expectFullyPainted(settings, name);
    }
}
} // namespace
} // namespace varnel::testing
