#pragma once
// The transport under one device object.

#include "device/DeviceFilter.h"
#include "device/DeviceId.h"
#include "device/DeviceInfo.h"
#include "device/Message.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace VRN
{

class IVarnelDeviceBackend
{
public:
    // Bytes transferred; transport failures throw Exceptions::USBBackendException.
    virtual int readMessage(IMessage& message) = 0;
    virtual int writeMessage(IMessage& message) = 0;
    // 4 on success, -1 on failure.
    virtual int setSampleRate(std::uint32_t rateHz) = 0;
    virtual int getSampleRate(std::uint32_t& rateHz) = 0;
    // The driver-wide ASIO buffer size in frames.
    virtual bool setBufferSize(std::uint32_t frames) = 0;
    virtual bool getBufferSize(std::uint32_t& frames) = 0;
    // Finds the device and opens it; 1, or throws when it is not found.
    virtual int open(const VarnelDeviceID& id) = 0;
    // 1, also when nothing was open.
    virtual int close() = 0;
    // The devices the driver knows that the filter accepts, in driver order.
    virtual std::vector<VarnelDeviceID> enumerateDevices(const DeviceFilter& filter) = 0;
    // The present USB devices that the filter accepts, in the system's order.
    virtual std::vector<VarnelDeviceID> enumerateUsbDevices(const DeviceFilter& filter) = 0;
    virtual std::optional<DeviceInfo> readDeviceInfo() = 0;
    // Flashes an image into the device found by the model's id list and the id's serial;
    // 1, or throws. clearFlags chooses the download-start flags 0 (true) or 0x10 (false).
    virtual int downloadFirmware(const VarnelDeviceID& id, const UsbIdList& idList, std::span<const std::uint8_t> image,
                                 std::atomic<int>& progress, bool clearFlags) = 0;
    virtual bool isInDfuMode() = 0;
    // Switches into (true) or out of DFU mode; false when the device is already there.
    virtual bool setDfuMode(bool enter) = 0;
    virtual ~IVarnelDeviceBackend() = default;
};

} // namespace VRN
