#pragma once
// One interface of the maker as the rest of the program sees it: its USB identity, its device
// information once open, and the operations every model offers. The models derive from it;
// a device of the maker that no model claims is a plain VarnelDevice.

#include "device/DeviceId.h"
#include "device/DeviceInfo.h"
#include "device/DfuFile.h"
#include "device/Exceptions.h"
#include "device/Message.h"
#include "device/backend/IVarnelDeviceBackend.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

namespace VRN
{

class VarnelDevice
{
public:
    // The device starts closed and owns the back end.
    VarnelDevice(VarnelDeviceID id, UsbIdList idList, std::unique_ptr<IVarnelDeviceBackend> backend);
    VarnelDevice(const VarnelDevice&) = delete;
    VarnelDevice& operator=(const VarnelDevice&) = delete;

    virtual int open(bool allowDfuMode);
    virtual int close();
    // One poll cycle; the base only checks that the device is open in application mode.
    virtual void sync(bool readAll);
    virtual void readAll();
    virtual void readStatus();
    virtual void readLevels();
    // Require application mode; forward to the back end.
    virtual int setSampleRate(std::uint32_t rateHz);
    virtual int getSampleRate(std::uint32_t& rateHz);
    virtual bool setBufferSize(std::uint32_t frames);
    virtual bool getBufferSize(std::uint32_t& frames);
    // Closes the device and flashes the file's image. The file and the counter must outlive
    // the future of the asynchronous form.
    virtual int updateFirmware(const DfuFile& file, std::atomic<int>& progress);
    virtual std::future<int> updateFirmwareAsync(const DfuFile& file, std::atomic<int>& progress);
    virtual bool matchesIds(std::uint16_t vendorId, std::uint16_t productId);
    virtual bool isFirmwareOlderThan(const DfuFile& file);
    virtual ~VarnelDevice();

    // Require application mode, a message of the right direction and of the device's API version.
    int writeMessage(IMessage& message);
    int readMessage(IMessage& message);

    // Throws std::runtime_error "Device must be opened first." while closed.
    DeviceInfo getDeviceInfo() const;
    VarnelDeviceID getId() const { return id; }
    IVarnelDeviceBackend* getBackend() const { return backend.get(); }
    const UsbIdList& getIdList() const { return idList; }

    bool isOpen() const { return info.has_value(); }
    bool isOpenInAppMode() const { return info.has_value() && !info->dfuMode; }

protected:
    // Throws std::runtime_error "Device must be opened in APP mode." unless open in application mode.
    void requireAppMode() const;
    // The download step of both update forms, run once the device is closed: flashes the image
    // with the download-start flags cleared. Models that prepare the device otherwise or keep
    // its settings override it.
    virtual int downloadImage(const DfuFile& file, std::atomic<int>& progress);
    // The information of an open device (callers check that it is open).
    DeviceInfo& openInfo() { return *info; }
    void setSerial(std::string serial) { id.serial = std::move(serial); }

private:
    std::optional<DeviceInfo> info;
    VarnelDeviceID id;
    UsbIdList idList;
    std::unique_ptr<IVarnelDeviceBackend> backend;
};

} // namespace VRN
