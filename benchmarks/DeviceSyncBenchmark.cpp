// One poll cycle (sync with read-all) of a MARSK and of a PELLO through the driver back end
// and the stand-in driver library, with nothing changed and with one user change per cycle.

#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "device/pello/PelloDevice.h"

#include "platform/standin/StandinBus.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using varnel::standin::Model;

// A device of the model on an otherwise empty bus, opened, with the call log off so that
// the measurement is the device layer's and the driver's work, not the log's.
template <typename Device>
std::shared_ptr<Device> openOnEmptyBus(Model model)
{
    auto& bus = varnel::standin::bus();
    bus.reset();
    bus.setCallLogLimit(0);
    const int id = bus.plug({.model = model});
    VRN::VarnelDeviceThesyconWinBackend lister;
    lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
    const auto state = *bus.device(id);
    auto device = std::make_shared<Device>(VRN::VarnelDeviceID{state.vendorId, state.productId, state.serial},
                                           std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    device->open(false);
    device->sync(true);
    return device;
}

void MarskSyncUnchanged(benchmark::State& state)
{
    auto device = openOnEmptyBus<VRN::Marsk::MarskDevice>(Model::marsk);
    for (auto _ : state)
        device->sync(true);
    varnel::standin::bus().reset();
}
BENCHMARK(MarskSyncUnchanged);

void MarskSyncWithOneChange(benchmark::State& state)
{
    namespace M = VRN::Marsk::APIv1;
    auto device = openOnEmptyBus<VRN::Marsk::MarskDevice>(Model::marsk);
    double fader = -10.0;
    for (auto _ : state)
    {
        fader = fader < -40.0 ? -10.0 : fader - 0.5;
        M::mixer::MIXA_faders(0).set(device->mixer().pending().get(), fader);
        device->sync(true);
    }
    varnel::standin::bus().reset();
}
BENCHMARK(MarskSyncWithOneChange);

void MarskLevelsAndSync(benchmark::State& state)
{
    // What the MARSK page does every 20 ms.
    auto device = openOnEmptyBus<VRN::Marsk::MarskDevice>(Model::marsk);
    for (auto _ : state)
    {
        device->readLevels();
        device->sync(true);
    }
    varnel::standin::bus().reset();
}
BENCHMARK(MarskLevelsAndSync);

void PelloSyncUnchanged(benchmark::State& state)
{
    auto device = openOnEmptyBus<VRN::Pello::PelloDevice>(Model::pello);
    for (auto _ : state)
        device->sync(true);
    varnel::standin::bus().reset();
}
BENCHMARK(PelloSyncUnchanged);

void PelloSyncWithOneChange(benchmark::State& state)
{
    namespace P = VRN::Pello::APIv1;
    auto device = openOnEmptyBus<VRN::Pello::PelloDevice>(Model::pello);
    double gain = 10.0;
    for (auto _ : state)
    {
        gain = gain > 60.0 ? 10.0 : gain + 0.5;
        P::settings::mic_gain.set(device->settings().pending().get(), gain);
        device->sync(true);
    }
    varnel::standin::bus().reset();
}
BENCHMARK(PelloSyncWithOneChange);

} // namespace
