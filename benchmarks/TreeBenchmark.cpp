// The MARSK page's 20 ms work on its parameter tree: a pull with nothing changed, a pull with
// every meter changed, and one full tick (levels, synchronisation with read-all, pull) against
// the stand-in driver.

#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "model/MarskTree.h"
#include "model/ParameterTree.h"
#include "platform/standin/StandinBus.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{

namespace api = VRN::Marsk::APIv1;

// A MARSK on the emulated bus, opened and synchronised once, with its tree.
struct MarskPage
{
    MarskPage()
    {
        static juce::ScopedJuceInitialiser_GUI juce;
        auto& bus = varnel::standin::bus();
        bus.reset();
        busId = bus.plug({varnel::standin::Model::marsk});
        bus.setMetersMoving(busId, false);
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(busId);
        device = std::make_unique<VRN::Marsk::MarskDevice>(
            VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
            std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(false);
        device->readLevels();
        device->sync(true);
        tree.setRoot(varnel::tree::buildMarskTree(device.get()));
        tree.pull();
    }
    ~MarskPage()
    {
        tree.setRoot(nullptr);
        device.reset();
        varnel::standin::bus().reset();
    }

    int busId = 0;
    std::unique_ptr<VRN::Marsk::MarskDevice> device;
    varnel::tree::ParameterTree tree;
};

void pullWithNothingChanged(benchmark::State& state)
{
    MarskPage page;
    for (auto _ : state)
        page.tree.pull();
}
BENCHMARK(pullWithNothingChanged);

// Every level word of the meters takes another value on every pull, as when audio plays.
void pullWithEveryMeterChanged(benchmark::State& state)
{
    MarskPage page;
    auto& levels = page.device->levels();
    std::int16_t count = -2560;
    for (auto _ : state)
    {
        levels.advance();
        count = static_cast<std::int16_t>(count == -2560 ? -5120 : -2560);
        auto* words = reinterpret_cast<std::uint8_t*>(&levels.current().payload);
        for (std::size_t offset = 12; offset + 2 <= 148; offset += 2)
            VRN::storeField(words + offset, count);
        page.tree.pull();
    }
}
BENCHMARK(pullWithEveryMeterChanged);

// One tick of the page: meters, synchronisation with read-all, pull.
void fullTick(benchmark::State& state)
{
    MarskPage page;
    varnel::standin::bus().setMetersMoving(page.busId, true);
    for (auto _ : state)
    {
        page.device->readLevels();
        page.device->sync(true);
        page.tree.pull();
    }
}
BENCHMARK(fullTick)->Unit(benchmark::kMicrosecond);

void buildTree(benchmark::State& state)
{
    MarskPage page;
    for (auto _ : state)
        benchmark::DoNotOptimize(varnel::tree::buildMarskTree(page.device.get()));
}
BENCHMARK(buildTree)->Unit(benchmark::kMicrosecond);

} // namespace
