// The mix panels on the emulated MARSK: the maximizer switch and amount knob reach the device
// and follow it, and the two rings draw the maximizer's input level and gain as arcs.
#include "MarskPageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using L = api::iface_levels_t;

TEST_F(MarskPageTest, TheMaximizerSwitchReachesTheDeviceAndFollowsIt)
{
    openPage();
    auto& mixB = page->getMixPanel(1);
    clickNow(mixB.getMaximizerSwitch());
    tick();
    EXPECT_EQ(deviceSettings().dsp.mixB_maximizer, 1);
    EXPECT_EQ(deviceSettings().dsp.mixA_maximizer, 0) << "each panel its own mix";
    changeOnHardware(settingsId, offsetof(api::iface_settings_t, dsp.mixB_maximizer), std::int8_t{0});
    tick();
    EXPECT_FALSE(mixB.getMaximizerSwitch().getToggleState());
}

TEST_F(MarskPageTest, TurningTheAmountKnobToZeroSwitchesTheMaximizerOffAfterTheNextSynchronisation)
{
    openPage();
    auto& mixA = page->getMixPanel(0);
    mixA.getAmountKnob().setValue(6.0, juce::sendNotificationSync);
    tick(2);
    ASSERT_TRUE(mixA.getMaximizerSwitch().getToggleState()) << "an amount above 0 switches it on";
    mixA.getAmountKnob().setValue(0.0, juce::sendNotificationSync);
    tick(2);
    EXPECT_EQ(deviceSettings().dsp.mixA_maximizer, 0);
    EXPECT_FALSE(mixA.getMaximizerSwitch().getToggleState());
}

// The ring's painted pixels of its colour, by angle from twelve o'clock (degrees, clockwise).
std::vector<int> paintedAngles(component::RotaryMeter& ring)
{
    const auto picture = testing::snapshot(ring, juce::Colours::black);
    std::vector<int> angles;
    const auto centre = picture.getBounds().toFloat().getCentre();
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (testing::near(picture.getPixelAt(x, y), ring.getColour(), 8))
                angles.push_back(juce::roundToInt(
                    std::atan2(static_cast<float>(x) + 0.5f - centre.x, centre.y - static_cast<float>(y) - 0.5f)
                    * 180.0f / juce::MathConstants<float>::pi));
    return angles;
}

struct RingCase
{
    const char* name;
    bool gainRing;
    int dB;
    int fromAngle; // the painted arc, roughly; equal ends: nothing painted
    int toAngle;
};

void PrintTo(const RingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MixRingTest : public MarskPageTest, public ::testing::WithParamInterface<RingCase>
{
};

TEST_P(MixRingTest, TheRingDrawsItsLevelAsAShareOfTheArc)
{
    openPage();
    const auto& c = GetParam();
    const auto offset =
        offsetof(L, mixA_maximizer)
        + (c.gainRing ? offsetof(api::level_reading_t, gain) : offsetof(api::level_reading_t, in_level));
    changeOnHardware(levelsId, offset, static_cast<std::int16_t>(c.dB * 256));
    tick();
    auto& panel = page->getMixPanel(0);
    auto& ring = c.gainRing ? panel.getGainRing() : panel.getInputLevelRing();
    const auto angles = paintedAngles(ring);
    if (c.fromAngle == c.toAngle)
    {
        EXPECT_LT(angles.size(), 4u) << "nothing drawn";
        return;
    }
    ASSERT_FALSE(angles.empty());
    const auto [low, high] = std::minmax_element(angles.begin(), angles.end());
    EXPECT_NEAR(*low, c.fromAngle, 4);
    EXPECT_NEAR(*high, c.toAngle, 4);
}

// The gain ring draws the mix panel's square by itself. After level changes of both rings and a
// turn of the knob, each drawn again only where it asks, the panel shows exactly what it shows
// drawn whole, and that is what the framework draws when each widget paints itself; at scale 1
// and 2. The mouse still reaches the knob through the rings.
TEST_F(MarskPageTest, TheMixSquareDrawnByTheGainRingIsEachWidgetDrawnByItself)
{
    openPage();
    auto& panel = page->getMixPanel(0);
    auto& knob = panel.getAmountKnob();
    auto& inputRing = panel.getInputLevelRing();
    auto& gainRing = panel.getGainRing();
    EXPECT_TRUE(gainRing.isOpaque());
    EXPECT_EQ(panel.getComponentAt(knob.getBounds().getCentre()), &knob);

    const float scales[] = {1.0f, 2.0f};
    std::vector<juce::Image> shown;
    for (const float scale : scales)
        shown.push_back(testing::snapshot(panel, juce::Colours::black, scale));
    auto drawAgain = [&](juce::Rectangle<int> area) {
        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            juce::Graphics g(shown[i]);
            g.addTransform(juce::AffineTransform::scale(scales[i]));
            if (g.reduceClipRegion(area))
                panel.paintEntireComponent(g, false);
        }
    };
    auto setLevel = [&](bool gain, int dB) {
        auto& ring = gain ? gainRing : inputRing;
        const float before = ring.level;
        changeOnHardware(levelsId,
                         offsetof(L, mixA_maximizer)
                             + (gain ? offsetof(api::level_reading_t, gain) : offsetof(api::level_reading_t, in_level)),
                         static_cast<std::int16_t>(dB * 256));
        tick();
        drawAgain(ring.changedArea(before, ring.level) + ring.getPosition());
    };
    setLevel(false, -30);
    setLevel(true, -20);
    setLevel(false, -12);
    setLevel(true, -45);
    knob.setValue(6.0, juce::sendNotificationSync);
    drawAgain(knob.getBounds());
    setLevel(false, -50);
    setLevel(true, -3);
    // Turning the knob up switches the maximizer on: its switch is drawn again too.
    drawAgain(panel.getMaximizerSwitch().getBounds());

    std::vector<juce::Image> whole;
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        whole.push_back(testing::snapshot(panel, juce::Colours::black, scales[i]));
        EXPECT_EQ(testing::firstDifference(shown[i], whole[i]), "") << "scale " << scales[i];
    }
    gainRing.setUnderlay({});
    EXPECT_FALSE(gainRing.isOpaque());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(testing::firstDifference(testing::snapshot(panel, juce::Colours::black, scales[i]), whole[i]), "")
            << "scale " << scales[i];
}

INSTANTIATE_TEST_SUITE_P(Levels, MixRingTest,
                         ::testing::Values(RingCase{"GainOfZeroDrawsNoRing", true, 0, 141, 141},
                                           RingCase{"GainOfMinus20DrawsTheLastThird", true, -20, 47, 141},
                                           RingCase{"GainOfMinus50DrawsFiveSixths", true, -50, -94, 141},
                                           RingCase{"InputAtTheFloorDrawsNoRing", false, -60, -141, -141},
                                           RingCase{"InputBelowTheFloorDrawsNoRing", false, -80, -141, -141},
                                           RingCase{"InputOfMinus30DrawsTheFirstHalf", false, -30, -141, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
} // namespace varnel::testing
