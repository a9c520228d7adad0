#pragma once
// The PELLO page over an emulated PELLO of the stand-in driver (see DevicePageTestSupport.h),
// with the device traffic as short events ("status", "settings", "write settings",
// "command MeasurementWindowOpened", "rate 96000").

#include "device/pello/PelloDevice.h"
#include "model/StateIds.h"
#include "model/TreeNodes.h"
#include "ui/DevicePageTestSupport.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloWindows.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace VRN::Pello::APIv1
{
// The name of a command word as the tests show it; null for a word that has none.
inline const char* commandName(Command command)
{
    switch (command)
    {
        case Command::None: return "None";
        case Command::AutoGainMicrophone: return "AutoGainMicrophone";
        case Command::AutoGainInstrument: return "AutoGainInstrument";
        case Command::AutoGainMicPlusInst: return "AutoGainMicPlusInst";
        case Command::MeasurementWindowOpened: return "MeasurementWindowOpened";
        case Command::MeasurementWindowClosed: return "MeasurementWindowClosed";
        case Command::DenoiseMicrophone: return "DenoiseMicrophone";
        case Command::DenoiseInstrument: return "DenoiseInstrument";
        case Command::DenoiseMicPlusInst: return "DenoiseMicPlusInst";
        case Command::ResetLedColors: return "ResetLedColors";
        case Command::SwitchToDeviceMode1: return "SwitchToDeviceMode1";
        case Command::SwitchToDeviceMode0: return "SwitchToDeviceMode0";
        case Command::FactoryReset: return "FactoryReset";
    }
    return nullptr;
}

// A failed expectation shows the command's name (or its number when it has none).
inline void PrintTo(Command command, std::ostream* os)
{
    if (const char* name = commandName(command))
        *os << name;
    else
        *os << "command word " << static_cast<int>(command);
}
} // namespace VRN::Pello::APIv1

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

// Every command word with a name, for reading the events back.
inline constexpr std::array kNamedCommands{
    api::Command::None,
    api::Command::AutoGainMicrophone,
    api::Command::AutoGainInstrument,
    api::Command::AutoGainMicPlusInst,
    api::Command::MeasurementWindowOpened,
    api::Command::MeasurementWindowClosed,
    api::Command::DenoiseMicrophone,
    api::Command::DenoiseInstrument,
    api::Command::DenoiseMicPlusInst,
    api::Command::ResetLedColors,
    api::Command::SwitchToDeviceMode1,
    api::Command::SwitchToDeviceMode0,
    api::Command::FactoryReset,
};

// The event of a command word written to the device: "command " and the command's name, or the
// word's number when it has none; " (failed)" when the write did not get through.
inline std::string commandEvent(std::uint16_t word, bool failed = false)
{
    const char* name = api::commandName(static_cast<api::Command>(word));
    return "command " + (name != nullptr ? std::string(name) : std::to_string(word)) + (failed ? " (failed)" : "");
}
inline std::string commandEvent(api::Command command, bool failed = false)
{
    return commandEvent(static_cast<std::uint16_t>(command), failed);
}

// The command of an event of a command the device received; none for any other event.
inline std::optional<api::Command> receivedCommand(const std::string& event)
{
    for (const auto command : kNamedCommands)
        if (event == commandEvent(command))
            return command;
    const std::string prefix = "command ";
    if (event.rfind(prefix, 0) == 0 && event.size() > prefix.size()
        && event.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
        return static_cast<api::Command>(std::stoi(event.substr(prefix.size())));
    return std::nullopt;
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
                return commandEvent(static_cast<std::uint16_t>(call.data[0] | (call.data[1] << 8)), !ok);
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
