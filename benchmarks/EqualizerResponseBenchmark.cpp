// One response curve of the four-band equalizer: four biquad designs and
// 4 x 256 magnitude evaluations, as the equalizer's graph computes it after
// a band setting changed.
#include "ui/plugins/EqualizerResponse.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace varnel::component::response;

Parameters fourBands()
{
    Parameters parameters;
    parameters.bands = {Band{80.0, 0.707, 0.0, 3, true}, Band{250.0, 1.2, -4.0, 2, true},
                        Band{2500.0, 2.0, 5.0, 2, true}, Band{8000.0, 0.8, 3.0, 1, true}};
    parameters.sampleRate = 48000.0;
    return parameters;
}

void fullCurve(benchmark::State& state)
{
    const auto parameters = fourBands();
    Curve curve;
    for (auto _ : state)
    {
        equalizerCurveFunction(curve, parameters);
        benchmark::DoNotOptimize(curve.points.data());
    }
}
BENCHMARK(fullCurve);

void finiteTestOnly(benchmark::State& state)
{
    const auto parameters = fourBands();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeEqualizerResponse(nullptr, parameters.bands, parameters.sampleRate));
}
BENCHMARK(finiteTestOnly);
} // namespace
