/*
 * Opens the PELLO, chooses request codes and the API version from the firmware minor number, and
 * fills the settings, status and driver-value copies. Each sync is one cycle. It reads the status,
 * optionally reads everything, sends the user's changes, and sends and then clears a pending
 * triggers message. If any step throws, the unsent changes are kept and the cycle is not finished.
 * The mode is told by product id and switched by a triggers message that is written at once.
 */
#include "device/pello/PelloDevice.h"

#include "device/UsbIds.h"
#include "device/backend/LocalUsbBackend.h"

#include <stdexcept>

namespace VRN::Pello
{

namespace
{
constexpr std::uint16_t kStreamingModeProduct = 0x0002;
constexpr std::uint16_t kStandardModeProduct = 0x0004;
const char* const kModeNotRecognized = "Device mode not recognized";
} // namespace

PelloDevice::PelloDevice(VarnelDeviceID id, std::unique_ptr<IVarnelDeviceBackend> backend)
    : VarnelDevice(std::move(id), PelloDeviceIds, std::move(backend))
{
}

int PelloDevice::open(bool allowDfuMode)
{
    const int result = VarnelDevice::open(allowDfuMode);
    DeviceInfo& info = openInfo();
    // For minor 11 or above, a local USB back end switches to class 1.0 codes and the info reports
    // API version 1, revision 0. For minor 10 or below, what the base open found is kept.
    if (info.firmwareMinor > kLastMinorWithClass2Codes)
    {
        // Only a back end with its own USB requests has request codes to choose.
        if (auto* local = dynamic_cast<LocalUSBVarnelDeviceBackend*>(getBackend()))
            local->setRequestCodeSelector(LocalUSBVarnelDeviceBackend::kAudioClass1Codes);
        info.apiVersion = APIv1::kApiVersion;
        info.apiRevision = 0;
    }
    // A device in DFU mode returns before refresh, so nothing is read from it.
    if (info.dfuMode)
        return result;
    refresh();
    return result;
}

void PelloDevice::refresh()
{
    readAll();
    readStatus();
    settingsBlock.dropPendingChanges();
    driverSettings.dropPendingChanges();
    const std::uint16_t remembered = APIv1::settings::gui_persistent_buffer_size.load(settingsBlock.current().get());
    // The remembered size becomes the pending driver buffer size; an invalid value is rejected and
    // leaves that pending value unchanged.
    setPendingBufferSize(remembered);
}

void PelloDevice::readAll()
{
    readMessage(settingsBlock.current());
    driverSettings.readFromDriver(*this);
}

void PelloDevice::readStatus()
{
    // Advancing first moves the last read into previous, so the status change tests compare
    // consecutive reads.
    statusBlock.advance();
    readMessage(statusBlock.current());
}

void PelloDevice::readLevels()
{
    // The meters travel in the status.
}

void PelloDevice::sync(bool readAllBlocks)
{
    requireAppMode();
    settingsBlock.startCycle();
    driverSettings.startCycle();
    try
    {
        readStatus();
        if (readAllBlocks)
            readAll();
        settingsBlock.sendUserChanges([this](APIv1::SettingsMessage& outgoing) { writeMessage(outgoing); });
        driverSettings.applyUserChanges(*this);
        // Triggers are sent after the settings, and they are cleared only once the write returns.
        // If the write throws, they stay queued for the next cycle.
        if (!triggersMessage.isEmpty())
        {
            writeMessage(triggersMessage);
            triggersMessage.clear();
        }
    }
    catch (...)
    {
        settingsBlock.keepUnsentChanges();
        driverSettings.keepUnsentChanges();
        throw;
    }
    settingsBlock.finishCycle();
    driverSettings.finishCycle();
}

bool PelloDevice::setPendingBufferSize(std::int64_t frames)
{
    return APIv1::setPendingBufferSize(driverSettings.bufferSize.pending(), settingsBlock.pending().get(), frames);
}

PelloDeviceMode PelloDevice::getDeviceMode() const
{
    const DeviceInfo info = getDeviceInfo();
    if (info.productId == kStreamingModeProduct)
        return PelloDeviceMode::macosStreaming;
    if (info.productId == kStandardModeProduct)
        return PelloDeviceMode::normal;
    throw std::runtime_error(kModeNotRecognized);
}

void PelloDevice::setDeviceMode(PelloDeviceMode mode)
{
    if (getDeviceMode() == mode)
        return;
    if (mode == PelloDeviceMode::normal)
        APIv1::setCommand(triggersMessage.get(), APIv1::Command::SwitchToDeviceMode0);
    else if (mode == PelloDeviceMode::macosStreaming)
        APIv1::setCommand(triggersMessage.get(), APIv1::Command::SwitchToDeviceMode1);
    else
        throw std::runtime_error(kModeNotRecognized);
    try
    {
        writeMessage(triggersMessage);
    }
    catch (...)
    {
        // The caller is told the switch failed: the next poll cycle must not restart the
        // device behind its back by sending the command after all.
        triggersMessage.clear();
        throw;
    }
    triggersMessage.clear();
}

int PelloDevice::downloadImage(const DfuFile& file, std::atomic<int>& progress)
{
    return getBackend()->downloadFirmware(getId(), getIdList(), file.image, progress, false);
}

} // namespace VRN::Pello
