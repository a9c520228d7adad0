// The equalizer's response arithmetic against reference values from scipy
// (EqualizerReferenceTable.h) and against the figures the editor is known to show.
#include "EqualizerReferenceTable.h"
#include "ui/plugins/EqualizerResponse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace varnel::component::response
{
namespace
{
// Type codes as the equalizer reads them from a band's type byte; the tests below also feed it 6,
// 42 and 255, which match no filter.
constexpr std::uint8_t lowShelf = 0, highShelf = 1, peak = 2, highPass = 3, lowPass = 4, notch = 5;

// Fields go in Band's member order (frequency in Hz, q, gain in dB, type, enabled), and a band is
// enabled unless the caller passes false.
Band makeBand(double frequency, double q, double gain, std::uint8_t type, bool enabled = true)
{
    return Band{frequency, q, gain, type, enabled};
}

// Only slot 0 gets the band. The other slots stay value-initialised, so their enabled flag is
// false and they leave the response flat.
Bands onlyFirst(const Band& band)
{
    Bands bands{};
    bands[0] = band;
    return bands;
}

// The return value of computeEqualizerResponse is the finiteness flag. It is copied out only when
// a pointer is given, so most tests look at the points alone.
Curve responseOf(const Bands& bands, double sampleRate, bool* finite = nullptr)
{
    Curve curve;
    const bool result = computeEqualizerResponse(&curve, bands, sampleRate);
    if (finite != nullptr)
        *finite = result;
    return curve;
}

class EqualizerReference : public ::testing::TestWithParam<testing::equalizer_reference::Case>
{
};

TEST_P(EqualizerReference, MatchesScipyAtTheGridPoints)
{
    const auto& reference = GetParam();
    Bands bands{};
    // The reference table keeps its bands in its own struct, so each one is rebuilt as a Band,
    // slot by slot over the full set.
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        const auto& b = reference.bands[i];
        bands[i] = makeBand(b.frequency, b.q, b.gain, b.type, b.enabled);
    }

    bool finite = false;
    const Curve curve = responseOf(bands, reference.sampleRate, &finite);
    EXPECT_TRUE(finite);
    // The grid has 256 points whatever the bands are, and reference points name their grid index k
    // instead of covering every index.
    ASSERT_EQ(curve.points.size(), 256u);
    for (const auto& point : reference.points)
    {
        // x is log10 of the frequency in Hz and y is the summed response in dB at that grid point.
        const auto& [x, y] = curve.points[static_cast<std::size_t>(point.k)];
        // The dB check after this allows 1e-7 plus 1e-9 of the value, so a point at -40 dB may be
        // off by 1.4e-7.
        EXPECT_NEAR(x, std::log10(point.frequency), 1e-12) << "k = " << point.k;
        // Direct evaluation against freqz of the bilinear design: both in double precision.
        EXPECT_NEAR(y, point.db, 1e-7 + 1e-9 * std::abs(point.db))
            << "k = " << point.k << ", " << point.frequency << " Hz";
    }
}

// Each instantiation takes the case's name field as its suffix, so a failure names the reference
// case; gtest wants those names made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scipy, EqualizerReference, ::testing::ValuesIn(testing::equalizer_reference::cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every band holds a 12 dB peak but is switched off, so nothing of the peak may show on the grid.
TEST(EqualizerResponse, AllBandsDisabledGiveAFlatCurveOverTheGrid)
{
    Bands bands{};
    for (auto& band : bands)
        band = makeBand(1000.0, 1.0, 12.0, peak, false);

    bool finite = false;
    const Curve curve = responseOf(bands, 48000.0, &finite);
    EXPECT_TRUE(finite);
    ASSERT_EQ(curve.points.size(), 256u);
    EXPECT_DOUBLE_EQ(curve.points.front().first, std::log10(20.0));
    // The last point sits just under 20 kHz because the grid is reached step by step (see the next
    // test).
    EXPECT_LT(curve.points.back().first, std::log10(20000.0));
    for (std::size_t k = 0; k < curve.points.size(); ++k)
    {
        // Exactly zero, not merely near zero: disabled bands contribute no rounding at all.
        EXPECT_EQ(curve.points[k].second, 0.0) << k;
        if (k > 0)
        {
            EXPECT_GT(curve.points[k].first, curve.points[k - 1].first) << k;
        }
    }
}

// Each step multiplies the frequency by 10^(3/255), about 1.02746. So point 1 is about 20.549 Hz
// and point 144 is 20 × 10^(432/255) ≈ 988.889 Hz. Point 255 misses 20 kHz only by the rounding
// gathered over 255 steps.
TEST(EqualizerResponse, GridRunsThreeDecadesInAccumulatedSteps)
{
    const Curve curve = responseOf(Bands{}, 48000.0);
    ASSERT_EQ(curve.points.size(), 256u);
    // Point 0 is compared exactly, since no step has been taken yet.
    EXPECT_EQ(curve.points[0].first, std::log10(20.0));
    EXPECT_NEAR(std::pow(10.0, curve.points[1].first), 20.549, 0.001);
    EXPECT_NEAR(std::pow(10.0, curve.points[144].first), 988.889, 0.001);
    EXPECT_NEAR(std::pow(10.0, curve.points[255].first), 19999.99999999951, 1e-8);
}

// Point 144 (about 988.9 Hz) is the grid point nearest 1 kHz, so the maximum lands there, a hair
// under the full 6 dB.
TEST(EqualizerResponse, PeakAtOneKilohertzRisesToSixDecibels)
{
    const Curve curve = responseOf(onlyFirst(makeBand(1000.0, 1.0, 6.0, peak)), 48000.0);
    const auto highest = std::max_element(curve.points.begin(), curve.points.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(highest - curve.points.begin(), 144);
    EXPECT_NEAR(highest->second, 5.997, 0.0005);
    // At 20 Hz and near 20 kHz, a peak with Q 1 has faded to within 0.003 dB of flat.
    EXPECT_NEAR(curve.points.front().second, 0.0, 0.003);
    EXPECT_NEAR(curve.points.back().second, 0.0, 0.003);
}

// Point 59 is 20 × 10^(177/255) ≈ 98.9 Hz, just under the 100 Hz corner, so it is a little more
// than 3 dB down. 20 Hz lies about 2.3 octaves lower, and a second-order cut loses about 12 dB an
// octave, giving roughly -28 dB.
TEST(EqualizerResponse, LowCutAtOneHundredHertz)
{
    const Curve curve = responseOf(onlyFirst(makeBand(100.0, 0.707, 0.0, highPass)), 48000.0);
    EXPECT_NEAR(curve.points[59].second, -3.11, 0.005);
    EXPECT_NEAR(curve.points[0].second, -27.97, 0.005);
    EXPECT_NEAR(curve.points[255].second, 0.0, 0.001);
}

// The same 12 dB shelf at 1 kHz, once as a low shelf and once as a high shelf: full gain at one
// end of the grid and none at the other, swapped between the two.
TEST(EqualizerResponse, ShelvesAreMirrorImages)
{
    const Curve low = responseOf(onlyFirst(makeBand(1000.0, 1.0, 12.0, lowShelf)), 48000.0);
    const Curve high = responseOf(onlyFirst(makeBand(1000.0, 1.0, 12.0, highShelf)), 48000.0);
    EXPECT_NEAR(low.points.front().second, 12.0, 0.01);
    EXPECT_NEAR(low.points.back().second, 0.0, 0.05);
    EXPECT_NEAR(high.points.front().second, 0.0, 0.01);
    EXPECT_NEAR(high.points.back().second, 12.0, 0.1);
    // Around the shelf frequency the two add up to the full gain.
    EXPECT_NEAR(low.points[144].second + high.points[144].second, 12.0, 0.05);
}

// Every point must be exactly equal, so the gain field must not enter the design of these three
// types at all (checked here at 44.1 kHz).
TEST(EqualizerResponse, GainIsIgnoredByCutsAndNotch)
{
    for (const auto type : {highPass, lowPass, notch})
    {
        const Curve flat = responseOf(onlyFirst(makeBand(700.0, 1.3, 0.0, type)), 44100.0);
        const Curve boosted = responseOf(onlyFirst(makeBand(700.0, 1.3, 15.0, type)), 44100.0);
        EXPECT_EQ(flat.points, boosted.points) << int(type);
    }
}

// Band 0 would give NaN and band 1 has zero frequency and Q. Disabled, both must still become the
// identity section, and only band 2 is enabled.
TEST(EqualizerResponse, DisabledBandIsNeutralWhateverItHolds)
{
    Coefficients coefficients;
    Bands bands{};
    bands[0] = makeBand(1000.0, 10.0, 20.0, lowShelf, false); // would be NaN when enabled
    bands[1] = makeBand(0.0, 0.0, 0.0, notch, false);
    bands[2] = makeBand(500.0, 1.0, 3.0, peak, true);
    bands[3] = makeBand(500.0, 1.0, 3.0, peak, false);
    computeEqualizerCoefficients(bands, coefficients, 48000.0);

    // Slots 0, 1 and 3 are the disabled ones. The identity section passes samples unchanged: b0 =
    // 1 and all the rest 0.
    for (const std::size_t i : {0u, 1u, 3u})
    {
        EXPECT_EQ(coefficients[i].b0, 1.0) << i;
        EXPECT_EQ(coefficients[i].b1, 0.0) << i;
        EXPECT_EQ(coefficients[i].b2, 0.0) << i;
        EXPECT_EQ(coefficients[i].negA1, 0.0) << i;
        EXPECT_EQ(coefficients[i].negA2, 0.0) << i;
    }
    // For a 500 Hz peak at 48 kHz cos(omega) is not zero, so a non-zero b1 shows the enabled band
    // really was designed.
    EXPECT_NE(coefficients[2].b1, 0.0);
    // The flag stays true because the disabled band's would-be NaN never reaches the response.
    EXPECT_TRUE(computeEqualizerResponse(nullptr, bands, 48000.0));
}

// Codes past notch are treated as no filter, even on an enabled band.
TEST(EqualizerResponse, UnknownTypeOfAnEnabledBandIsNeutral)
{
    for (const std::uint8_t type : {std::uint8_t{6}, std::uint8_t{42}, std::uint8_t{255}})
    {
        Coefficients coefficients;
        coefficients.fill({9.0, 9.0, 9.0, 9.0, 9.0}); // nothing of this may survive
        computeEqualizerCoefficients(onlyFirst(makeBand(1000.0, 1.0, 6.0, type)), coefficients, 48000.0);
        EXPECT_EQ(coefficients[0].b0, 1.0);
        // b0 and negA2 mark both ends of the section; against the 9.0 prefill they show that the
        // slot was overwritten with the identity.
        EXPECT_EQ(coefficients[0].negA2, 0.0);

        bool finite = false;
        const Curve curve = responseOf(onlyFirst(makeBand(1000.0, 1.0, 6.0, type)), 48000.0, &finite);
        EXPECT_TRUE(finite);
        for (const auto& point : curve.points)
            EXPECT_EQ(point.second, 0.0) << int(type);
    }
}

TEST(EqualizerResponse, CoefficientsFollowTheCookbookPeak)
{
    Coefficients c;
    computeEqualizerCoefficients(onlyFirst(makeBand(12000.0, 2.0, -6.0, peak)), c, 48000.0);
    // omega = pi / 2: cos = 0, sin = 1, alpha = 0.25, A = 10^(-6/40)
    const double a = std::pow(10.0, -6.0 / 40.0);
    // The cookbook divides every coefficient by a0 = 1 + alpha / A. negA1 and negA2 hold -a1/a0
    // and -a2/a0, and a1 = -2 cos(omega) is 0 here.
    const double a0 = 1.0 + 0.25 / a;
    EXPECT_NEAR(c[0].b0, (1.0 + 0.25 * a) / a0, 1e-15);
    EXPECT_NEAR(c[0].b1, 0.0, 1e-15);
    EXPECT_NEAR(c[0].b2, (1.0 - 0.25 * a) / a0, 1e-15);
    EXPECT_NEAR(c[0].negA1, 0.0, 1e-15);
    EXPECT_NEAR(c[0].negA2, -(1.0 - 0.25 / a) / a0, 1e-15);
}

// One case that must come out non-finite: the instance name, the band set and the sample rate.
struct NonFiniteCase
{
    const char* name;
    Bands bands;
    double sampleRate;
};

class NonFiniteResponse : public ::testing::TestWithParam<NonFiniteCase>
{
};

TEST_P(NonFiniteResponse, IsReportedByTheFlagAndKeptInThePoints)
{
    const auto& param = GetParam();
    // Starts true, so that only the call can turn it false.
    bool finite = true;
    const Curve curve = responseOf(param.bands, param.sampleRate, &finite);
    EXPECT_FALSE(finite);
    EXPECT_FALSE(curve.finite);
    // The flag is the same when no curve is passed, so it is worked out without building any
    // points.
    EXPECT_FALSE(computeEqualizerResponse(nullptr, param.bands, param.sampleRate));
    ASSERT_EQ(curve.points.size(), 256u);
    for (const auto& point : curve.points)
    {
        // Every y is NaN while every x stays finite, because the frequency grid depends on neither
        // the bands nor the rate.
        EXPECT_TRUE(std::isnan(point.second));
        EXPECT_TRUE(std::isfinite(point.first));
    }
}

// The two steep shelves lie past the slope limit tested below. A zero rate fails even when every
// band is off, so the rate is checked apart from the bands.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteResponse,
    ::testing::Values(NonFiniteCase{"SteepLowShelf", onlyFirst(makeBand(1000.0, 10.0, 20.0, lowShelf)), 48000.0},
                      NonFiniteCase{"SteepHighShelf", onlyFirst(makeBand(300.0, 2.5, -20.0, highShelf)), 48000.0},
                      NonFiniteCase{"NoSampleRate", onlyFirst(makeBand(1000.0, 1.0, 6.0, peak)), 0.0},
                      NonFiniteCase{"NoSampleRateAllDisabled", Bands{}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EqualizerResponse, ShelfSlopeLimitLiesAtTheTermsZero)
{
    // At +-20 dB the slope term turns negative above about 2.35.
    for (const double gain : {20.0, -20.0})
    {
        // 2.34 and 2.36 bracket the limit, for boost and cut alike.
        EXPECT_TRUE(computeEqualizerResponse(nullptr, onlyFirst(makeBand(1000.0, 2.34, gain, lowShelf)), 48000.0));
        EXPECT_FALSE(computeEqualizerResponse(nullptr, onlyFirst(makeBand(1000.0, 2.36, gain, lowShelf)), 48000.0));
    }
    // Without gain the term is 2 whatever the slope.
    EXPECT_TRUE(computeEqualizerResponse(nullptr, onlyFirst(makeBand(1000.0, 50.0, 0.0, highShelf)), 48000.0));
}

TEST(EqualizerResponse, WithoutACurveNothingIsBuilt)
{
    // Only the flag comes back; the call must not need a curve.
    EXPECT_TRUE(computeEqualizerResponse(nullptr, onlyFirst(makeBand(1000.0, 1.0, 6.0, peak)), 48000.0));
}

TEST(EqualizerResponse, EarlierPointsAreReplacedNotAppended)
{
    Curve curve;
    // 300 stale points at 99 dB, so both the count and the values show whether the old vector was
    // replaced.
    curve.points.assign(300, {1.0, 99.0});
    curve.logMinX = 1.25f;
    curve.lineThickness = 1.5f;
    computeEqualizerResponse(&curve, Bands{}, 48000.0);
    ASSERT_EQ(curve.points.size(), 256u);
    EXPECT_EQ(curve.points[0].second, 0.0);
    EXPECT_EQ(curve.logMinX, 1.25f); // the drawing ranges are the graph's
    EXPECT_EQ(curve.lineThickness, 1.5f);
}

TEST(EqualizerResponse, CurveFunctionComputesFromTheParameters)
{
    Parameters parameters;
    parameters.bands = onlyFirst(makeBand(2000.0, 0.9, -4.0, peak));
    // A 150 Hz high-pass in slot 2 joins the 2 kHz cut in slot 0, so two enabled bands add up in
    // the curve.
    parameters.bands[2] = makeBand(150.0, 0.7, 0.0, highPass);
    parameters.sampleRate = 44100.0;

    // Assigning to std::function checks that the function fits the curve-callback signature.
    const std::function<void(Curve&, const Parameters&)> callback = equalizerCurveFunction;
    Curve viaCallback;
    callback(viaCallback, parameters);
    // The callback must give exactly the points of a direct call with the same bands and rate.
    EXPECT_EQ(viaCallback.points, responseOf(parameters.bands, parameters.sampleRate).points);

    EXPECT_TRUE(viaCallback.finite);

    // A non-finite curve is still handed over, and says so.
    parameters.sampleRate = 0.0;
    callback(viaCallback, parameters);
    ASSERT_EQ(viaCallback.points.size(), 256u);
    // Any index would do: with no rate, every point is NaN.
    EXPECT_TRUE(std::isnan(viaCallback.points[10].second));
    EXPECT_FALSE(viaCallback.finite);
}
} // namespace
} // namespace varnel::component::response
