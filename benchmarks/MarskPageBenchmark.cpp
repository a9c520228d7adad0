// One poll tick of the MARSK page over an emulated MARSK: the levels read and the read-all
// synchronisation through the driver back end and the stand-in driver, the pull of the whole
// parameter tree and the bound widgets that follow it, with every meter changing on every tick.
// Off screen, repainting is not part of the figure; the case shown on screen adds the frames (it
// needs a display, as the cases with editors open do). scripts/idle-cpu.sh measures the running
// program. "allocations" counts the heap allocations of one tick (or period).
//
// The cases with editors open add the DSP editor windows of the first input, opened through the
// strip as its buttons do: their meters, knobs and graphs are bound to the tree and the dynamics
// graphs sample on every tick. Windows need a display: run those cases under xvfb-run.

#include "benchmarks/PageBenchmarkSupport.h"
#include "device/marsk/MarskDevice.h"
#include "ui/marsk/MarskComponent.h"
#include "ui/plugins/EqualizerComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
using varnel::standin::Model;

// The editor windows of the first input a case opens.
enum OpenEditors : unsigned
{
    noEditor = 0,
    equalizerEditor = 1,
    compressorEditor = 2,
    expanderEditor = 4,
    everyEditorOfTheInput = equalizerEditor | compressorEditor | expanderEditor,
    // Those of the second input and the duckers of the six shared strips.
    theOtherEditorsOfThePage = 8,
    everyEditorOfThePage = everyEditorOfTheInput | theOtherEditorsOfThePage, // twelve windows
};

// Opens the editors through the strip, as its buttons do. False without a display.
bool openEditors(varnel::component::marsk::MarskComponent& page, unsigned editors)
{
    if (editors == noEditor)
        return true;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    auto& strip = page.getInputStrip(0);
    if ((editors & equalizerEditor) != 0)
        strip.openEqualizerWindow();
    if ((editors & compressorEditor) != 0)
        strip.openCompressorWindow();
    if ((editors & expanderEditor) != 0)
        strip.openExpanderWindow();
    if ((editors & theOtherEditorsOfThePage) != 0)
    {
        auto& second = page.getInputStrip(1);
        second.openEqualizerWindow();
        second.openCompressorWindow();
        second.openExpanderWindow();
        for (int i = 0; i < 6; ++i)
            page.getCommonStrip(i).openDuckerWindow();
    }
    return true;
}

void pageTick(benchmark::State& state, bool metersMoving, unsigned editors = noEditor)
{
    varnel::benchmarks::EmulatedDevice<VRN::Marsk::MarskDevice> device(
        Model::marsk, varnel::standin::FirmwareVersion{2, 2, 5}, metersMoving, "varnel-marsk-benchmark");

    {
        varnel::component::marsk::MarskComponent page(device.get(), true, "http://127.0.0.1:9/");
        page.stopTimer();
        if (!page.isLive() || page.isBannerShown())
            state.SkipWithError("the page did not open");
        else if (!openEditors(page, editors))
            state.SkipWithError("the editor windows need a display (run under xvfb-run)");
        else if (auto* window = page.getInputStrip(0).getEqualizerWindow())
        {
            // The equalizer's curve is computed when its graph is painted after a band changed;
            // the figure counts how often that happens while the levels move under it.
            auto& graph =
                dynamic_cast<varnel::component::EqualizerComponent&>(*window->getContentComponent()).getGraph();
            graph.createComponentSnapshot(graph.getLocalBounds()); // the window's first paint
            const auto computationsBefore = graph.getCurveComputations();
            varnel::benchmarks::measurePeriods(state, [&] {
                page.timerCallback();
                if (graph.isDirty())
                    graph.createComponentSnapshot(graph.getLocalBounds());
            });
            state.counters["curve computations"] =
                static_cast<double>(graph.getCurveComputations() - computationsBefore);
        }
        else
            varnel::benchmarks::measurePeriods(state, [&] { page.timerCallback(); });
    }
}

// 40 ms of the page on screen: two poll ticks, each followed by what the framework does at the
// display's next vertical blank (it blanks faster than the page polls): the frame that draws what
// the tick asked to be repainted. Kept out of line so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*shownPeriod*').
[[gnu::noinline]] void shownPeriod(varnel::component::marsk::MarskComponent& page, varnel::benchmarks::OnScreen& screen)
{
    page.timerCallback();
    screen.paintPending();
    page.timerCallback();
    screen.paintPending();
}

void MarskPageShown40ms(benchmark::State& state)
{
    varnel::benchmarks::EmulatedDevice<VRN::Marsk::MarskDevice> device(
        Model::marsk, varnel::standin::FirmwareVersion{2, 2, 5}, true, "varnel-marsk-benchmark");
    if (!varnel::benchmarks::OnScreen::displayAvailable())
    {
        state.SkipWithError("the page on screen needs a display (run under xvfb-run)");
        return;
    }
    varnel::component::marsk::MarskComponent page(device.get(), true, "http://127.0.0.1:9/");
    page.stopTimer();
    varnel::benchmarks::OnScreen screen(page);
    page.stopTimer(); // shown, the page may start its timer again
    varnel::benchmarks::measurePeriods(state, [&] { shownPeriod(page, screen); });
}
BENCHMARK(MarskPageShown40ms);

void MarskPageTickMetersMoving(benchmark::State& state)
{
    pageTick(state, true);
}
BENCHMARK(MarskPageTickMetersMoving);

void MarskPageTickNothingChanges(benchmark::State& state)
{
    pageTick(state, false);
}
BENCHMARK(MarskPageTickNothingChanges);

void MarskPageTickEqualizerOpen(benchmark::State& state)
{
    pageTick(state, true, equalizerEditor);
}
BENCHMARK(MarskPageTickEqualizerOpen);

void MarskPageTickCompressorOpen(benchmark::State& state)
{
    pageTick(state, true, compressorEditor);
}
BENCHMARK(MarskPageTickCompressorOpen);

void MarskPageTickExpanderOpen(benchmark::State& state)
{
    pageTick(state, true, expanderEditor);
}
BENCHMARK(MarskPageTickExpanderOpen);

void MarskPageTickEveryEditorOfAnInputOpen(benchmark::State& state)
{
    pageTick(state, true, everyEditorOfTheInput);
}
BENCHMARK(MarskPageTickEveryEditorOfAnInputOpen);

void MarskPageTickEveryEditorOfThePageOpen(benchmark::State& state)
{
    pageTick(state, true, everyEditorOfThePage);
}
BENCHMARK(MarskPageTickEveryEditorOfThePageOpen);
} // namespace
