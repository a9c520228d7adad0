// What the page benchmarks share: settings in a folder of their own, and an emulated device
// plugged on the stand-in bus and opened as the program opens it.
#pragma once

#include "app/ApplicationSettings.h"
#include "benchmarks/AllocationCount.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "platform/standin/StandinBus.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace varnel::benchmarks
{
// The settings the page reads come from a folder of its own; the automatic update check (a
// server query on the 1500th tick) and the first-run tour are off.
inline void useTemporaryHome(const char* folderName)
{
    static const auto home = [folderName] {
        auto folder = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(folder);
        ::setenv("HOME", folder.c_str(), 1);
        setSetting(keys::general, keys::automaticUpdates, false);
        // The page as it is used every day: the first-run tour's dark tiles are not over it.
        setSetting(keys::general, keys::onboardingDidNotRunYet, false);
        return folder;
    }();
    (void)home;
}

// The framework, the program's look and one emulated device of the given model, opened; the
// device is closed and the bus emptied when this goes (after the page made over it).
template <typename Device>
class EmulatedDevice
{
public:
    EmulatedDevice(standin::Model model, standin::FirmwareVersion firmware, bool metersMoving,
                   const char* homeFolderName)
    {
        useTemporaryHome(homeFolderName);
        lookAndFeel.emplace();
        juce::LookAndFeel::setDefaultLookAndFeel(&*lookAndFeel);

        auto& bus = standin::bus();
        bus.reset();
        bus.setCallLogLimit(0);
        const int id = bus.plug({.model = model, .firmware = firmware});
        bus.setMetersMoving(id, metersMoving);
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto plugged = *bus.device(id);
        device = std::make_unique<Device>(VRN::VarnelDeviceID{plugged.vendorId, plugged.productId, plugged.serial},
                                          std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(false);
    }

    ~EmulatedDevice()
    {
        device.reset();
        standin::bus().reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    EmulatedDevice(const EmulatedDevice&) = delete;
    EmulatedDevice& operator=(const EmulatedDevice&) = delete;

    Device* get() const { return device.get(); }

private:
    juce::ScopedJuceInitialiser_GUI gui;
    std::optional<KVLookAndFeel> lookAndFeel; // made once the settings folder is set
    std::unique_ptr<Device> device;
};
// Runs the period in the benchmark's loop and reports the heap allocations per period.
template <typename Period>
void measurePeriods(benchmark::State& state, Period&& period)
{
    const auto before = allocationCount();
    for (auto _ : state)
        period();
    if (allocationsCounted() && state.iterations() > 0)
        state.counters["allocations"] =
            static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
}

// The page shown in a window of its own on the display, as the program shows it: the repaints
// its ticks ask for are drawn by the framework's software renderer into the window.
class OnScreen
{
public:
    explicit OnScreen(juce::Component& page) : window("benchmark", juce::Colours::black, 0, true)
    {
        window.setUsingNativeTitleBar(true);
        window.setContentNonOwned(&page, true);
        window.setVisible(true);
        // The first frames of the whole window, and the display's own events, before measuring.
        for (int i = 0; i < 20; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
            paintPending();
        }
    }
    ~OnScreen() { window.clearContentComponent(); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

    static bool displayAvailable() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    // What the framework does at a vertical blank: draws and shows what was asked to be repainted.
    // The display's events are taken first: the framework draws nothing into a window while the
    // display has not yet confirmed the window's previous frame.
    void paintPending()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        if (auto* peer = window.getPeer())
            peer->performAnyPendingRepaintsNow();
    }

private:
    juce::DocumentWindow window;
};
} // namespace varnel::benchmarks
