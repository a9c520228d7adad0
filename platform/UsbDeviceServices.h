#pragma once
// The system's USB device services the device layer needs: the list of present USB
// device interfaces and notifications of their arrival and removal.
//
// Device-interface paths have the form
//   \\?\USB#VID_vvvv&PID_pppp#<serial>#{A5DCBF10-6530-11D2-901F-00C04FB951ED}
// Windows: SetupAPI and RegisterDeviceNotificationW on a hidden window.
// Linux: the emulated USB bus of the stand-in driver library (platform/standin/), found
// through the stand-in registry like the driver library itself; without it the list is
// empty and no notification arrives.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::platform
{

// GUID_DEVINTERFACE_USB_DEVICE in text form.
inline constexpr std::wstring_view kUsbDeviceInterfaceClass = L"{A5DCBF10-6530-11D2-901F-00C04FB951ED}";

// Paths of the present device interfaces of the USB-device class, in the system's order.
// Empty when the system cannot list them.
std::vector<std::wstring> listPresentUsbDeviceInterfacePaths();

enum class DeviceInterfaceEvent
{
    arrival,
    removal
};

// Receives one notification: the event and the device-interface path.
using DeviceInterfaceHandler = std::function<void(DeviceInterfaceEvent, const std::wstring& path)>;

// A blocking message loop that delivers device-interface notifications of the USB-device
// class to a handler on the thread that runs it.
//
// Create it on the thread that will call run() (on Windows it owns a hidden window of that
// thread). Notifications that happen after create() returns are delivered, in order, by run().
// stop() may be called from any thread, also before run() starts; run() then returns after
// the notification it is delivering, if any. The object must outlive run().
class DeviceNotificationLoop
{
public:
    // Throws std::runtime_error when the system refuses the loop's resources
    // (Windows: window class or window).
    static std::unique_ptr<DeviceNotificationLoop> create(DeviceInterfaceHandler handler);

    virtual ~DeviceNotificationLoop() = default;
    virtual void run() = 0;
    virtual void stop() noexcept = 0;
};

} // namespace varnel::platform
