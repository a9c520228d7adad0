// The channel strips drawn at display scales 1 and 2: all fifteen at their places on the page
// with levels and switches set, and each kind of strip alone, with and without its connection
// overlay. Every pixel of a strip is the strip's own (its plate covers it). With
// VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "StripTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using component::marsk::CommonWidget;
using component::marsk::InputWidget;
using Settings = marskApi::iface_settings_t;
using Mixer = marskApi::iface_mixer_t;
using Levels = marskApi::iface_levels_t;

// Background colour handed to snapshot; any pixel that still has this colour after drawing was not
// painted by the strip.
const juce::Colour unpainted(0xFFFF00FF);

class StripScreenshotTest : public MarskStripTest
{
protected:
    // Sets meters, one clip count, several switches, a mix A fader and a gain on the hardware
    // side, then ticks once, so every picture shows these values instead of the plugged state.
    void SetUp() override
    {
        plugAndOpen();
        const std::pair<std::size_t, int> levels[] = {
            {offsetof(Levels, in_level[0]), -8},          {offsetof(Levels, in_level[1]), -30},
            {offsetof(Levels, aux_level[0]), -20},        {offsetof(Levels, aux_level[1]), -24},
            {offsetof(Levels, mobile_in_level[0]), -40},  {offsetof(Levels, mobile_in_level[1]), -38},
            {offsetof(Levels, play_level[0][0]), -12},    {offsetof(Levels, play_level[0][1]), -14},
            {offsetof(Levels, play_level[2][0]), -3},     {offsetof(Levels, play_level[2][1]), -50},
            {offsetof(Levels, loopback0_level[0]), -18},  {offsetof(Levels, loopback0_level[1]), -18},
            {offsetof(Levels, speakers_level[0]), -10},   {offsetof(Levels, speakers_level[1]), -11},
            {offsetof(Levels, hp0_level[0]), -26},        {offsetof(Levels, hp0_level[1]), -27},
            {offsetof(Levels, mobile_out_level[0]), -33}, {offsetof(Levels, mobile_out_level[1]), -35},
        };
        for (const auto& [offset, dB] : levels)
            changeWordOnHardware(levelsAddress, offset, static_cast<std::int16_t>(dB * 256));
        std::uint8_t clip[4] = {1, 0, 0, 0};
        changeOnHardware(levelsAddress, offsetof(Levels, in_clip_count[0]), clip);
        changeByteOnHardware(settingsAddress, offsetof(Settings, gen.phantom_power[0]), 1);
        changeByteOnHardware(settingsAddress, offsetof(Settings, dsp.in_compressor[0]), 1);
        changeByteOnHardware(settingsAddress, offsetof(Settings, dsp.in_equalizer[1]), 1);
        changeByteOnHardware(settingsAddress, offsetof(Settings, gen.in_mutes[1]), 1);
        changeByteOnHardware(settingsAddress, offsetof(Settings, dsp.ducker[2]), 1);
        changeByteOnHardware(settingsAddress, offsetof(Settings, gen.out_mutes[1]), 1);
        changeByteOnHardware(mixerAddress, offsetof(Mixer, MIXB_mutes[0]), 1);
        changeByteOnHardware(mixerAddress, offsetof(Mixer, faders_unlinked[4]), 1);
        // 6 dB on MIXA_faders[4] and 42 dB of input 1 gain put a fader and a knob away from their
        // plugged positions.
        changeWordOnHardware(mixerAddress, offsetof(Mixer, MIXA_faders[4]), 6 * 256);
        changeWordOnHardware(settingsAddress, offsetof(Settings, gen.in_volumes[0]), 42 * 256);
        tick();
    }

    // Draws the component at both scales, keeps the pictures and checks that every pixel of
    // each area is painted.
    void expectPainted(juce::Component& component, const juce::String& name,
                       const std::vector<juce::Rectangle<int>>& areas)
    {
        // The areas are in unscaled coordinates; each is scaled with the picture and rounded to
        // whole pixels, so at scale 2 an input strip's 138 by 607 area becomes 276 by 1214.
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = snapshot(component, unpainted, scale);
            keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            // The width check shows that the picture really was drawn at the requested scale, so
            // the area checks cover the right pixels.
            EXPECT_EQ(picture.getWidth(), static_cast<int>(static_cast<float>(component.getWidth()) * scale));
            for (const auto& area : areas)
                EXPECT_EQ(countColour(picture, (area.toFloat() * scale).toNearestInt(), unpainted), 0)
                    << name << " at scale " << scale << " in " << area.toString();
        }
    }

    // The bounds are relative to the host, so these areas fit only pictures taken of the whole
    // host.
    std::vector<juce::Rectangle<int>> stripAreas()
    {
        std::vector<juce::Rectangle<int>> areas;
        for (auto* strip : host->all())
            areas.push_back(strip->getBounds());
        return areas;
    }
};

TEST_F(StripScreenshotTest, AllStripsAtTheirPlaces)
{
    expectPainted(*host, "marsk-strips", stripAreas());
}

TEST_F(StripScreenshotTest, TheAuxAndMobileStripsBehindTheirOverlays)
{
    // With aux not connected and mobile status 0, the tick brings up the connection overlays; only
    // the aux overlay's visibility is asserted.
    bus.setAuxConnected(busId, false);
    bus.setMobileStatus(busId, 0);
    tick();
    ASSERT_TRUE(host->aux().getOverlayPicture()->isVisible());
    expectPainted(*host, "marsk-strips-unplugged", stripAreas());
}

TEST_F(StripScreenshotTest, EachKindOfStripAlone)
{
    // The struct holds references to the host's strips, which live for the whole test.
    const struct
    {
        const char* name;
        juce::Component& strip;
    } strips[] = {{"marsk-input-strip", host->input(0)},
                  {"marsk-input-strip-2", host->input(1)},
                  {"marsk-aux-strip", host->aux()},
                  {"marsk-playback-strip", host->common(2)},
                  {"marsk-loopback-strip", host->output(0)},
                  {"marsk-speakers-strip", host->output(3)},
                  {"marsk-mobile-out-strip", host->mobileOut()}};
    // Each strip is drawn on its own, so its local bounds, not its place on the page, are the area
    // to check.
    for (const auto& s : strips)
        expectPainted(s.strip, s.name, {s.strip.getLocalBounds()});
}
} // namespace
} // namespace varnel::testing
