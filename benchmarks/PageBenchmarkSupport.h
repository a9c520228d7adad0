// What the page benchmarks share: settings in a folder of their own, and an emulated device
// plugged on the stand-in bus and opened as the program opens it.
#pragma once

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "platform/standin/StandinBus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace varnel::benchmarks
{
// The settings the page reads come from a folder of its own; the automatic update check (a
// server query on the 1500th tick) is off.
inline void useTemporaryHome(const char* folderName)
{
    static const auto home = [folderName] {
        auto folder = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(folder);
        ::setenv("HOME", folder.c_str(), 1);
        setSetting(keys::general, keys::automaticUpdates, false);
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
} // namespace varnel::benchmarks
