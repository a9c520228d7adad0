/*
 * Implements the common device: the optional info doubles as the open state, set by open and
 * cleared by close; message and driver-value calls are refused unless open in application mode,
 * and firmware updates close the device before the back end downloads the image.
 */
#include "device/VarnelDevice.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace VRN
{

namespace
{
const char* const kOpenFirst = "Device must be opened first.";
const char* const kAppModeRequired = "Device must be opened in APP mode.";
} // namespace

VarnelDevice::VarnelDevice(VarnelDeviceID deviceId, UsbIdList ids, std::unique_ptr<IVarnelDeviceBackend> owned)
    : id(std::move(deviceId)), idList(std::move(ids)), backend(std::move(owned))
{
}

VarnelDevice::~VarnelDevice()
{
    // The back end closes its driver handle when deleted.
    backend.reset();
}

int VarnelDevice::open(bool allowDfuMode)
{
    // The back end's open result is returned unchanged; the device information read right after is
    // what isOpen() reports.
    const int result = backend->open(id);
    info = backend->readDeviceInfo();
    if (!info)
        throw Exceptions::USBBackendException("Failed to read device info");
    if (!info->dfuMode)
    {
        VarnelApiMessage api;
        try
        {
            backend->readMessage(api);
            info->apiVersion = api->api_version;
            info->apiRevision = api->api_revision;
        }
        catch (const Exceptions::USBBackendException&)
        {
            // The device stays open with API version 0 and refuses every later message.
        }
    }
    else if (!allowDfuMode)
    {
        throw Exceptions::USBBackendException("Device in DFU mode");
    }
    return result;
}

int VarnelDevice::close()
{
    // Clearing info first makes the device count as closed even when the back end's close fails or
    // throws.
    info.reset();
    return backend->close();
}

void VarnelDevice::requireAppMode() const
{
    if (!isOpenInAppMode())
        throw std::runtime_error(kAppModeRequired);
}

// Only the mode check: the base keeps no parameter blocks, so readAll, readStatus and readLevels
// below are empty as well.
void VarnelDevice::sync(bool)
{
    requireAppMode();
}

void VarnelDevice::readAll() {}
void VarnelDevice::readStatus() {}
void VarnelDevice::readLevels() {}

int VarnelDevice::setSampleRate(std::uint32_t rateHz)
{
    requireAppMode();
    return backend->setSampleRate(rateHz);
}

int VarnelDevice::getSampleRate(std::uint32_t& rateHz)
{
    requireAppMode();
    return backend->getSampleRate(rateHz);
}

bool VarnelDevice::setBufferSize(std::uint32_t frames)
{
    requireAppMode();
    return backend->setBufferSize(frames);
}

bool VarnelDevice::getBufferSize(std::uint32_t& frames)
{
    requireAppMode();
    return backend->getBufferSize(frames);
}

int VarnelDevice::writeMessage(IMessage& message)
{
    requireAppMode();
    if (!message.isWritable())
        throw std::invalid_argument("Message is not writable.");
    // The version is compared exactly: a message built for API 2 is refused by a device that
    // reported API 3.
    if (message.getApiVersion() != info->apiVersion)
        throw std::invalid_argument("Message API version not supported by the device.");
    return backend->writeMessage(message);
}

int VarnelDevice::readMessage(IMessage& message)
{
    requireAppMode();
    if (!message.isReadable())
        throw std::invalid_argument("Message is not readable.");
    if (message.getApiVersion() != info->apiVersion)
        throw std::invalid_argument("Message API version not supported by the device.");
    return backend->readMessage(message);
}

DeviceInfo VarnelDevice::getDeviceInfo() const
{
    if (!info)
        throw std::runtime_error(kOpenFirst);
    return *info;
}

bool VarnelDevice::matchesIds(std::uint16_t vendorId, std::uint16_t productId)
{
    return matchesDeviceType(idList, vendorId, productId);
}

bool VarnelDevice::isFirmwareOlderThan(const DfuFile& file)
{
    if (!info)
        throw std::runtime_error(kOpenFirst);
    // Compares major, minor and patch in that order: firmware 1.4.9 is older than a 1.5.0 file,
    // while equal versions are not older.
    return std::tie(info->firmwareMajor, info->firmwareMinor, info->firmwarePatch)
           < std::tie(file.major, file.minor, file.patch);
}

int VarnelDevice::downloadImage(const DfuFile& file, std::atomic<int>& progress)
{
    return backend->downloadFirmware(id, idList, file.image, progress, true);
}

int VarnelDevice::updateFirmware(const DfuFile& file, std::atomic<int>& progress)
{
    // Closing clears info, so after an update the device counts as closed and must be opened again
    // before any message call.
    close();
    return downloadImage(file, progress);
}

std::future<int> VarnelDevice::updateFirmwareAsync(const DfuFile& file, std::atomic<int>& progress)
{
    close();
    // The task calls downloadImage through this on its own thread, so the device object too must
    // stay alive until the future is ready.
    return std::async(std::launch::async, [this, &file, &progress] { return downloadImage(file, progress); });
}

} // namespace VRN
