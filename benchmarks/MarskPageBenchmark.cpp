// One poll tick of the MARSK page over an emulated MARSK: the levels read and the read-all
// synchronisation through the driver back end and the stand-in driver, the pull of the whole
// parameter tree and the bound widgets that follow it, with every meter changing on every tick.
// The page is not on screen, so repainting is not part of the figure (benchmarks/idle-cpu.sh
// measures the running program).

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "platform/standin/StandinBus.h"
#include "ui/marsk/MarskComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
using varnel::standin::Model;

// The settings the page reads come from a folder of its own; the automatic update check (a
// server query on the 1500th tick) is off.
void useTemporaryHome()
{
    static const auto home = [] {
        auto folder = std::filesystem::temp_directory_path() / "varnel-marsk-benchmark";
        std::filesystem::create_directories(folder);
        ::setenv("HOME", folder.c_str(), 1);
        varnel::setSetting(varnel::keys::general, varnel::keys::automaticUpdates, false);
        return folder;
    }();
    (void)home;
}

void pageTick(benchmark::State& state, bool metersMoving)
{
    juce::ScopedJuceInitialiser_GUI gui;
    useTemporaryHome();
    varnel::KVLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

    auto& bus = varnel::standin::bus();
    bus.reset();
    bus.setCallLogLimit(0);
    const int id = bus.plug({.model = Model::marsk, .firmware = varnel::standin::FirmwareVersion{2, 2, 5}});
    bus.setMetersMoving(id, metersMoving);
    VRN::VarnelDeviceThesyconWinBackend lister;
    lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
    const auto plugged = *bus.device(id);
    auto device = std::make_unique<VRN::Marsk::MarskDevice>(
        VRN::VarnelDeviceID{plugged.vendorId, plugged.productId, plugged.serial},
        std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
    device->open(false);

    {
        varnel::component::marsk::MarskComponent page(device.get(), true, "http://127.0.0.1:9/");
        page.stopTimer();
        if (!page.isLive() || page.isBannerShown())
            state.SkipWithError("the page did not open");
        for (auto _ : state)
            page.timerCallback();
    }
    device.reset();
    bus.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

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
} // namespace
