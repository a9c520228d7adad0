// The PELLO page drawn at display scales 1 and 2 in its states: live with moving levels, under
// the measurement banner, and under the firmware banner. Every pixel is the page's own (it is
// opaque and its panels cover it). With VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "PelloPageTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
class PelloScreenshotTest : public PelloPageTest
{
protected:
    void expectFullyPainted(const juce::String& name)
    {
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = testing::snapshot(*page, juce::Colour(0xFFFF00FF), scale);
            testing::keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(picture.getWidth(), static_cast<int>(773 * scale));
            EXPECT_EQ(testing::countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0)
                << name << " at scale " << scale;
        }
    }

    void levels()
    {
        meterLevels();
        changeSettingOnHardware(offsetof(api::iface_settings_t, mic.compressor_enabled), std::uint8_t{1});
        changeSettingOnHardware(offsetof(api::iface_settings_t, mic.phantom_enabled), std::uint8_t{1});
        changeSettingOnHardware(offsetof(api::iface_settings_t, speaker.mute), std::uint8_t{1});
        changeSettingOnHardware(offsetof(api::iface_settings_t, monitor.balance), static_cast<std::int16_t>(50 * 256));
        tick();
    }
};

TEST_F(PelloScreenshotTest, TheLivePage)
{
    openPage();
    levels();
    expectFullyPainted("pello-page");
}

TEST_F(PelloScreenshotTest, TheMeasurementBannerOverTheInputs)
{
    openPage();
    levels();
    page->showMeasurementBanner(true, component::pello::MeasurementKind::denoise);
    expectFullyPainted("pello-page-measurement");
}

TEST_F(PelloScreenshotTest, TheFirmwareBanner)
{
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{1, 0, 6};
    plugAndOpen(spec);
    makePage();
    expectFullyPainted("pello-page-banner");
}

TEST_F(PelloScreenshotTest, TheInputsLockedAt96kHz)
{
    openPage();
    levels();
    page->getInputStrip(0).setDspLockedForHighRate(true);
    page->getInputStrip(1).setDspLockedForHighRate(true);
    expectFullyPainted("pello-page-96k");
}
} // namespace
} // namespace varnel::testing
