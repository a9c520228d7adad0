/*
 * Ties the MARSK device object to its backend. The constructor trims the serial and puts silence
 * in the meter copy. open fills in the firmware version and, outside DFU mode, loads every block.
 * sync runs one poll cycle: it starts all four change sets, reads status and optionally every
 * block, sends the user changes of the settings, mixer and DSP blocks in that order, applies
 * driver settings, then sends any queued DSP command. An exception anywhere in that pass puts
 * every change set back for the next cycle. Firmware download talks to the backend directly rather
 * than going through open.
 */
#include "device/marsk/MarskDevice.h"

#include "device/UsbIds.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace VRN::Marsk
{

namespace
{
// A serial too short to lose its suffix is kept whole: shortening it to nothing would match
// every MARSK on the bus.
VarnelDeviceID withShortenedSerial(VarnelDeviceID id)
{
    if (id.serial.size() > MarskDevice::kSerialSuffixLength)
        id.serial.resize(id.serial.size() - MarskDevice::kSerialSuffixLength);
    return id;
}

// Slept through sleepFor after the DFU switch closes the backend and before downloadFirmware is
// called.
constexpr std::chrono::milliseconds kDfuRestartWait{10000};

// Until the first reading every level is silence (and every processor's gain 0 dB), not the
// 0 dB of an empty payload, which a meter shows at full scale.
void silence(APIv1::iface_levels_t& levels)
{
    // The lowest int16 value stands for silence in every meter word written below.
    constexpr std::int16_t silent = INT16_MIN;
    // Only indexes 0 and 1 of each of these ten level arrays are written.
    for (auto* pair : {levels.speakers_level, levels.hp0_level, levels.hp1_level, levels.mobile_out_level,
                       levels.in_level, levels.aux_level, levels.mobile_in_level, levels.loopback0_level,
                       levels.loopback1_level, levels.loopback2_level})
        pair[0] = pair[1] = silent;
    for (auto& play : levels.play_level)
        play[0] = play[1] = silent;
    // Only each processor's in_level is set; its other readings keep what the payload already
    // holds.
    for (auto* reading :
         {&levels.in_expander[0], &levels.in_expander[1], &levels.in_compressor[0], &levels.in_compressor[1],
          &levels.aux_ducker, &levels.mobile_in_ducker, &levels.play_ducker[0], &levels.play_ducker[1],
          &levels.play_ducker[2], &levels.play_ducker[3], &levels.mixA_maximizer, &levels.mixB_maximizer})
        reading->in_level = silent;
    // Both sides of each input equalizer start silent.
    for (auto& equalizer : levels.in_equalizer)
        equalizer.in_level = equalizer.out_level = silent;
}
} // namespace

// The serial is shortened before the base class stores the id, so getId() already lacks the
// suffix.
MarskDevice::MarskDevice(VarnelDeviceID id, std::unique_ptr<IVarnelDeviceBackend> backend)
    : VarnelDevice(withShortenedSerial(std::move(id)), MarskDeviceIds, std::move(backend))
{
    // The silenced readings go into the current copy, and then the same advance() that readLevels
    // runs before every read follows.
    silence(levelsBlock.current().get());
    levelsBlock.advance();
}

int MarskDevice::open(bool allowDfuMode)
{
    // The base open runs first, and its result is returned unchanged on both paths below.
    const int result = VarnelDevice::open(allowDfuMode);
    DeviceInfo& info = openInfo();
    // In DFU mode no version message is read and refresh is skipped, so the blocks are not loaded
    // from the hardware.
    if (getBackend()->isInDfuMode())
    {
        // The DFU image reports its version in another form: revision 0x2240 reads 22.4.0 and means 2.2.4.
        const std::uint16_t major = info.firmwareMajor;
        // Worked: major 22 and minor 4 give patch 4, then 22 splits into major 2 and minor 2. The
        // major is saved first because the next line overwrites it before the minor is derived.
        info.firmwarePatch = info.firmwareMinor;
        info.firmwareMajor = major / 10;
        info.firmwareMinor = major % 10;
        return result;
    }
    // In application mode the version message replaces whatever the base open put into info.
    readMessage(versionMessage);
    info.firmwareMajor = APIv1::version::fw_major.get(versionMessage.get());
    info.firmwareMinor = APIv1::version::fw_minor.get(versionMessage.get());
    info.firmwarePatch = APIv1::version::fw_patch.get(versionMessage.get());
    // Loads every block so the pending copies start equal to the hardware state.
    refresh();
    return result;
}

void MarskDevice::refresh()
{
    readAll();
    dropPendingChanges();
    // The buffer size is read back only after the drop, so the pending value set from it is not
    // thrown away. The bool result is not checked.
    const std::uint16_t remembered = APIv1::settings::ex_buffer_size.load(settingsBlock.current().get());
    setPendingBufferSize(remembered);
}

void MarskDevice::dropPendingChanges()
{
    // All four change sets are cleared, including the driver's sample rate and buffer size.
    settingsBlock.dropPendingChanges();
    mixerBlock.dropPendingChanges();
    dspBlock.dropPendingChanges();
    driverSettings.dropPendingChanges();
}

void MarskDevice::readAll()
{
    readMessage(settingsBlock.current());
    readMessage(mixerBlock.current());
    readMessage(dspBlock.current());
    // Driver settings are read last, through this device rather than a message.
    driverSettings.readFromDriver(*this);
}

void MarskDevice::readStatus()
{
    readMessage(statusMessage);
}

void MarskDevice::readLevels()
{
    levelsBlock.advance();
    readMessage(levelsBlock.current());
}

void MarskDevice::sync(bool readAllBlocks)
{
    // This runs before any startCycle, so if it throws, no change set has been opened.
    requireAppMode();
    settingsBlock.startCycle();
    mixerBlock.startCycle();
    dspBlock.startCycle();
    driverSettings.startCycle();
    // On any exception from status read to DSP command, all four change sets keep their unsent
    // changes and the exception is rethrown. finishCycle runs only after a full pass.
    try
    {
        readStatus();
        if (readAllBlocks)
            readAll();
        const auto send = [this](IMessage& outgoing) { writeMessage(outgoing); };
        settingsBlock.sendUserChanges(send);
        mixerBlock.sendUserChanges(send);
        // The makeup follows the pending ratio and threshold only when the block goes out.
        if (dspBlock.hasUserChanges())
            for (int input = 0; input < 2; ++input)
                if (autoMakeup[static_cast<std::size_t>(input)])
                    APIv1::applyAutoMakeup(dspBlock.pending().get(), dspBlock.pending().get(), input);
        // The recomputed makeup is already in the pending copy, so it goes out in this same DSP
        // message.
        dspBlock.sendUserChanges(send);
        driverSettings.applyUserChanges(*this);
        if (!dspCommandMessage.isEmpty())
        {
            writeMessage(dspCommandMessage);
            // The command is cleared only after writeMessage returns, so a failed write leaves it
            // queued for the next sync.
            dspCommandMessage.clear();
        }
    }
    catch (...)
    {
        settingsBlock.keepUnsentChanges();
        mixerBlock.keepUnsentChanges();
        dspBlock.keepUnsentChanges();
        driverSettings.keepUnsentChanges();
        throw;
    }
    settingsBlock.finishCycle();
    mixerBlock.finishCycle();
    dspBlock.finishCycle();
    driverSettings.finishCycle();
}

bool MarskDevice::setPendingBufferSize(std::int64_t frames)
{
    // Passes the pending driver buffer size and the pending settings payload together, so both get
    // the same value.
    return APIv1::setPendingBufferSize(driverSettings.bufferSize.pending(), settingsBlock.pending().get(), frames);
}

bool MarskDevice::getAutoMakeup(int input) const
{
    // Only inputs 0 and 1 exist; at() throws std::out_of_range past the two entries.
    return autoMakeup.at(static_cast<std::size_t>(checkedFieldIndex(input, 2)));
}

void MarskDevice::setAutoMakeup(int input, bool enabled)
{
    autoMakeup.at(static_cast<std::size_t>(checkedFieldIndex(input, 2))) = enabled;
    // Only turning the switch on writes, and it reads the current copy. Turning it off leaves the
    // last makeup in place.
    if (enabled)
        APIv1::applyAutoMakeup(dspBlock.current().get(), dspBlock.pending().get(), input);
}

int MarskDevice::downloadImage(const DfuFile& file, std::atomic<int>& progress)
{
    IVarnelDeviceBackend& backend = *getBackend();
    // Opens the backend with the shortened id, independently of the device's own open state.
    backend.open(getId());
    const auto driverInfo = backend.readDeviceInfo();
    // Worked: no device info or a major of 11 clears the flags, while a major of 12 or more keeps
    // the settings.
    const bool clearFlags = !driverInfo || driverInfo->firmwareMajor < kFirstMajorKeepingSettings;
    backend.setDfuMode(true);
    backend.close();
    // sleepFor is standardSleep unless setSleepFunction replaced it.
    sleepFor(kDfuRestartWait);
    return backend.downloadFirmware(getId(), getIdList(), file.image, progress, clearFlags);
}

} // namespace VRN::Marsk
