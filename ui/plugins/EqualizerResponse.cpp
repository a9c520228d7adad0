/*
 * Turns the four equalizer bands into biquad coefficients and evaluates their combined magnitude
 * in dB on a fixed log-spaced frequency grid. Each band is designed from its type, frequency, Q
 * and gain at the given sample rate. Its squared magnitude is computed in the sin² form, and the
 * per-band dB values are added point by point. The result goes into a Curve together with a flag
 * that says whether every point came out finite.
 */
#include "ui/plugins/EqualizerResponse.h"

#include "device/marsk/MarskApiV1.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace varnel::component::response
{
namespace
{
using FilterType = VRN::Marsk::APIv1::EqualizerFilterType;

// Three decades in 255 steps: the double nearest 1/85.
constexpr double gridStep = 0.011764705882352941;

using Grid = std::array<double, responsePointCount>;

// 20 Hz to (a hair under) 20 kHz. The exponent is accumulated by repeated
// addition, as the device's editor has always done it, so the last point
// lies just under 20 kHz.
Grid makeFrequencyGrid()
{
    Grid frequencies{};
    // The exponent starts at 1, so the first point is 2 × 10¹ = 20 Hz. After 255 steps it is about
    // 4, giving 2 × 10⁴ = 20 kHz.
    double exponent = 1.0;
    for (auto& frequency : frequencies)
    {
        frequency = 2.0 * std::pow(10.0, exponent);
        exponent += gridStep;
    }
    return frequencies;
}

const Grid& frequencyGrid()
{
    // The grid does not depend on the bands or the sample rate, so it is computed once on first
    // use and shared by every later call.
    static const Grid grid = makeFrequencyGrid();
    return grid;
}

BiquadCoefficients designBand(const Band& band, double sampleRate)
{
    BiquadCoefficients c; // passes everything at 0 dB
    if (!band.enabled)
        return c;

    // Angular frequency in radians per sample. For example, 1 kHz at 48 kHz gives about 0.1309.
    const double omega = (band.frequency / sampleRate) * juce::MathConstants<double>::twoPi;
    const double sinOmega = std::sin(omega);
    const double cosOmega = std::cos(omega);
    const double q = band.q;

    switch (static_cast<FilterType>(band.type))
    {
        case FilterType::Peak:
        {
            // a is 10^(gain/40). At a gain of 0 dB, a = 1, so the numerator terms equal the
            // denominator terms and the band is flat.
            const double a = std::sqrt(std::pow(10.0, band.gain / 20.0));
            const double alpha = sinOmega / (2.0 * q);
            // Every coefficient is divided by a0. The feedback terms are stored negated (negA1,
            // negA2) to match the H(z) form in the header.
            const double a0 = 1.0 + alpha / a;
            c.b0 = (1.0 + alpha * a) / a0;
            c.b1 = -2.0 * cosOmega / a0;
            c.b2 = (1.0 - alpha * a) / a0;
            c.negA1 = 2.0 * cosOmega / a0;
            c.negA2 = -(1.0 - alpha / a) / a0;
            return c;
        }
        case FilterType::HighPass:
        case FilterType::LowPass:
        {
            const bool highPass = static_cast<FilterType>(band.type) == FilterType::HighPass;
            const double alpha = sinOmega / (2.0 * q);
            const double a0 = 1.0 + alpha;
            // The high pass's b1 = -edge makes b0 + b1 + b2 zero, which puts a zero at DC. For the
            // low pass, edge = 1 - cos is itself zero at DC.
            const double edge = highPass ? 1.0 + cosOmega : 1.0 - cosOmega;
            c.b0 = edge * 0.5 / a0;
            c.b1 = (highPass ? -edge : edge) / a0;
            c.b2 = c.b0;
            c.negA1 = 2.0 * cosOmega / a0;
            c.negA2 = -(1.0 - alpha) / a0;
            return c;
        }
        case FilterType::Notch:
        {
            const double alpha = sinOmega / (2.0 * q);
            const double a0 = 1.0 + alpha;
            c.b0 = 1.0 / a0;
            c.b1 = -2.0 * cosOmega / a0;
            c.b2 = c.b0;
            c.negA1 = 2.0 * cosOmega / a0;
            c.negA2 = -(1.0 - alpha) / a0;
            return c;
        }
        case FilterType::LowShelf:
        case FilterType::HighShelf:
        {
            // The band's q is the shelf slope S. A slope beyond what the gain
            // allows takes the root of a negative number: NaN, kept as such.
            const double a = std::pow(10.0, band.gain / 40.0);
            // With S = 1 the term under the second root is exactly 2. At 0 dB, a = 1, so down = 0,
            // and each b coefficient equals its matching a term, giving a flat shelf.
            const double beta =
                2.0 * std::sqrt(a) * (sinOmega * 0.5) * std::sqrt((a + 1.0 / a) * (1.0 / q - 1.0) + 2.0);
            const double up = a + 1.0;
            const double down = a - 1.0;
            if (static_cast<FilterType>(band.type) == FilterType::LowShelf)
            {
                const double a0 = up + down * cosOmega + beta;
                c.b0 = a * (up - down * cosOmega + beta) / a0;
                c.b1 = 2.0 * a * (down - up * cosOmega) / a0;
                c.b2 = a * (up - down * cosOmega - beta) / a0;
                c.negA1 = 2.0 * (down + up * cosOmega) / a0;
                c.negA2 = -(up + down * cosOmega - beta) / a0;
            }
            else
            {
                const double a0 = up - down * cosOmega + beta;
                c.b0 = a * (up + down * cosOmega + beta) / a0;
                c.b1 = -2.0 * a * (down + up * cosOmega) / a0;
                c.b2 = a * (up + down * cosOmega - beta) / a0;
                c.negA1 = -2.0 * (down - up * cosOmega) / a0;
                c.negA2 = -(up - down * cosOmega - beta) / a0;
            }
            return c;
        }
    }
    // A type the device does not define: the band stays neutral.
    return c;
}

// |H|^2 of numerator and denominator written in phi = sin^2(omega / 2), in dB.
double bandResponse(const BiquadCoefficients& c, double phi)
{
    // a1 and a2 are the true denominator coefficients again, obtained by undoing the stored
    // negation.
    const double b0 = c.b0, b1 = c.b1, b2 = c.b2;
    const double a1 = -c.negA1, a2 = -c.negA2;
    const double numerator =
        (b0 + b1 + b2) * (b0 + b1 + b2) - 4.0 * (4.0 * b0 * b2 + b0 * b1 + b1 * b2) * phi + 16.0 * b0 * b2 * phi * phi;
    const double denominator =
        (1.0 + a1 + a2) * (1.0 + a1 + a2) - 4.0 * (4.0 * a2 + a1 + a1 * a2) * phi + 16.0 * a2 * phi * phi;
    // The ratio of the squared magnitudes in dB. At phi = 0 (DC) the numerator is (b0 + b1 + b2)²,
    // the DC gain squared. A zero numerator gives minus infinity, which the caller reports as
    // non-finite.
    return 10.0 * std::log10(numerator) - 10.0 * std::log10(denominator);
}
} // namespace

void computeEqualizerCoefficients(const Bands& bands, Coefficients& out, double sampleRate)
{
    for (std::size_t i = 0; i < bands.size(); ++i)
        out[i] = designBand(bands[i], sampleRate);
}

bool computeEqualizerResponse(Curve* curve, const Bands& bands, double sampleRate)
{
    Coefficients coefficients;
    computeEqualizerCoefficients(bands, coefficients, sampleRate);

    const Grid& frequencies = frequencyGrid();
    Grid phis{};
    for (int k = 0; k < responsePointCount; ++k)
    {
        // phi = sin²(π f / fs), which is sin²(ω/2), the variable bandResponse expects.
        const double s = std::sin((frequencies[k] / sampleRate) * juce::MathConstants<double>::pi);
        phis[k] = s * s;
    }

    Grid totals{};
    // Adding the bands' dB values multiplies their magnitudes. For example, two bands at +3 dB on
    // the same point give +6 dB.
    for (const auto& band : coefficients)
        for (int k = 0; k < responsePointCount; ++k)
            totals[k] += bandResponse(band, phis[k]);

    bool allFinite = true;
    // The test stops at the first non-finite total, but the curve below still receives all 256
    // points, non-finite ones included.
    for (double total : totals)
        if (!std::isfinite(total))
        {
            allFinite = false;
            break;
        }

    if (curve != nullptr)
    {
        std::vector<std::pair<double, double>> points;
        points.reserve(responsePointCount);
        for (int k = 0; k < responsePointCount; ++k)
            points.emplace_back(std::log10(frequencies[k]), totals[k]);
        // Only points and finite are written; the ranges and line thickness stay as the caller set
        // them.
        curve->points = std::move(points);
        curve->finite = allFinite;
    }
    return allFinite;
}

void equalizerCurveFunction(Curve& curve, const Parameters& parameters)
{
    // The return value is dropped here because the same answer is stored in curve.finite.
    computeEqualizerResponse(&curve, parameters.bands, parameters.sampleRate);
}
} // namespace varnel::component::response
