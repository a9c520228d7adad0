#pragma once
// The PELLO page over an emulated PELLO of the stand-in driver: a fixture that plugs and opens
// the device through the driver back end and builds the page, clicks delivered through the
// framework's own click path at once, and the device traffic read from the driver's call log
// as short events ("status", "settings", "write settings", "command 4", "rate 96000").

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/pello/PelloDevice.h"
#include "model/StateIds.h"
#include "model/TreeNodes.h"
#include "platform/standin/StandinBus.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace varnel::testing
{
namespace api = VRN::Pello::APIv1;
using component::pello::PelloComponent;

// Nothing listens there: update queries fail at once.
inline constexpr const char* unreachableSite = "http://127.0.0.1:9/";

inline constexpr standin::FirmwareVersion acceptedFirmware{1, 0, 7};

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

// The address of a message in the stand-in's store and faults: (API version 1 << 8) | id.
constexpr std::uint16_t addressOf(std::uint16_t id)
{
    return static_cast<std::uint16_t>(0x100 | id);
}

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

class PelloPageTest : public ::testing::Test
{
protected:
    PelloPageTest() : bus(standin::bus())
    {
        bus.reset();
        // The first-run tour would cover the page; the tour's own tests turn it on.
        setBoolSetting(keys::onboardingDidNotRunYet, false);
    }

    ~PelloPageTest() override
    {
        page.reset();
        device.reset();
        component::pello::windowContents() = {};
        bus.reset();
    }

    // Plugs a PELLO (meters still, firmware 1.0.7 unless given) and opens it as the program does.
    void plugAndOpen(standin::DeviceSpec spec = {})
    {
        if (!spec.firmware)
            spec.firmware = acceptedFirmware;
        busId = bus.plug(spec);
        bus.setMetersMoving(busId, false);
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        const auto state = bus.device(busId);
        device = std::make_unique<VRN::Pello::PelloDevice>(
            VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial},
            std::make_unique<VRN::VarnelDeviceThesyconWinBackend>());
        device->open(true);
    }

    // The page over the device, its timer stopped: the tests run the ticks themselves.
    void makePage(bool applicationMode = true, const juce::String& updateSite = unreachableSite)
    {
        page = std::make_unique<PelloComponent>(device.get(), applicationMode, updateSite);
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

    // The settings as the device holds them.
    api::iface_settings_t deviceSettings()
    {
        api::iface_settings_t settings{};
        const auto bytes = bus.memory(busId, addressOf(settingsId));
        std::memcpy(&settings, bytes.data(), std::min(bytes.size(), sizeof settings));
        return settings;
    }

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
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        ASSERT_TRUE(bus.changeOnHardware(busId, addressOf(settingsId), offset, bytes));
    }

    testing::DefaultLookAndFeel lookAndFeel;
    standin::IStandinBus& bus;
    int busId = 0;
    std::unique_ptr<VRN::Pello::PelloDevice> device;
    std::unique_ptr<PelloComponent> page;

private:
    std::size_t seen = 0;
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
