#pragma once
// The magnitude response of the MARSK's four-band input equalizer, as the
// equalizer editor draws it: one biquad per band (Audio EQ Cookbook designs)
// at the device's sample rate, evaluated in dB at 256 logarithmically spaced
// frequencies from 20 Hz to 20 kHz. Nothing here processes audio.
//
// The response graph uses these records as its Band, Parameters and Curve.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace varnel::component::response
{
// One band's settings as the device holds them.
struct Band
{
    double frequency = 1000.0; // Hz: centre, corner or shelf frequency
    double q = 0.707;          // quality factor; the shelf slope S for the two shelf types
    double gain = 0.0;         // dB; peak and shelves only
    std::uint8_t type = 2;     // VRN::Marsk::APIv1::EqualizerFilterType
    bool enabled = false;
};

using Bands = std::array<Band, 4>;

// What the graph reads from the parameter tree to compute its curve.
struct Parameters
{
    Bands bands{};           // band 1 first
    double sampleRate = 0.0; // Hz, the device's current sample rate
};

// The computed curve and the ranges the graph draws it in.
struct Curve
{
    // x = log10 of the frequency in Hz, y = response in dB.
    std::vector<std::pair<double, double>> points;
    float logMinX = 0.0f;
    float logMaxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float lineThickness = 1.0f;
    // False when some point is not finite (NaN or infinite): the graph then
    // draws only the finite stretches.
    bool finite = true;
};

// One band's biquad, normalised by a0, for
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - negA1 z^-1 - negA2 z^-2).
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double negA1 = 0.0;
    double negA2 = 0.0;
};

using Coefficients = std::array<BiquadCoefficients, 4>;

inline constexpr int responsePointCount = 256;

// Designs the four bands at the sample rate. A disabled band, and an enabled
// one whose type is none of the six the device knows, passes everything at
// 0 dB. Non-finite results (a shelf with a slope beyond its limit, a sample
// rate of 0) are kept as they come out.
void computeEqualizerCoefficients(const Bands& bands, Coefficients& out, double sampleRate);

// The summed response of the four bands at the 256 grid frequencies. With a
// curve its points are replaced by (log10 f, dB) pairs, non-finite values
// included, and its finite flag is set from the test; without one only the
// test is made. True when every value is finite.
bool computeEqualizerResponse(Curve* curve, const Bands& bands, double sampleRate);

// The equalizer editor's curve callback for its response graph.
void equalizerCurveFunction(Curve& curve, const Parameters& parameters);
} // namespace varnel::component::response
