// The PELLO page drawn at display scales 1 and 2 in its states: live with moving levels, under
// the measurement banner, under the firmware banner, and before its first read of the device. Every pixel is the page's own (it is
// opaque and its panels cover it); each panel shows its own artwork unless a banner lies over
// it, and the texts are drawn. With VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "PelloPageTestSupport.h"
#include "ui/ScreenshotChecks.h"
#include "ui/pello/PelloImages.h"
#include "ui/pello/PelloLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace varnel::testing
{
namespace
{
namespace layout = component::pello::layout;
namespace images = component::pello::pageImages;

class PelloScreenshotTest : public PelloPageTest
{
protected:
    using Check = std::function<void(const juce::Image& picture, float scale)>;

    void expectFullyPainted(const juce::String& name, const Check& alsoShows = {})
    {
        for (const float scale : {1.0f, 2.0f})
        {
            SCOPED_TRACE(name + " at scale " + juce::String(scale));
            const auto picture = testing::snapshot(*page, juce::Colour(0xFFFF00FF), scale);
            testing::keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(picture.getWidth(), static_cast<int>(773 * scale));
            EXPECT_EQ(testing::countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0);
            if (alsoShows)
                alsoShows(picture, scale);
        }
    }

    // Each panel's area shows its background artwork where its widgets leave it free (more
    // than half of it), except the areas a banner covers, which must not show it.
    static void expectArtwork(const juce::Image& picture, float scale, const std::set<layout::Area>& covered)
    {
        using layout::Area;
        const std::pair<Area, std::string_view> panels[] = {
            {Area::inputsCaption, images::names::inputsCaption},
            {Area::outputsCaption, images::names::outputsCaption},
            {Area::monitoringCaption, images::names::monitoringCaption},
            {Area::microphoneStrip, images::names::microphoneStrip},
            {Area::instrumentStrip, images::names::instrumentStrip},
            {Area::loopbackStrip, images::names::loopbackStrip},
            {Area::speakerStrip, images::names::speakerStrip},
            {Area::headphoneStrip, images::names::headphoneStrip},
            {Area::monitorPanel, images::names::monitorPanel},
            {Area::statusBar, images::names::statusBar},
        };
        const juce::Rectangle<int> fullPage{0, 0, layout::pageWidth, layout::pageHeight};
        for (const auto& [area, background] : panels)
        {
            const auto share =
                artworkShare(picture, layout::boundsOf(area, fullPage), images::image(background), scale);
            if (covered.contains(area))
                EXPECT_LT(share, 0.5) << background << " shows through the banner";
            else
                EXPECT_GT(share, 0.5) << background << " is not drawn where it belongs";
        }
    }

    // The label's text is drawn in its own colour inside its bounds.
    void expectText(const juce::Image& picture, float scale, const juce::Label& label, int atLeast)
    {
        const auto area = page->getLocalArea(&label, label.getLocalBounds());
        EXPECT_GE(textPixels(picture, area, label.findColour(juce::Label::textColourId), scale),
                  static_cast<int>(atLeast * scale * scale))
            << "no text \"" << label.getText() << "\" drawn";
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
    expectFullyPainted("pello-page", [this](const juce::Image& picture, float scale) {
        expectArtwork(picture, scale, {});
        EXPECT_GT(artworkShare(picture, page->getHeader().getBounds(), images::image(images::names::header), scale),
                  0.5)
            << "the header's background";
        expectText(picture, scale, page->getHeader().getSampleRateLabel(), 20);
        expectText(
            picture, scale,
            dynamic_cast<juce::Label&>(page->getMonitorPanel().widget(component::pello::MonitorWidget::mixLabel)), 20);
    });
}

TEST_F(PelloScreenshotTest, TheMeasurementBannerOverTheInputs)
{
    openPage();
    levels();
    page->showMeasurementBanner(true, component::pello::MeasurementKind::denoise);
    expectFullyPainted("pello-page-measurement", [](const juce::Image& picture, float scale) {
        expectArtwork(picture, scale, {layout::Area::microphoneStrip, layout::Area::instrumentStrip});
    });
}

TEST_F(PelloScreenshotTest, TheFirmwareBanner)
{
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{1, 0, 6};
    plugAndOpen(spec);
    makePage();
    expectFullyPainted("pello-page-banner", [this](const juce::Image& picture, float scale) {
        using layout::Area;
        expectArtwork(picture, scale,
                      {Area::inputsCaption, Area::outputsCaption, Area::monitoringCaption, Area::microphoneStrip,
                       Area::instrumentStrip, Area::loopbackStrip, Area::speakerStrip, Area::headphoneStrip,
                       Area::monitorPanel, Area::statusBar});
        expectText(picture, scale, page->getBannerTitle(), 40);
    });
}

// Before the page has read its device, Autogain and Denoise of both strips are drawn at half
// strength: "Denoise" shows no text of the full text colour; from the first read on it does.
TEST_F(PelloScreenshotTest, TheMeasurementButtonsBeforeAndAfterTheFirstRead)
{
    plugAndOpen();
    bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, -1}, addressOf(settingsId));
    makePage();
    ASSERT_FALSE(page->isLive());
    const auto denoiseText = [this](const juce::Image& picture, float scale, int channel) {
        auto& denoise = page->getInputStrip(channel).button(component::pello::InputWidget::denoise);
        return textPixels(picture, page->getLocalArea(&denoise, denoise.getLocalBounds()),
                          denoise.findColour(palette::standardText), scale);
    };
    expectFullyPainted("pello-page-unread", [&](const juce::Image& picture, float scale) {
        for (int channel : {0, 1})
            EXPECT_EQ(denoiseText(picture, scale, channel), 0) << "strip " << channel << " before the first read";
    });

    bus.clearFaults();
    tick();
    ASSERT_TRUE(page->isLive());
    expectFullyPainted("pello-page-read", [&](const juce::Image& picture, float scale) {
        for (int channel : {0, 1})
            EXPECT_GT(denoiseText(picture, scale, channel), static_cast<int>(10 * scale * scale))
                << "strip " << channel << " after the first read";
    });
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
