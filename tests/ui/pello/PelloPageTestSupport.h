#pragma once
// The PELLO page over an emulated PELLO of the stand-in driver (see DevicePageTestSupport.h),
// with the device traffic as short events ("status", "settings", "write settings", "command 4",
// "rate 96000").

#include "device/pello/PelloDevice.h"
#include "model/StateIds.h"
#include "model/TreeNodes.h"
#include "ui/DevicePageTestSupport.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloWindows.h"

#include <string>

namespace varnel::testing
{
namespace api = VRN::Pello::APIv1;
using component::pello::PelloComponent;

inline constexpr standin::FirmwareVersion acceptedFirmware{1, 0, 7};

// The leaf at a path below "Main" of the page's tree; throws when there is none.
inline tree::Property& leafOf(PelloComponent& page, const juce::Identifier& group, const juce::Identifier& name)
{
    auto* root = page.getParameterTree().root.get();
    const ref::PropertyPath path(std::vector<juce::Identifier>{tree::ids::Main, group, name}, false);
    auto* leaf = root != nullptr ? dynamic_cast<tree::Property*>(root->find({&path, 0})) : nullptr;
    if (leaf == nullptr)
        throw std::runtime_error("no leaf " + path.toString("/").toStdString());
    return *leaf;
}

// The message ids of the PELLO's messages as the driver sees them (channel of the request).
inline constexpr std::uint16_t settingsId = 0;
inline constexpr std::uint16_t statusId = 2;
inline constexpr std::uint16_t triggersId = 4;

// One driver call as a short event; empty for calls the tests do not follow.
inline std::string eventOf(const standin::CallRecord& call)
{
    using standin::Function;
    const bool ok = call.result == tusb::kStatusOk;
    const std::string failed = ok ? "" : " (failed)";
    switch (call.function)
    {
        case Function::AudioControlRequestGet:
            if (call.args[4] == statusId)
                return "status" + failed;
            if (call.args[4] == settingsId)
                return "settings" + failed;
            return {};
        case Function::AudioControlRequestSet:
            if (call.args[4] == settingsId)
                return "write settings" + failed;
            if (call.args[4] == triggersId && call.data.size() >= 2)
                return "command " + std::to_string(call.data[0] | (call.data[1] << 8)) + failed;
            return {};
        case Function::SetSampleRate: return "rate " + std::to_string(call.args[1]) + failed;
        default: return {};
    }
}

class PelloPageTest : public DevicePageTest<VRN::Pello::PelloDevice, PelloComponent>
{
protected:
    PelloPageTest() : DevicePageTest(standin::Model::pello, acceptedFirmware, &eventOf) {}

    ~PelloPageTest() override
    {
        page.reset();
        device.reset();
    }

    // The page tests run without the measurement windows and the wizard (the wizards' own tests
    // put them back): a click on their buttons ends the run at once.
    void pageMade() override { page->windowContents = {}; }

    // The settings as the device holds them.
    api::iface_settings_t deviceSettings() { return onDevice<api::iface_settings_t>(settingsId); }

    // Levels on every meter, as a device in use reports them; the still meters of the stand-in
    // would otherwise all stand at 0 dB.
    void meterLevels()
    {
        using St = api::iface_status_t;
        const std::pair<std::size_t, int> readings[] = {
            {offsetof(St, mic_level), -12},       {offsetof(St, inst_level), -30},
            {offsetof(St, loopback_level), -40},  {offsetof(St, loopback_level) + 2, -42},
            {offsetof(St, speaker_level), -8},    {offsetof(St, speaker_level) + 2, -9},
            {offsetof(St, headphone_level), -20}, {offsetof(St, headphone_level) + 2, -24}};
        for (const auto& [offset, dB] : readings)
        {
            const auto count = static_cast<std::int16_t>(dB * 256);
            std::uint8_t bytes[2];
            std::memcpy(bytes, &count, 2);
            bus.changeOnHardware(busId, addressOf(statusId), offset, bytes);
        }
    }

    // A change made on the device itself, in its settings.
    template <typename T>
    void changeSettingOnHardware(std::size_t offset, T value)
    {
        changeOnHardware(settingsId, offset, value);
    }
};

// A content for the measurement and wizard windows that only keeps its callback.
class StubWindowContent final : public juce::Component, public ref::Identity
{
public:
    StubWindowContent(ref::Identity& parent) : ref::Identity(ref::PropertyPathList{ref::PropertyPath()}, &parent)
    {
        setSize(200, 100);
    }
};
} // namespace varnel::testing
