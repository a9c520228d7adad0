// The MARSK page drawn at display scales 1 and 2 in its states: live with levels and switches
// set on the hardware, with the inputs stereo-linked, and under the firmware banner. Every
// pixel is the page's own (it is opaque and its panels cover it). With VARNEL_SNAPSHOT_DIR set
// the pictures are kept to look at.
#include "MarskPageTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using L = api::iface_levels_t;

class MarskScreenshotTest : public MarskPageTest
{
protected:
    void expectFullyPainted(const juce::String& name)
    {
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = testing::snapshot(*page, juce::Colour(0xFFFF00FF), scale);
            testing::keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(picture.getWidth(), static_cast<int>(1304 * scale));
            EXPECT_EQ(testing::countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0)
                << name << " at scale " << scale;
        }
    }

    void level(std::size_t offset, int dB) { changeOnHardware(levelsId, offset, static_cast<std::int16_t>(dB * 256)); }

    // Levels on both sides of every meter (one output silent), the maximizer of mix A working, a
    // few switches on.
    void liveDevice()
    {
        const std::pair<std::size_t, int> stereo[] = {
            {offsetof(L, in_level), -12},        {offsetof(L, aux_level), -18},
            {offsetof(L, mobile_in_level), -30}, {offsetof(L, play_level[0]), -6},
            {offsetof(L, play_level[1]), -14},   {offsetof(L, play_level[2]), -22},
            {offsetof(L, play_level[3]), -30},   {offsetof(L, loopback0_level), -24},
            {offsetof(L, loopback1_level), -36}, {offsetof(L, loopback2_level), -96},
            {offsetof(L, speakers_level), -9},   {offsetof(L, hp0_level), -20},
            {offsetof(L, hp1_level), -27},       {offsetof(L, mobile_out_level), -33}};
        for (const auto& [offset, dB] : stereo)
        {
            level(offset, dB);
            level(offset + 2, offset == offsetof(L, in_level) ? dB - 10 : dB - 2);
        }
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
