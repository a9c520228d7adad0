// One poll tick of the PELLO page over an emulated PELLO: the reactions to what the device
// reported, the synchronisation through the driver back end and the stand-in driver, the pull
// into the parameter tree and the bound widgets that follow it. Off screen, repainting is not part
// of the figure; the case shown on screen adds the frames (it needs a display). The idle-CPU script
// measures the running program. "allocations" counts the heap allocations of one tick (or period).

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
        varnel::benchmarks::measurePeriods(state, [&] { page.timerCallback(); });
    }
}

// 40 ms of the page on screen: two poll ticks, each followed by the frame that the framework
// draws at the display's next vertical blank. Out of line for a profiler's count
// (valgrind --tool=callgrind --toggle-collect='*shownPeriod*').
[[gnu::noinline]] void shownPeriod(varnel::component::pello::PelloComponent& page, varnel::benchmarks::OnScreen& screen)
{
    page.timerCallback();
    screen.paintPending();
    page.timerCallback();
    screen.paintPending();
}

void PelloPageShown40ms(benchmark::State& state)
{
    varnel::benchmarks::EmulatedDevice<VRN::Pello::PelloDevice> device(
        Model::pello, varnel::standin::FirmwareVersion{1, 0, 7}, true, "varnel-pello-benchmark");
    if (!varnel::benchmarks::OnScreen::displayAvailable())
    {
        state.SkipWithError("the page on screen needs a display (run under xvfb-run)");
        return;
    }
    varnel::component::pello::PelloComponent page(device.get(), true, "http://127.0.0.1:9/");
    page.stopTimer();
    varnel::benchmarks::OnScreen screen(page);
    page.stopTimer();
    varnel::benchmarks::measurePeriods(state, [&] { shownPeriod(page, screen); });
}
BENCHMARK(PelloPageShown40ms);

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
