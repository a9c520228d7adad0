/*
 * Declares a local-USB device back end over the driver API declared in TusbAudioApi.h. It covers
 * sample rate and buffer size, open and close, device enumeration and info, firmware download with
 * DFU mode switching, and raw memory reads and writes and control transfers, all as overrides of
 * its base class. Each instance refers to the process-wide DriverLibrary and keeps its own driver
 * handle, where 0 means closed, as isOpen shows. Copying is deleted and no move is declared, so
 * one handle is never held by two objects. Waits during firmware download go through sleepFor,
 * which setSleepFunction replaces.
 */
#pragma once
// The back end over the Thesycon USB Audio Class driver's API library.

#include "device/Sleep.h"
#include "device/backend/LocalUsbBackend.h"

#include "platform/driver/TusbAudioApi.h"

#include <cstdint>

namespace VRN
{

// Only a reference to the library is stored, so a forward declaration is enough here.
class DriverLibrary;

class VarnelDeviceThesyconWinBackend : public LocalUSBVarnelDeviceBackend
{
public:
    // Loads the process-wide driver library on first use; throws its load errors.
    VarnelDeviceThesyconWinBackend();
    ~VarnelDeviceThesyconWinBackend() override;
    VarnelDeviceThesyconWinBackend(const VarnelDeviceThesyconWinBackend&) = delete;
    VarnelDeviceThesyconWinBackend& operator=(const VarnelDeviceThesyconWinBackend&) = delete;

    int setSampleRate(std::uint32_t rateHz) override;
    int getSampleRate(std::uint32_t& rateHz) override;
    bool setBufferSize(std::uint32_t frames) override;
    bool getBufferSize(std::uint32_t& frames) override;
    int open(const VarnelDeviceID& id) override;
    int close() override;
    std::vector<VarnelDeviceID> enumerateDevices(const DeviceFilter& filter) override;
    std::vector<VarnelDeviceID> enumerateUsbDevices(const DeviceFilter& filter) override;
    std::optional<DeviceInfo> readDeviceInfo() override;
    int downloadFirmware(const VarnelDeviceID& id, const UsbIdList& idList, std::span<const std::uint8_t> image,
                         std::atomic<int>& progress, bool clearFlags) override;
    bool isInDfuMode() override;
    bool setDfuMode(bool enter) override;

    int memGet(std::uint8_t* data, std::uint16_t size, std::uint16_t address) override;
    int memSet(const std::uint8_t* data, std::uint16_t size, std::uint16_t address) override;
    int controlOut(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh, const std::uint8_t* data,
                   std::uint16_t length) override;
    int controlIn(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh, std::uint8_t* data,
                  std::uint16_t length) override;

    bool isOpen() const { return handle != 0; }
    std::uint8_t getDfuInterfaceNumber() const { return dfuInterface; }

    // The waits of the firmware download (status polling, device restart).
    void setSleepFunction(SleepFunction sleep) { sleepFor = std::move(sleep); }

    static constexpr std::uint8_t kMessageEntityId = 0x33;
    static constexpr std::uint32_t kRequestTimeoutMs = 500;
    static constexpr std::uint32_t kConfigDescriptorBufferSize = 1024;

private:
    // The driver index of the device of this model and serial, or -1.
    int findDriverIndex(const VarnelDeviceID& id, const UsbIdList& idList);

    // A reference member: the library object must outlive every backend that refers to it.
    DriverLibrary& driver;
    tusb::Handle handle = 0;
    std::uint8_t requestValueLow = 1;
    std::uint8_t dfuInterface = 4;
    // Defaults to standardSleep until setSleepFunction swaps it.
    SleepFunction sleepFor = standardSleep;
};

} // namespace VRN
