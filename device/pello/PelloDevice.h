#pragma once
// The two-channel interface PELLO as a device object: its settings block in three copies, its
// status in two, the one-shot triggers message, and the sample rate and buffer size in three
// copies, brought in line with the hardware once per poll cycle.
//
// Access for the parameter bindings: settings().current()/previous()/pending() (the field
// accessors of PelloApiV1.h work on their payloads), status().current()/previous(), triggers(),
// sampleRate() and bufferSize() (isChanged / get / set) and setPendingBufferSize.

#include "device/DriverSettings.h"
#include "device/ParameterBlock.h"
#include "device/VarnelDevice.h"
#include "device/pello/PelloApiV1.h"

#include <array>
#include <cstdint>
#include <memory>

namespace VRN::Pello
{
// The PELLO's USB mode, which it shows by its product id.
enum class PelloDeviceMode : int
{
    normal = 0,        // product id 0x0004
    macosStreaming = 1 // product id 0x0002
};

class PelloDevice : public VarnelDevice
{
public:
    using SettingsBlock = ThreeCopyBlock<APIv1::SettingsMessage>;
    using StatusBlock = TwoCopyBlock<APIv1::StatusMessage>;

    static constexpr std::array<std::uint16_t, 7> kValidBufferSizes{32, 64, 128, 256, 512, 1024, 2048};

    // Firmware whose minor number is above this talks with the USB Audio Class 1.0 request codes.
    static constexpr std::uint16_t kLastMinorWithClass2Codes = 10;

    PelloDevice(VarnelDeviceID id, std::unique_ptr<IVarnelDeviceBackend> backend);

    int open(bool allowDfuMode) override;
    void sync(bool readAll) override;
    void readAll() override;
    void readStatus() override;
    void readLevels() override;

    // Reads everything again and makes the pending copies equal to it (open steps after the mode check).
    void refresh();

    // Told by the product id; throws for any id but the two modes' ones.
    PelloDeviceMode getDeviceMode() const;
    // Sends the mode switch at once when the device is in the other mode; the device restarts.
    void setDeviceMode(PelloDeviceMode mode);

    SettingsBlock& settings() { return settingsBlock; }
    const SettingsBlock& settings() const { return settingsBlock; }
    StatusBlock& status() { return statusBlock; }
    const StatusBlock& status() const { return statusBlock; }
    // One-shot commands: a non-empty triggers message is sent by the next cycle, then cleared.
    APIv1::TriggersMessage& triggers() { return triggersMessage; }
    ThreeCopyValue<std::uint32_t>& sampleRate() { return driverSettings.sampleRate; }
    const ThreeCopyValue<std::uint32_t>& sampleRate() const { return driverSettings.sampleRate; }
    ThreeCopyValue<std::uint32_t>& bufferSize() { return driverSettings.bufferSize; }
    const ThreeCopyValue<std::uint32_t>& bufferSize() const { return driverSettings.bufferSize; }
    // Accepts only the seven valid sizes; writes the pending buffer size and the pending
    // settings' remembered size.
    bool setPendingBufferSize(std::int64_t frames);

protected:
    // The device keeps its settings over a download.
    int downloadImage(const DfuFile& file, std::atomic<int>& progress) override;

private:
    SettingsBlock settingsBlock;
    StatusBlock statusBlock;
    APIv1::TriggersMessage triggersMessage;
    DriverSettings driverSettings;
};

} // namespace VRN::Pello
