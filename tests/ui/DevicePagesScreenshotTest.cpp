// The main window's content as the program builds it (its own device directory and pages over
// the stand-in driver) in the states that need no page fixture: no device at all, and a device of
// each model in firmware-download mode. Drawn at display scales 1 and 2; every pixel is the
// content's own. With VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "app/ApplicationSettings.h"
#include "app/shell/MainComponent.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "platform/standin/StandinBus.h"
#include "ui/DevicePages.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
const juce::Colour unpainted(0xFFFF00FF);

class DevicePagesScreenshotTest : public ::testing::Test
{
protected:
    DevicePagesScreenshotTest() : bus(standin::bus())
    {
        bus.reset();
        setSetting(keys::general, keys::onboardingDidNotRunYet, false);
        setSetting(keys::general, keys::automaticUpdates, false);
    }
    ~DevicePagesScreenshotTest() override
    {
        main.reset();
        bus.reset();
    }

    void start()
    {
        main = std::make_unique<MainComponent>(nullptr, MainComponent::programServices(makeDevicePageFactory()));
    }

    void expectDrawn(const juce::String& name, int width, int height)
    {
        EXPECT_EQ(main->getWidth(), width) << name;
        EXPECT_EQ(main->getHeight(), height) << name;
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = snapshot(*main, unpainted, scale);
            keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(countColour(picture, picture.getBounds(), unpainted), 0) << name << " at scale " << scale;
        }
    }

    standin::IStandinBus& bus;
    DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<MainComponent> main;
};

TEST_F(DevicePagesScreenshotTest, WithoutADeviceTheLabelIsCentredInItsColour)
{
    start();
    ASSERT_EQ(main->getShownDevice(), DeviceKind::none);
    expectDrawn("no-device", 600, 300);

    // The text is drawn, in the label's colour, across the middle and nowhere near the edges.
    const auto picture = snapshot(*main, unpainted, 1.0f);
    const auto text = main->getLabel().findColour(juce::Label::textColourId);
    const auto isText = [text](juce::Colour c) { return near(c, text, 8); };
    EXPECT_GT(countPixels(picture, {100, 130, 400, 40}, isText), 300);
    EXPECT_EQ(countPixels(picture, {0, 0, 600, 100}, isText), 0);
    EXPECT_EQ(countPixels(picture, {0, 200, 600, 100}, isText), 0);
}

TEST_F(DevicePagesScreenshotTest, ADeviceInFirmwareDownloadModeShowsItsPageUnderTheBanner)
{
    struct Case
    {
        standin::Model model;
        DeviceKind kind;
        const char* name;
        PixelSize size;
    };
    const Case cases[] = {{standin::Model::marsk, DeviceKind::marsk, "marsk-page-dfu", MainComponent::marskPageSize},
                          {standin::Model::pello, DeviceKind::pello, "pello-page-dfu", MainComponent::pelloPageSize}};
    for (const auto& c : cases)
    {
        bus.reset();
        standin::DeviceSpec spec;
        spec.model = c.model;
        spec.dfuMode = true;
        bus.plug(spec);
        start();
        ASSERT_EQ(main->getShownDevice(), c.kind) << c.name;
        expectDrawn(c.name, c.size.width, c.size.height);
        main.reset();
    }
}
} // namespace
} // namespace varnel::testing
