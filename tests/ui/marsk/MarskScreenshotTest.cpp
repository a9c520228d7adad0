// The MARSK page drawn at display scales 1 and 2 in its states: live with levels and switches
// set on the hardware, with the inputs stereo-linked, and under the firmware banner. Every
// pixel is the page's own (it is opaque and its panels cover it); the header, the captions and
// the status line show their artwork unless the banner lies over them, and the captions' and
// the banner's texts are drawn. With VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "MarskPageTestSupport.h"
#include "app/toolkit/ChannelsCaption.h"
#include "ui/ScreenshotChecks.h"
#include "ui/marsk/MarskLayout.h"
#include "ui/marsk/PageImages.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using L = api::iface_levels_t;

class MarskScreenshotTest : public MarskPageTest
{
protected:
    // The page's pictures; unless the firmware banner is up, the header, captions and status
    // line show their artwork and the captions their texts; under the banner none of them
    // shows through and the banner's title is drawn.
    void expectFullyPainted(const juce::String& name)
    {
        for (const float scale : {1.0f, 2.0f})
        {
            SCOPED_TRACE(name + " at scale " + juce::String(scale));
            const auto picture = testing::snapshot(*page, juce::Colour(0xFFFF00FF), scale);
            testing::keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(picture.getWidth(), static_cast<int>(1304 * scale));
            EXPECT_EQ(testing::countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0);
            expectArtworkAndTexts(picture, scale);
        }
    }

    void expectArtworkAndTexts(const juce::Image& picture, float scale)
    {
        using component::marsk::layout::Region;
        namespace names = component::marsk::pageImages::names;
        const bool banner = page->isBannerShown();
        const std::pair<Region, std::string_view> panels[] = {
            {Region::header, names::header},
            {Region::statusLine, names::statusBar},
            {Region::hardwareInputsCaption, names::hardwareInputsCaption},
            {Region::softwareChannelsCaption, names::softwareChannelsCaption},
            {Region::masterMixesCaption, names::masterMixesCaption},
            {Region::loopbackChannelsCaption, names::loopbackChannelsCaption},
            {Region::hardwareOutputsCaption, names::hardwareOutputsCaption},
        };
        for (const auto& [region, artwork] : panels)
        {
            auto* child = page->getChild(region);
            ASSERT_NE(child, nullptr) << artwork;
            const auto share =
                artworkShare(picture, child->getBounds(), component::marsk::pageImages::image(artwork), scale);
            if (banner)
                EXPECT_LT(share, 0.5) << artwork << " shows through the banner";
            else
                EXPECT_GT(share, 0.5) << artwork << " is not drawn where it belongs";
            if (auto* caption = dynamic_cast<component::ChannelsCaption*>(child); caption != nullptr && !banner)
            {
                auto& label = caption->getLabel();
                EXPECT_GE(textPixels(picture, page->getLocalArea(&label, label.getLocalBounds()),
                                     label.findColour(juce::Label::textColourId), scale),
                          static_cast<int>(20 * scale * scale))
                    << "no text \"" << label.getText() << "\" drawn";
            }
        }
        if (banner)
        {
            const auto& title = page->getBannerTitle();
            EXPECT_GE(textPixels(picture, page->getLocalArea(&title, title.getLocalBounds()),
                                 title.findColour(juce::Label::textColourId), scale),
                      static_cast<int>(40 * scale * scale))
                << "no banner title drawn";
        }
    }

    void level(std::size_t offset, int dB) { changeOnHardware(levelsId, offset, static_cast<std::int16_t>(dB * 256)); }

    // Levels on every meter, the maximizer of mix A working, a few switches on.
    void liveDevice()
    {
        meterLevels();
        level(offsetof(L, mixA_maximizer) + offsetof(api::level_reading_t, in_level), -15);
        level(offsetof(L, mixA_maximizer) + offsetof(api::level_reading_t, gain), -20);
        level(offsetof(L, mixB_maximizer) + offsetof(api::level_reading_t, in_level), -40);
        changeOnHardware(settingsId, offsetof(api::iface_settings_t, dsp.mixA_maximizer), std::int8_t{1});
        changeOnHardware(statusId, offsetof(api::iface_status_t, aux_connected), std::int8_t{1});
        tick();
    }
};

TEST_F(MarskScreenshotTest, TheLivePage)
{
    openPage();
    liveDevice();
    expectFullyPainted("marsk-page");
}

TEST_F(MarskScreenshotTest, TheInputsStereoLinked)
{
    openPage();
    liveDevice();
    changeOnHardware(mixerId, offsetof(api::iface_mixer_t, in12_stereolink_enabled), std::int8_t{1});
    tick();
    ASSERT_TRUE(page->getLinkCover().isVisible());
    expectFullyPainted("marsk-page-linked");
}

TEST_F(MarskScreenshotTest, NothingPluggedIntoAuxAndMobileIn)
{
    openPage();
    liveDevice();
    bus.setAuxConnected(busId, false);
    bus.setMobileStatus(busId, 0);
    tick();
    expectFullyPainted("marsk-page-aux-and-mobile-unplugged");
}

TEST_F(MarskScreenshotTest, TheFirmwareBanner)
{
    standin::DeviceSpec spec;
    spec.firmware = standin::FirmwareVersion{2, 2, 4};
    plugAndOpen(spec);
    makePage();
    expectFullyPainted("marsk-page-banner");
}
} // namespace
} // namespace varnel::testing
