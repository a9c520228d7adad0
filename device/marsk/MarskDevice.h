#pragma once
// The six-channel interface MARSK as a device object: settings, mixer and DSP blocks in three
// copies, meters in two, status, version, the one-shot DSP command, sample rate and buffer size
// in three copies; synchronised with the hardware once per poll cycle.
//
// Access for the parameter bindings: settings(), mixer(), dsp() (current/previous/pending; the
// accessors of MarskApiV1.h and MarskDspApiV1.h work on their payloads), levels() and status(),
// dspCommand(), version(), sampleRate() and bufferSize() (isChanged / get / set),
// setPendingBufferSize, getAutoMakeup / setAutoMakeup.

#include "device/DriverSettings.h"
#include "device/ParameterBlock.h"
#include "device/Sleep.h"
#include "device/VarnelDevice.h"
#include "device/marsk/MarskApiV1.h"
#include "device/marsk/MarskDspApiV1.h"

#include <array>
#include <cstdint>
#include <memory>

namespace VRN::Marsk
{

class MarskDevice : public VarnelDevice
{
public:
    using SettingsBlock = ThreeCopyBlock<APIv1::SettingsMessage>;
    using MixerBlock = ThreeCopyBlock<APIv1::MixerMessage>;
    using DspBlock = ThreeCopyBlock<APIv1::DspMessage>;
    using LevelsBlock = TwoCopyBlock<APIv1::LevelsMessage>;

    // Characters of the driver's serial that the device's id leaves out.
    static constexpr std::size_t kSerialSuffixLength = 4;
    // Driver firmware majors from this one on keep the device's settings over a download.
    static constexpr std::uint16_t kFirstMajorKeepingSettings = 12;

    // The id carries the driver's serial; the device keeps it without its last four characters.
    MarskDevice(VarnelDeviceID id, std::unique_ptr<IVarnelDeviceBackend> backend);

    int open(bool allowDfuMode) override;
    void sync(bool readAll) override;
    void readAll() override;
    void readStatus() override;
    void readLevels() override;

    // Reads every block again and makes the pending copies equal to them.
    void refresh();
    // Forgets every change not sent yet.
    void dropPendingChanges();

    SettingsBlock& settings() { return settingsBlock; }
    const SettingsBlock& settings() const { return settingsBlock; }
    MixerBlock& mixer() { return mixerBlock; }
    const MixerBlock& mixer() const { return mixerBlock; }
    DspBlock& dsp() { return dspBlock; }
    const DspBlock& dsp() const { return dspBlock; }
    LevelsBlock& levels() { return levelsBlock; }
    const LevelsBlock& levels() const { return levelsBlock; }
    APIv1::StatusMessage& status() { return statusMessage; }
    const APIv1::StatusMessage& status() const { return statusMessage; }
    // One-shot commands: a non-empty DSP command is sent after the blocks, then cleared.
    APIv1::DspEventMessage& dspCommand() { return dspCommandMessage; }
    const APIv1::VersionMessage& version() const { return versionMessage; }
    ThreeCopyValue<std::uint32_t>& sampleRate() { return driverSettings.sampleRate; }
    const ThreeCopyValue<std::uint32_t>& sampleRate() const { return driverSettings.sampleRate; }
    ThreeCopyValue<std::uint32_t>& bufferSize() { return driverSettings.bufferSize; }
    const ThreeCopyValue<std::uint32_t>& bufferSize() const { return driverSettings.bufferSize; }
    // Accepts only the seven valid sizes; writes the pending buffer size and `ex/buffer_size`.
    bool setPendingBufferSize(std::int64_t frames);

    // Automatic makeup of input 0 or 1's compressor. Turning it on writes the makeup computed
    // from the current ratio and threshold into the pending DSP block; while it is on, every
    // cycle that sends the DSP block recomputes it from the pending ratio and threshold.
    bool getAutoMakeup(int input) const;
    void setAutoMakeup(int input, bool enabled);

    // The wait for the device's restart into its DFU image.
    void setSleepFunction(SleepFunction sleep) { sleepFor = std::move(sleep); }

protected:
    // Switches the device into DFU mode, waits for it to restart and flashes the image.
    int downloadImage(const DfuFile& file, std::atomic<int>& progress) override;

private:
    SettingsBlock settingsBlock;
    MixerBlock mixerBlock;
    DspBlock dspBlock;
    LevelsBlock levelsBlock;
    APIv1::StatusMessage statusMessage;
    APIv1::DspEventMessage dspCommandMessage;
    APIv1::VersionMessage versionMessage;
    DriverSettings driverSettings;
    std::array<bool, 2> autoMakeup{false, false};
    SleepFunction sleepFor = standardSleep;
};

} // namespace VRN::Marsk
