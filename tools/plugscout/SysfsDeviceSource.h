#pragma once

#include "DeviceSource.h"

#include <filesystem>

namespace plugscout
{

// The USB devices the Linux kernel lists in sysfs, shown in the form the installer's
// system gives them: hardware ids "USB\VID_vvvv&PID_pppp&REV_rrrr" then
// "USB\VID_vvvv&PID_pppp" (with "&MI_nn" appended for an interface), in three classes:
//   MEDIA:              every audio interface (interface class 1);
//   the driver's class: every device that the kernel's USB audio driver serves;
//   USBDevice:          every device that no kernel driver serves (left to user-space
//                       programs, as the generic USB driver does there).
// Devices and interfaces are enumerated in the order of their sysfs names.
class SysfsDeviceSource final : public DeviceSource
{
public:
    explicit SysfsDeviceSource(std::filesystem::path usbDevicesDir = "/sys/bus/usb/devices");

    bool findPresentDevice(const ClassGuid& setupClass, const HardwareIdVisitor& visit) override;

private:
    std::filesystem::path usbDevicesDir;
};

} // namespace plugscout
