// One poll tick of the PELLO page over an emulated PELLO: the reactions to what the device
// reported, the synchronisation through the driver back end and the stand-in driver, the pull
// into the parameter tree and the bound widgets that follow it. The page is not on screen, so
// repainting is not part of the figure (the idle-CPU script measures the running program).

#include "benchmarks/PageBenchmarkSupport.h"
#include "device/pello/PelloDevice.h"
#include "ui/pello/PelloComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
using varnel::standin::Model;

void pageTick(benchmark::State& state, bool metersMoving)
{
    varnel::benchmarks::EmulatedDevice<VRN::Pello::PelloDevice> device(
        Model::pello, varnel::standin::FirmwareVersion{1, 0, 7}, metersMoving, "varnel-pello-benchmark");

    {
        varnel::component::pello::PelloComponent page(device.get(), true, "http://127.0.0.1:9/");
        page.stopTimer();
        if (!page.isLive() || page.isBannerShown())
            state.SkipWithError("the page did not open");
        for (auto _ : state)
            page.timerCallback();
    }
}

void PelloPageTickMetersMoving(benchmark::State& state)
{
    pageTick(state, true);
}
BENCHMARK(PelloPageTickMetersMoving);

void PelloPageTickNothingChanges(benchmark::State& state)
{
    pageTick(state, false);
}
BENCHMARK(PelloPageTickNothingChanges);
} // namespace
