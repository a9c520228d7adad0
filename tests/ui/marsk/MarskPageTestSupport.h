#pragma once
// The MARSK page over an emulated MARSK of the stand-in driver: a fixture that plugs and opens
// the device through the driver back end and builds the page, clicks delivered through the
// framework's own click path at once, and the device traffic read from the driver's call log
// as short events ("levels", "status", "settings", "write mixer", "rate 48000").

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "model/StateIds.h"
#include "model/TreeNodes.h"
#include "platform/standin/StandinBus.h"
#include "ui/marsk/MarskComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The helpers live in a namespace of their own: the PELLO page's tests have helpers of the same
// names in the same test program.
namespace varnel::testing::marskpage
{
namespace api = VRN::Marsk::APIv1;
using component::marsk::MarskComponent;

// Nothing listens there: update queries fail at once.
inline constexpr const char* unreachableSite = "http://127.0.0.1:9/";

inline constexpr standin::FirmwareVersion acceptedFirmware{2, 2, 5};

// The framework's click (the one a mouse click or triggerClick leads to), delivered now rather
// than through the message queue, so that a test sees what the click alone sent.
inline void clickNow(juce::Button& button)
{
    constexpr int frameworkClickMessage = 0x2f3f4f99; // juce::Button's own click message id
    static_cast<juce::Component&>(button).handleCommandMessage(frameworkClickMessage);
}

// A setting of the section "general", as the tour or the settings window stores it.
inline void setBoolSetting(const char* name, bool value)
{
    setSetting(keys::general, name, value);
}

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

// The address of a message in the stand-in's store and faults: (API version 1 << 8) | id.
constexpr std::uint16_t addressOf(std::uint16_t id)
{
    return static_cast<std::uint16_t>(0x100 | id);
}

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

class MarskPageTest : public ::testing::Test
{
protected:
    MarskPageTest() : bus(standin::bus())
    {
        bus.reset();
        // Pages open without the first-run tour; its own tests start it.
        setBoolSetting(keys::onboardingDidNotRunYet, false);
    }

    ~MarskPageTest() override
    {
        page.reset();
        device.reset();
        bus.reset();
    }

    // Plugs a MARSK (meters still, firmware 2.2.5 unless given) and opens it as the program does.
    void plugAndOpen(standin::DeviceSpec spec = {})
    {
        spec.model = standin::Model::marsk;
        if (!spec.firmware)
            spec.firmware = acceptedFirmware;
        busId = bus.plug(spec);
        bus.setMetersMoving(busId, false);
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(busId);
        device = std::make_unique<VRN::Marsk::MarskDevice>(
            VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
            std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(true);
    }

    // The page over the device, its timer stopped: the tests run the ticks themselves.
    void makePage(bool applicationMode = true, const juce::String& updateSite = unreachableSite)
    {
        page = std::make_unique<MarskComponent>(device.get(), applicationMode, updateSite);
        page->stopTimer();
    }

    void openPage()
    {
        plugAndOpen();
        makePage();
    }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            page->timerCallback();
        page->stopTimer();
    }

    // The device traffic since the last call (or since the page was made).
    std::vector<std::string> traffic()
    {
        std::vector<std::string> events;
        const auto log = bus.callLog();
        for (std::size_t i = seen < log.size() ? seen : 0; i < log.size(); ++i)
            if (auto event = eventOf(log[i]); !event.empty())
                events.push_back(event);
        seen = log.size();
        return events;
    }
    void forgetTraffic()
    {
        bus.clearCallLog();
        seen = 0;
    }

    // A payload as the device holds it.
    template <typename Payload>
    Payload onDevice(std::uint16_t id)
    {
        Payload payload{};
        const auto bytes = bus.memory(busId, addressOf(id));
        std::memcpy(&payload, bytes.data(), std::min(bytes.size(), sizeof payload));
        return payload;
    }
    api::iface_settings_t deviceSettings() { return onDevice<api::iface_settings_t>(settingsId); }
    api::iface_mixer_t deviceMixer() { return onDevice<api::iface_mixer_t>(mixerId); }

    // A change made on the device itself.
    template <typename T>
    void changeOnHardware(std::uint16_t id, std::size_t offset, T value)
    {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        ASSERT_TRUE(bus.changeOnHardware(busId, addressOf(id), offset, bytes));
    }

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

    testing::DefaultLookAndFeel lookAndFeel;
    standin::IStandinBus& bus;
    int busId = 0;
    std::unique_ptr<VRN::Marsk::MarskDevice> device;
    std::unique_ptr<MarskComponent> page;

private:
    std::size_t seen = 0;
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
