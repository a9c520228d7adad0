#pragma once
// The MARSK page over an emulated MARSK of the stand-in driver (see DevicePageTestSupport.h),
// with the device traffic as short events ("levels", "status", "settings", "write mixer",
// "rate 48000").

#include "device/marsk/MarskDevice.h"
#include "model/StateIds.h"
#include "model/TreeNodes.h"
#include "ui/DevicePageTestSupport.h"
#include "ui/marsk/MarskComponent.h"

#include <functional>
#include <string>
#include <vector>

// The helpers live in a namespace of their own: the PELLO page's tests have helpers of the same
// names in the same test program.
namespace varnel::testing::marskpage
{
namespace api = VRN::Marsk::APIv1;
using component::marsk::MarskComponent;

inline constexpr standin::FirmwareVersion acceptedFirmware{2, 2, 5};

// The leaf at a path below "Main" of the page's tree; throws when there is none.
inline tree::Property& leafOf(MarskComponent& page, std::vector<juce::Identifier> below)
{
    auto* root = page.getParameterTree().root.get();
    below.insert(below.begin(), tree::ids::Main);
    const ref::PropertyPath path(std::move(below), false);
    auto* leaf = root != nullptr ? dynamic_cast<tree::Property*>(root->find({&path, 0})) : nullptr;
    if (leaf == nullptr)
        throw std::runtime_error("no leaf " + path.toString("/").toStdString());
    return *leaf;
}

// The message ids of the MARSK's messages as the driver sees them (channel of the request).
inline constexpr std::uint16_t settingsId = 0;
inline constexpr std::uint16_t statusId = 1;
inline constexpr std::uint16_t mixerId = 2;
inline constexpr std::uint16_t dspEventId = 12;
inline constexpr std::uint16_t dspId = 13;
inline constexpr std::uint16_t levelsId = 17;

inline std::string messageName(std::uint64_t id)
{
    switch (id)
    {
        case settingsId: return "settings";
        case statusId: return "status";
        case mixerId: return "mixer";
        case dspEventId: return "command";
        case dspId: return "dsp";
        case levelsId: return "levels";
        default: return "message " + std::to_string(id);
    }
}

// One driver call as a short event; empty for calls the tests do not follow.
inline std::string eventOf(const standin::CallRecord& call)
{
    using standin::Function;
    const std::string failed = call.result == tusb::kStatusOk ? "" : " (failed)";
    switch (call.function)
    {
        case Function::AudioControlRequestGet: return messageName(call.args[4]) + failed;
        case Function::AudioControlRequestSet: return "write " + messageName(call.args[4]) + failed;
        case Function::SetSampleRate: return "rate " + std::to_string(call.args[1]) + failed;
        default: return {};
    }
}

class MarskPageTest : public DevicePageTest<VRN::Marsk::MarskDevice, MarskComponent>
{
protected:
    MarskPageTest() : DevicePageTest(standin::Model::marsk, acceptedFirmware, &eventOf) {}

    api::iface_settings_t deviceSettings() { return onDevice<api::iface_settings_t>(settingsId); }
    api::iface_mixer_t deviceMixer() { return onDevice<api::iface_mixer_t>(mixerId); }

    // Levels on both sides of every meter (one loopback silent), as a device in use reports
    // them; the still meters of the stand-in would otherwise all stand at 0 dB.
    void meterLevels()
    {
        using L = api::iface_levels_t;
        const std::pair<std::size_t, int> stereo[] = {
            {offsetof(L, in_level), -12},        {offsetof(L, aux_level), -18},
            {offsetof(L, mobile_in_level), -30}, {offsetof(L, play_level[0]), -6},
            {offsetof(L, play_level[1]), -14},   {offsetof(L, play_level[2]), -22},
            {offsetof(L, play_level[3]), -30},   {offsetof(L, loopback0_level), -24},
            {offsetof(L, loopback1_level), -36}, {offsetof(L, loopback2_level), -96},
            {offsetof(L, speakers_level), -9},   {offsetof(L, hp0_level), -20},
            {offsetof(L, hp1_level), -27},       {offsetof(L, mobile_out_level), -33}};
        for (const auto& [offset, dB] : stereo)
        {
            changeOnHardware(levelsId, offset, static_cast<std::int16_t>(dB * 256));
            const int right = offset == offsetof(L, in_level) ? dB - 10 : dB - 2;
            changeOnHardware(levelsId, offset + 2, static_cast<std::int16_t>(right * 256));
        }
    }
};

// Counts the page's ticks that reached the listeners and runs a check in each.
class TickCounter final : public component::Distributor::Listener
{
public:
    explicit TickCounter(component::DeviceRoot& page) : root(page) { root.addTickListener(this); }
    ~TickCounter() override { root.removeTickListener(this); }
    void onTick() override
    {
        ++ticks;
        if (check)
            check();
    }
    component::DeviceRoot& root;
    int ticks = 0;
    std::function<void()> check;
};
} // namespace varnel::testing::marskpage
