/*
 * Checks the Marsk DSP helpers: the automatic makeup gain computed from a compressor's ratio and
 * threshold, its use on one compressor of a tweaking payload, and the mix volume read from and
 * written to a maximizer's target-to-threshold distance. Decibel values sit in signed 16-bit words
 * at 256 counts per dB, so 9 dB is 2304. Writes go into pending copies, and the tests also confirm
 * that the other compressor or mix and unrelated fields stay as they were.
 */
#include "device/marsk/MarskDspApiV1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A namespace of this file's own: the other device API tests compiled in the same batch use
// names of that API with the same spelling.
namespace marsk_dsp_api_v1_test
{
namespace
{
using namespace VRN::Marsk::APIv1;
using VRN::Marsk::computeAutoMakeupGain;

// Used to check that a NaN input gives zero makeup and leaves a mix volume unchanged.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- automatic makeup gain ----

struct MakeupCase
{
    // A plain ratio as a double, not the payload's fixed-point form.
    double ratio;
    double threshold;
    // Expected makeup in counts of 1/256 dB.
    std::uint16_t count;
};

TEST(AutoMakeupGain, CoversEveryBranch)
{
    // Every row fits (-threshold × (1 - 1/ratio) - 6) dB, limited to 0..60 dB, times 256 and
    // truncated. For example, ratio 4 at -30 dB gives 22.5 - 6 = 16.5 dB = 4224. Ratio 2 at -14 dB
    // gives 7 - 6 = 1 dB = 256.
    const MakeupCase cases[] = {
        {4.0, -20.0, 2304},    // 9 dB
        {4.0, -30.0, 4224},    // 16.5 dB
        {1.0, -30.0, 0},       // ratio 1 compresses nothing
        {2.0, -6.0, 0},        // -3 dB limited to 0
        {2.0, -12.0, 0},       // exactly 0 dB
        {2.0, -14.0, 256},     // 1 dB
        {10.0, -7.0, 76},      // 0.3 dB = 76.8 counts, truncated
        {20.0, -100.0, 15360}, // 89 dB limited to 60
        {0.5, -20.0, 0},       // below 1 counts as 1
        {-3.0, -40.0, 0},
        {4.0, -5.0, 0}, // threshold above -6
        {4.0, -5.99, 0},
        {std::numeric_limits<double>::infinity(), -66.0, 15360}, // exactly 60 dB
        {std::numeric_limits<double>::infinity(), -20.0, 3584},  // 14 dB
    };
    // Streaming ratio and threshold names the failing row, since the rows carry no labels.
    for (const auto& c : cases)
        EXPECT_EQ(computeAutoMakeupGain(c.ratio, c.threshold), c.count) << c.ratio << " " << c.threshold;
}

TEST(AutoMakeupGain, NeverLeavesItsRange)
{
    // NaN in either input must give 0. The infinite thresholds below land at the two ends of
    // 0..15360: minus infinity at the 60 dB limit, plus infinity at 0.
    EXPECT_EQ(computeAutoMakeupGain(kNaN, -20.0), 0);
    EXPECT_EQ(computeAutoMakeupGain(4.0, kNaN), 0);
    EXPECT_EQ(computeAutoMakeupGain(4.0, -std::numeric_limits<double>::infinity()), 15360);
    EXPECT_EQ(computeAutoMakeupGain(4.0, std::numeric_limits<double>::infinity()), 0);
}

TEST(AutoMakeup, UsesTheSourceCopysRatioAndThreshold)
{
    iface_dsp_tweaking_t current{}, pending{};
    // The payload stores the ratio at 256 per unit and the threshold at 256 per dB, so 1024 is
    // ratio 4 and -7680 is -30 dB.
    current.ctweak[0].ratio = 1024;  // 4.0
    current.ctweak[0].thrdb = -7680; // -30 dB
    pending.ctweak[0].ratio = 256;   // the pending copy's own values do not count here
    pending.ctweak[0].thrdb = -2560;
    pending.ctweak[1].makeupdb = 99;
    // Reads ratio and threshold from the first argument and writes makeup only into the second, at
    // the given compressor index.
    applyAutoMakeup(current, pending, 0);
    EXPECT_EQ(+pending.ctweak[0].makeupdb, computeAutoMakeupGain(4.0, -30.0));
    EXPECT_EQ(+pending.ctweak[0].makeupdb, 4224);
    EXPECT_EQ(+pending.ctweak[1].makeupdb, 99); // the other compressor is untouched
    // The source copy is only read.
    EXPECT_EQ(+current.ctweak[0].makeupdb, 0);
}

TEST(AutoMakeup, RecomputesFromThePendingCopyBeforeSending)
{
    // threshold changed from -20 to -30 dB at ratio 4: the makeup follows
    iface_dsp_tweaking_t pending{};
    pending.ctweak[1].ratio = 1024;
    pending.ctweak[1].thrdb = -5120;
    // Passing one payload as both source and target computes makeup from the values about to be
    // sent. Here -5120 is -20 dB, giving 9 dB = 2304.
    applyAutoMakeup(pending, pending, 1);
    EXPECT_EQ(+pending.ctweak[1].makeupdb, 2304);
    dsp::ctweak_thrdb(1).set(pending, -30.0);
    // The second call sees ratio 4 at -30 dB and must replace 2304 with 16.5 dB = 4224.
    applyAutoMakeup(pending, pending, 1);
    EXPECT_EQ(+pending.ctweak[1].makeupdb, 4224);
}

// ---- mix volume ----

struct VolumeReadCase
{
    std::int16_t target;
    std::int16_t threshold;
    // Volume on the 0..10 scale. Each point is 2 dB, that is 512 counts, of target minus
    // threshold.
    double volume;
};

TEST(MixVolume, ReadsTheTargetThresholdDistanceOnATenPointScale)
{
    // Target -768 with threshold -3328 is a distance of 2560 counts = 10 dB, read as 5.0. A
    // distance of 20 dB or more reads as 10, and a threshold at or above the target reads as 0.
    const VolumeReadCase cases[] = {
        {-768, -3328, 5.0},    {0, -5120, 10.0},     {0, -7680, 10.0}, // 30 dB reads as 10
        {0, 512, 0.0},         {-768, -768, 0.0},    {0, -256, 0.5},
        {32767, -32768, 10.0}, {-32768, 32767, 0.0}, // extremes do not overflow
    };
    for (const auto& c : cases)
        for (Mix mix : {Mix::A, Mix::B})
        {
            iface_dsp_tweaking_t current{};
            // field.store writes the raw 16-bit count directly.
            dsp::mtweak_targetdb(mix).field.store(current, c.target);
            dsp::mtweak_thrdb(mix).field.store(current, c.threshold);
            EXPECT_DOUBLE_EQ(getMixVolume(current, mix), c.volume) << c.target << " " << c.threshold;
        }
}

// The new threshold is the current copy's target minus volume × 512 counts, truncated and limited
// to the int16 range. The maximizer flag becomes 1 for any volume above 0 and 0 at volume 0.
TEST(MixVolume, WritesThresholdFromTheCurrentTargetAndSwitchesTheMaximizer)
{
    struct Case
    {
        std::int16_t target;
        double volume;
        std::int16_t threshold;
        std::int8_t maximizer;
    };
    // Worked rows: 0.002 × 512 = 1.024 gives -1, while 0.001 × 512 = 0.512 gives 0. For the last
    // row, -30000 - 5120 = -35120 is limited to -32768.
    const Case cases[] = {
        {-768, 5.0, -3328, 1},     {0, 5.0, -2560, 1}, {0, 10.0, -5120, 1}, {-768, 0.0, -768, 0},
        {0, 0.5, -256, 1},         {0, 0.001, 0, 1},   {0, 0.002, -1, 1},   {0, 3.3, -1689, 1}, // 1689.6 truncated
        {-30000, 10.0, -32768, 1}, // would wrap to a threshold far above the target
    };
    for (const auto& c : cases)
        for (Mix mix : {Mix::A, Mix::B})
        {
            iface_dsp_tweaking_t current{}, pendingDsp{};
            iface_settings_t pendingSettings{};
            dsp::mtweak_targetdb(mix).field.store(current, c.target);
            dsp::mtweak_targetdb(mix).field.store(pendingDsp, 1234); // the pending target is not used
            // The maximizer starts at the opposite of the expected value, so a row passes only if
            // setMixVolume writes it.
            settings::dsp_maximizer(mix).field.store(pendingSettings, c.maximizer ? 0 : 1);
            setMixVolume(current, pendingDsp, pendingSettings, mix, c.volume);
            EXPECT_EQ(dsp::mtweak_thrdb(mix).field.load(pendingDsp), c.threshold) << c.volume;
            EXPECT_EQ(settings::dsp_maximizer(mix).field.load(pendingSettings), c.maximizer) << c.volume;
            // The other mix's threshold and maximizer must stay zero.
            const Mix other = mix == Mix::A ? Mix::B : Mix::A;
            EXPECT_EQ(dsp::mtweak_thrdb(other).field.load(pendingDsp), 0);
            EXPECT_EQ(settings::dsp_maximizer(other).field.load(pendingSettings), 0);
        }
}

TEST(MixVolume, RoundTripsThroughTheDevice)
{
    iface_dsp_tweaking_t current{};
    iface_settings_t pendingSettings{};
    current.mixA_mtweak.targetdb = -768;
    // Starting pending from current lets the read-back see the same target the write used, so 5.0
    // must survive the round trip exactly.
    iface_dsp_tweaking_t pending = current;
    setMixVolume(current, pending, pendingSettings, Mix::A, 5.0);
    EXPECT_DOUBLE_EQ(getMixVolume(pending, Mix::A), 5.0);
    EXPECT_EQ(pendingSettings.dsp.mixA_maximizer, 1);
}

TEST(MixVolume, IgnoresValuesOutsideZeroToTen)
{
    // Just-out-of-range, NaN and infinite volumes must leave the threshold and the maximizer flag
    // as they were, with no limiting to the nearest end.
    for (double volume : {10.5, -1.0, -0.0001, 10.0001, kNaN, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()})
    {
        iface_dsp_tweaking_t current{}, pendingDsp{};
        iface_settings_t pendingSettings{};
        current.mixB_mtweak.targetdb = -768;
        pendingDsp.mixB_mtweak.thrdb = 77;
        pendingSettings.dsp.mixB_maximizer = 1;
        setMixVolume(current, pendingDsp, pendingSettings, Mix::B, volume);
        EXPECT_EQ(+pendingDsp.mixB_mtweak.thrdb, 77) << volume;
        EXPECT_EQ(pendingSettings.dsp.mixB_maximizer, 1) << volume;
    }
}

TEST(MixVolume, ChangeTestWatchesThresholdAndTarget)
{
    iface_dsp_tweaking_t previous{}, current{};
    // Only targetdb and thrdb of the named mix count as a volume change.
    EXPECT_FALSE(isMixVolumeChanged(current, previous, Mix::A));
    current.mixA_mtweak.targetdb = 1;
    EXPECT_TRUE(isMixVolumeChanged(current, previous, Mix::A));
    EXPECT_FALSE(isMixVolumeChanged(current, previous, Mix::B));
    current = previous;
    current.mixB_mtweak.thrdb = -1;
    EXPECT_TRUE(isMixVolumeChanged(current, previous, Mix::B));
    current = previous;
    current.mixA_mtweak.attack_ms = 10; // other maximizer fields do not count
    EXPECT_FALSE(isMixVolumeChanged(current, previous, Mix::A));
}

} // namespace
} // namespace marsk_dsp_api_v1_test
