/*
 * Implements the device transport on top of the shared driver library. open() scans the driver's
 * device list by index, keeps the handle of the first device whose ids and serial match, and
 * records the DFU interface number from its configuration descriptor. Message I/O, sample-rate,
 * info and DFU-mode calls use that handle. Buffer size goes through the driver's single ASIO
 * instance, and firmware download closes the handle and addresses the device by driver index. Most
 * failures throw USBBackendException through fail(); sample-rate, buffer-size and readDeviceInfo
 * calls report through their return value instead.
 */
#include "device/backend/ThesyconBackend.h"

#include "device/DeviceTexts.h"
#include "device/Exceptions.h"
#include "device/FirmwareDownload.h"
#include "device/UsbDevicePath.h"
#include "device/UsbIds.h"
#include "device/backend/ConfigDescriptor.h"
#include "device/backend/DriverLibrary.h"

#include "platform/UsbDeviceServices.h"

#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <string_view>

namespace VRN
{

namespace
{
constexpr std::uint32_t kRecipientCode = 1;
constexpr std::uint32_t kRequestTypeCode = 1;
constexpr std::uint32_t kAsioInstance = 0; // the driver's one ASIO instance, not a device handle
constexpr std::uint8_t kEnterDfuRequest = 0xF2;
constexpr std::uint8_t kLeaveDfuRequest = 0xF3;
// open() stores the descriptor's DFU interface number, and an interface number equal to this
// constant is read as the device running its DFU image.
constexpr std::uint8_t kDfuInterfaceInDfuImage = 0;

// Converts a fixed-width UTF-16 text field from the device properties to ASCII, passing the whole
// kDeviceTextChars-wide field to descriptorToAscii.
std::string deviceText(const char16_t (&text)[tusb::kDeviceTextChars])
{
    return descriptorToAscii(std::u16string_view(text, tusb::kDeviceTextChars), tusb::kDeviceTextChars);
}

// Keeps only the low 16 bits of the reported vendor and product ids; for example, 0x0001ABCD
// becomes 0xABCD.
VarnelDeviceID idFromProperties(const tusb::DeviceProperties& properties)
{
    return VarnelDeviceID{static_cast<std::uint16_t>(properties.vendorId & 0xFFFF),
                          static_cast<std::uint16_t>(properties.productId & 0xFFFF),
                          deviceText(properties.serialNumber)};
}

[[noreturn]] void fail(const char* text)
{
    throw Exceptions::USBBackendException(text);
}

// The bytes a request moved; a request that failed or moved nothing throws the text.
int transferredOrFail(tusb::Status status, std::uint32_t transferred, const char* failureText)
{
    // An OK status that moved zero bytes still counts as a failure, so callers never see a return
    // of 0.
    if (status != tusb::kStatusOk || transferred == 0)
        fail(failureText);
    return static_cast<int>(transferred);
}
} // namespace

// Binds to the process-wide library, so constructing a backend throws if the library cannot be
// located, loaded or version-checked.
VarnelDeviceThesyconWinBackend::VarnelDeviceThesyconWinBackend() : driver(DriverLibrary::shared()) {}

VarnelDeviceThesyconWinBackend::~VarnelDeviceThesyconWinBackend()
{
    // Releases any open handle; close() does nothing when the handle is already 0.
    close();
}

int VarnelDeviceThesyconWinBackend::memGet(std::uint8_t* data, std::uint16_t size, std::uint16_t address)
{
    std::uint32_t transferred = 0;
    // The 16-bit address is split across the audio-control request, high byte as the control
    // selector and low byte as the channel number; for example, address 0x1234 goes out as
    // selector 0x12 and channel 0x34.
    const tusb::Status status = driver.audioControlRequestGet(
        handle, kMessageEntityId, memGetRequestCode(), static_cast<std::uint8_t>(address >> 8),
        static_cast<std::uint8_t>(address & 0xFF), data, size, &transferred, kRequestTimeoutMs);
    return transferredOrFail(status, transferred, "THESYCON: MEM GET failed");
}

int VarnelDeviceThesyconWinBackend::memSet(const std::uint8_t* data, std::uint16_t size, std::uint16_t address)
{
    std::uint32_t transferred = 0;
    // Uses the same address split as memGet, with the set code chosen by the request-code
    // selector.
    const tusb::Status status = driver.audioControlRequestSet(
        handle, kMessageEntityId, memSetRequestCode(), static_cast<std::uint8_t>(address >> 8),
        static_cast<std::uint8_t>(address & 0xFF), data, size, &transferred, kRequestTimeoutMs);
    return transferredOrFail(status, transferred, "THESYCON: MEM SET failed.");
}

int VarnelDeviceThesyconWinBackend::controlOut(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh,
                                               const std::uint8_t* data, std::uint16_t length)
{
    std::uint32_t transferred = 0;
    // valueHigh fills the upper byte of the request value and the member requestValueLow fills the
    // lower byte; for example, valueHigh 0x02 gives 0x02 followed by requestValueLow.
    const auto value = static_cast<std::uint16_t>((valueHigh << 8) | requestValueLow);
    const tusb::Status status = driver.classVendorRequestOut(handle, kRecipientCode, kRequestTypeCode, request, value,
                                                             index, length, data, &transferred, kRequestTimeoutMs);
    return transferredOrFail(status, transferred, "THESYCON: OUT CTRL failed.");
}

int VarnelDeviceThesyconWinBackend::controlIn(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh,
                                              std::uint8_t* data, std::uint16_t length)
{
    std::uint32_t transferred = 0;
    const auto value = static_cast<std::uint16_t>((valueHigh << 8) | requestValueLow);
    const tusb::Status status = driver.classVendorRequestIn(handle, kRecipientCode, kRequestTypeCode, request, value,
                                                            index, length, data, &transferred, kRequestTimeoutMs);
    return transferredOrFail(status, transferred, "THESYCON: IN CTRL failed.");
}

int VarnelDeviceThesyconWinBackend::setSampleRate(std::uint32_t rateHz)
{
    // Maps the driver status onto the interface's convention of 4 for success and -1 for failure.
    return driver.setSampleRate(handle, rateHz) == tusb::kStatusOk ? 4 : -1;
}

int VarnelDeviceThesyconWinBackend::getSampleRate(std::uint32_t& rateHz)
{
    return driver.getCurrentSampleRate(handle, &rateHz) == tusb::kStatusOk ? 4 : -1;
}

bool VarnelDeviceThesyconWinBackend::setBufferSize(std::uint32_t frames)
{
    // The preferred size is set on the driver's single ASIO instance, so that instance's id is
    // fetched first; kAsioBufferSizeApplyNow is passed as the flag.
    tusb::AsioInstanceInfo info{};
    if (driver.getAsioInstanceInfo(kAsioInstance, &info) != tusb::kStatusOk)
        return false;
    return driver.setAsioBufferPreferredSize(kAsioInstance, info.instanceId, frames, tusb::kAsioBufferSizeApplyNow)
           == tusb::kStatusOk;
}

bool VarnelDeviceThesyconWinBackend::getBufferSize(std::uint32_t& frames)
{
    // frames is zeroed first, so a failed query leaves 0 rather than a stale value.
    frames = 0;
    tusb::AsioInstanceInfo info{};
    if (driver.getAsioInstanceInfo(kAsioInstance, &info) != tusb::kStatusOk)
        return false;
    frames = info.currentBufferSize;
    return true;
}

int VarnelDeviceThesyconWinBackend::open(const VarnelDeviceID& id)
{
    // Any previous handle is released first, so when no device matches, the handle stays 0.
    close();
    const std::uint32_t count = driver.getDeviceCount();
    // Tries each driver index in turn. An index that cannot be opened is skipped. An opened
    // candidate whose properties cannot be read or whose id does not match is closed and skipped.
    // The first match wins.
    for (std::uint32_t index = 0; index < count; ++index)
    {
        tusb::Handle candidate = 0;
        const tusb::Status status = driver.openDeviceByIndex(index, &candidate);
        if (status != tusb::kStatusOk)
        {
            spdlog::info("OpenDeviceByIndex failed with: Code: {:#x}, {}", status, driver.statusText(status));
            continue;
        }
        tusb::DeviceProperties properties{};
        if (driver.getDeviceProperties(candidate, &properties) != tusb::kStatusOk)
        {
            driver.closeDevice(candidate);
            continue;
        }
        if (!idsMatch(idFromProperties(properties), id))
        {
            driver.closeDevice(candidate);
            continue;
        }

        // From here on the candidate is the backend's handle, so close() releases it even if the
        // descriptor read below throws.
        handle = candidate;
        std::array<std::uint8_t, kConfigDescriptorBufferSize> descriptor{};
        std::uint32_t length = 0;
        // A descriptor shorter than 2 bytes cannot hold even one record header, so it is treated
        // as a read failure.
        if (driver.getUsbConfigDescriptor(handle, descriptor.data(), kConfigDescriptorBufferSize, &length)
                != tusb::kStatusOk
            || length < 2)
            fail("THESYCON: Failed reading config descriptors.");
        // The driver reports the descriptor's full length, which may exceed what it copied.
        const std::size_t available = std::min<std::size_t>(length, descriptor.size());
        // When no DFU interface is found, dfuInterface keeps the value it already had.
        if (const auto dfu = findDfuInterfaceNumber(std::span(descriptor.data(), available)))
            dfuInterface = *dfu;
        return 1;
    }
    // Reached when the device count is 0 or when no index matched.
    fail("THESYCON: Failed to open the device.");
}

int VarnelDeviceThesyconWinBackend::close()
{
    // Throughout this class, a handle of 0 means closed.
    if (handle != 0)
    {
        driver.closeDevice(handle);
        handle = 0;
    }
    return 1;
}

std::vector<VarnelDeviceID> VarnelDeviceThesyconWinBackend::enumerateDevices(const DeviceFilter& filter)
{
    // Asks the driver to rebuild its device list before counting; each listed index is opened
    // briefly and closed again once its properties have been read.
    if (driver.enumerateDevices() != tusb::kStatusOk)
        fail("THESYCON: Enumeration failed.");
    std::vector<VarnelDeviceID> result;
    const std::uint32_t count = driver.getDeviceCount();
    for (std::uint32_t index = 0; index < count; ++index)
    {
        tusb::Handle listed = 0;
        if (driver.openDeviceByIndex(index, &listed) != tusb::kStatusOk)
            continue;
        tusb::DeviceProperties properties{};
        if (driver.getDeviceProperties(listed, &properties) == tusb::kStatusOk)
        {
            VarnelDeviceID id = idFromProperties(properties);
            // The filter sees only the vendor and product ids; the serial is carried along but not
            // filtered on.
            if (filter.accepts(id.vendorId, id.productId))
                result.push_back(std::move(id));
        }
        driver.closeDevice(listed);
    }
    return result;
}

std::vector<VarnelDeviceID> VarnelDeviceThesyconWinBackend::enumerateUsbDevices(const DeviceFilter& filter)
{
    std::vector<VarnelDeviceID> result;
    // Uses the system's present device interface paths rather than the driver, and skips paths
    // that parseUsbDevicePath cannot read.
    for (const std::wstring& path : varnel::platform::listPresentUsbDeviceInterfacePaths())
        if (auto id = parseUsbDevicePath(path); id && filter.accepts(id->vendorId, id->productId))
            result.push_back(std::move(*id));
    return result;
}

std::optional<DeviceInfo> VarnelDeviceThesyconWinBackend::readDeviceInfo()
{
    tusb::DeviceProperties properties{};
    if (driver.getDeviceProperties(handle, &properties) != tusb::kStatusOk)
        return std::nullopt;
    DeviceInfo info;
    info.descriptorTexts = {deviceText(properties.manufacturer), deviceText(properties.productName),
                            deviceText(properties.serialNumber)};
    info.vendorId = static_cast<std::uint16_t>(properties.vendorId & 0xFFFF);
    info.productId = static_cast<std::uint16_t>(properties.productId & 0xFFFF);
    // bcdRevision is read as four 4-bit digits, with the top two forming the major number in
    // decimal; for example, 0x1234 gives major 1*10+2 = 12, minor 3 and patch 4.
    const std::uint16_t revision = properties.bcdRevision;
    info.firmwareMajor = static_cast<std::uint16_t>((revision >> 12) * 10 + ((revision >> 8) & 0xF));
    info.firmwareMinor = static_cast<std::uint16_t>((revision >> 4) & 0xF);
    info.firmwarePatch = static_cast<std::uint16_t>(revision & 0xF);
    // isInDfuMode throws when the handle is 0.
    info.dfuMode = isInDfuMode();
    return info;
}

bool VarnelDeviceThesyconWinBackend::isInDfuMode()
{
    // The answer depends on the interface number read during open(), so a device must be open.
    if (handle == 0)
        fail("THESYCON: Not opened");
    return dfuInterface == kDfuInterfaceInDfuImage;
}

bool VarnelDeviceThesyconWinBackend::setDfuMode(bool enter)
{
    if (handle == 0)
        fail("THESYCON: Not opened");
    // When the device is already in the requested mode, nothing is sent and false is returned; for
    // example, enter=true while dfuInterface is 0.
    if (isInDfuMode() == enter)
        return false;
    // Sent with no data phase, carrying the current DFU interface number as the request value and
    // 0 as the index.
    const tusb::Status status = driver.classVendorRequestOut(handle, kRecipientCode, kRequestTypeCode,
                                                             enter ? kEnterDfuRequest : kLeaveDfuRequest, dfuInterface,
                                                             0, 0, nullptr, nullptr, kRequestTimeoutMs);
    if (status != tusb::kStatusOk)
        fail("THESYCON: Sending reset into dfu failed.");
    // The device leaves the bus to restart under its other firmware.
    close();
    return true;
}

// Returns the driver index of the first device whose ids are in idList, whose serial matches id's
// serial and whose USB mode can be read, or -1; every handle it opens is closed before it returns.
int VarnelDeviceThesyconWinBackend::findDriverIndex(const VarnelDeviceID& id, const UsbIdList& idList)
{
    // Refreshes the driver's list: the device may have re-enumerated under another product id.
    enumerateDevices(DeviceFilter(AnyVarnelDeviceIds));
    const std::uint32_t count = driver.getDeviceCount();
    for (std::uint32_t index = 0; index < count; ++index)
    {
        tusb::Handle listed = 0;
        const tusb::Status status = driver.openDeviceByIndex(index, &listed);
        if (status != tusb::kStatusOk)
        {
            spdlog::info("OpenDeviceByIndex failed with: Code: {:#x}, {}", status, driver.statusText(status));
            continue;
        }
        tusb::DeviceProperties properties{};
        std::uint32_t usbMode = 0;
        // The && chain stops at the first false, so for a device whose properties cannot be read
        // the later driver calls are skipped.
        const bool matches = driver.getDeviceProperties(listed, &properties) == tusb::kStatusOk
                             && driver.getDeviceUsbMode(listed, &usbMode) == tusb::kStatusOk
                             && matchesDeviceType(idList, static_cast<std::uint16_t>(properties.vendorId & 0xFFFF),
                                                  static_cast<std::uint16_t>(properties.productId & 0xFFFF))
                             && serialsMatch(deviceText(properties.serialNumber), id.serial);
        // Closed before the index is returned, since the download works from the index and not
        // from a handle.
        driver.closeDevice(listed);
        if (matches)
            return static_cast<int>(index);
    }
    return -1;
}

int VarnelDeviceThesyconWinBackend::downloadFirmware(const VarnelDeviceID& id, const UsbIdList& idList,
                                                     std::span<const std::uint8_t> image, std::atomic<int>& progress,
                                                     bool clearFlags)
{
    using namespace std::chrono_literals;
    // Any open handle is released first because the download addresses the device by driver index;
    // progress restarts at 0.
    close();
    progress = 0;

    const int deviceIndex = findDriverIndex(id, idList);
    if (deviceIndex < 0)
        fail("THESYCON: Failed to find the device.");

    // The image is handed to the driver before the device is targeted, and every exit past this
    // point unloads it again.
    tusb::Status status = driver.loadFirmwareImageFromBuffer(image.data(), static_cast<std::uint32_t>(image.size()), 0);
    if (status != tusb::kStatusOk)
    {
        spdlog::info("Failed to load firmware {:#x} {}", status, driver.statusText(status));
        fail("THESYCON: Failed to load the FW.");
    }

    const auto unloadImage = [this] {
        const tusb::Status unloadStatus = driver.unloadFirmwareImage();
        if (unloadStatus != tusb::kStatusOk)
            spdlog::info("unloadFirmwareImage failed with: Code: {:#x}, {}", unloadStatus,
                         driver.statusText(unloadStatus));
    };

    // clearFlags true starts the download with kDfuFlagsNone; false starts it with
    // kDfuFlagDeviceKeepsSettings.
    status = driver.startDfuDownload(static_cast<std::uint32_t>(deviceIndex), 0,
                                     clearFlags ? tusb::kDfuFlagsNone : tusb::kDfuFlagDeviceKeepsSettings);
    if (status != tusb::kStatusOk)
    {
        spdlog::info("Failed to start firmware download {:#x} {}", status, driver.statusText(status));
        unloadImage();
        fail("THESYCON: Failed to start FW download.");
    }

    // Polls every kPollInterval until the state reports finished or failed, the status query
    // itself fails, or the monitor sees no progress for kStallLimit; only the finished state sets
    // succeeded.
    bool succeeded = false;
    DfuProgressMonitor monitor;
    for (;;)
    {
        std::uint32_t state = 0;
        std::uint32_t done = 0;
        std::uint32_t total = 0;
        tusb::Status completion = tusb::kStatusPending;
        status = driver.getDfuStatus(&state, &done, &total, &completion);
        if (status != tusb::kStatusOk)
        {
            spdlog::info("GetDfuStatus failed {:#x}", status);
            break;
        }
        // progress is updated before the state checks, so the caller sees the last reported value
        // even on the pass that ends the loop.
        progress = monitor.update(state, done, total);
        if (state == tusb::kDfuStateFinished)
        {
            succeeded = true;
            break;
        }
        if (state == tusb::kDfuStateFailed)
        {
            spdlog::info("Firmware download failed with {:#x}", completion);
            break;
        }
        if (monitor.stalled())
        {
            spdlog::info("Firmware download made no progress for {} s", DfuProgressMonitor::kStallLimit.count());
            break;
        }
        sleepFor(DfuProgressMonitor::kPollInterval);
    }

    // This cleanup runs on every loop exit, whether the download succeeded or not, and before any
    // failure is thrown.
    unloadImage();
    status = driver.endDfuProc();
    if (status != tusb::kStatusOk)
        spdlog::info("EndDfuProc failed with: Code: {:#x}, {}", status, driver.statusText(status));

    if (!succeeded)
        fail("THESYCON: FW download failed.");
    // The 2 s wait happens only after a successful download, once the driver's DFU procedure has
    // been ended.
    sleepFor(2000ms);
    return 1;
}

} // namespace VRN
