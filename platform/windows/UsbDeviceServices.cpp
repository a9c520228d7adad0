// USB device services on Windows: SetupAPI for the present device interfaces and a hidden
// window that receives the device-interface notifications of its thread.

#include "platform/UsbDeviceServices.h"

#include <windows.h>

#include <dbt.h>
#include <setupapi.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::platform
{
namespace
{

// GUID_DEVINTERFACE_USB_DEVICE
const GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
// Registered once per process and reused by every later loop, since an existing class is accepted.
constexpr wchar_t kWindowClass[] = L"ThreadUsbDetection";

// Lowercase hexadecimal without prefix, as used in the exception texts: 5 gives "5", 1410 gives
// "582".
std::string hexError(DWORD code)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(code));
    return text;
}

// A hidden window whose procedure turns USB device-interface arrivals and completed removals into
// handler calls. Its messages go to the thread that created it, so that thread must call run, and
// the handler runs there, inside DispatchMessageW.
class WindowNotificationLoop final : public DeviceNotificationLoop
{
public:
    explicit WindowNotificationLoop(DeviceInterfaceHandler h) : handler(std::move(h))
    {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &WindowNotificationLoop::windowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kWindowClass;
        if (::RegisterClassW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throw std::runtime_error("RegisterClass() failed [Error: " + hexError(::GetLastError()) + "]");
        // this is passed as the creation parameter so that WM_CREATE, sent before CreateWindowExW
        // returns, can store it in the window's user data.
        window = ::CreateWindowExW(0, kWindowClass, kWindowClass, 0, 0, 0, 0, 0, nullptr, nullptr, instance, this);
        if (window == nullptr)
            throw std::runtime_error("CreateWindowEx() failed [Error: " + hexError(::GetLastError()) + "]");
    }

    ~WindowNotificationLoop() override
    {
        // stop's WM_CLOSE, left to DefWindowProcW, may already have destroyed the window, hence
        // the IsWindow check.
        if (window != nullptr && ::IsWindow(window))
            ::DestroyWindow(window);
    }

    void run() override
    {
        MSG message;
        // GetMessageW gives 0 after the WM_QUIT that WM_DESTROY posts and -1 on error; both end
        // the loop.
        while (::GetMessageW(&message, window, 0, 0) > 0)
        {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }

    // Posted, not sent: the loop's thread may be busy in the handler, waiting for the caller.
    void stop() noexcept override { ::PostMessageW(window, WM_CLOSE, 0, 0); }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null until WM_CREATE stores the pointer; messages before it take the default branch.
        auto* self = reinterpret_cast<WindowNotificationLoop*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        switch (message)
        {
            case WM_CREATE:
            {
                self = static_cast<WindowNotificationLoop*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
                ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
                DEV_BROADCAST_DEVICEINTERFACE_W filter{};
                filter.dbcc_size = sizeof filter;
                filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
                filter.dbcc_classguid = kUsbDeviceInterface;
                // A failed registration leaves this null, which WM_DESTROY checks before
                // unregistering.
                self->registration = ::RegisterDeviceNotificationW(hwnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
                return 1;
            }
            case WM_DEVICECHANGE:
            {
                const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
                // Other event codes and records of other device types are ignored; the handler
                // gets the interface path from dbcc_name.
                if (self != nullptr && (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)
                    && header != nullptr && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
                {
                    const auto* record = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
                    self->handler(wParam == DBT_DEVICEARRIVAL ? DeviceInterfaceEvent::arrival
                                                              : DeviceInterfaceEvent::removal,
                                  std::wstring(record->dbcc_name));
                }
                return 1;
            }
            case WM_DESTROY:
                // Unregistering happens while the window still exists; the posted quit message
                // then ends run.
                if (self != nullptr && self->registration != nullptr)
                    ::UnregisterDeviceNotification(self->registration);
                ::PostQuitMessage(0);
                return 1;
            default: return ::DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    DeviceInterfaceHandler handler;
    HWND window = nullptr;
    HDEVNOTIFY registration = nullptr;
};

} // namespace

// An empty vector when SetupAPI cannot build the list of present USB interfaces.
std::vector<std::wstring> listPresentUsbDeviceInterfacePaths()
{
    std::vector<std::wstring> paths;
    const HDEVINFO list =
        ::SetupDiGetClassDevsW(&kUsbDeviceInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (list == INVALID_HANDLE_VALUE)
        return paths;
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    // The loop runs while a device is found at this index, and the same index selects the
    // interface member; an index with no interface is skipped.
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(list, index, &info); ++index)
    {
        SP_DEVICE_INTERFACE_DATA interfaceData{};
        interfaceData.cbSize = sizeof interfaceData;
        if (!::SetupDiEnumDeviceInterfaces(list, nullptr, &kUsbDeviceInterface, index, &interfaceData))
            continue;
        DWORD size = 0;
        ::SetupDiGetDeviceInterfaceDetailW(list, &interfaceData, nullptr, 0, &size, nullptr);
        // Zero means the size query failed; sizes above 2048 bytes are skipped, bounding the
        // allocation.
        if (size == 0 || size > 2048)
            continue;
        std::vector<BYTE> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        // cbSize is the size of the fixed structure, not of the buffer, as SetupAPI requires.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (::SetupDiGetDeviceInterfaceDetailW(list, &interfaceData, detail, size, nullptr, nullptr))
            paths.emplace_back(detail->DevicePath);
    }
    ::SetupDiDestroyDeviceInfoList(list);
    return paths;
}

// Throws std::runtime_error when the window class cannot be registered or the window cannot be
// created.
std::unique_ptr<DeviceNotificationLoop> DeviceNotificationLoop::create(DeviceInterfaceHandler handler)
{
    return std::make_unique<WindowNotificationLoop>(std::move(handler));
}

} // namespace varnel::platform
