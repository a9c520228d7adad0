#pragma once
// Helpers of the Windows tests: registry keys and USB devices that exist for one test, the
// test program's folder, and text conversion for messages.

#include <windows.h>

#include <setupapi.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::testing
{

// A key below HKEY_CLASSES_ROOT created for the lifetime of the object; deleted with
// everything below it (and its parent key, when that is left empty) afterwards.
class ScopedClassesRootKey
{
public:
    explicit ScopedClassesRootKey(std::wstring subKey) : path(std::move(subKey))
    {
        if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
            != ERROR_SUCCESS)
            throw std::runtime_error("cannot create a test key below HKEY_CLASSES_ROOT");
    }

    ~ScopedClassesRootKey()
    {
        ::RegCloseKey(key);
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
        if (const auto slash = path.rfind(L'\\'); slash != std::wstring::npos)
            ::RegDeleteKeyW(HKEY_CLASSES_ROOT, path.substr(0, slash).c_str()); // only when empty
    }

    ScopedClassesRootKey(const ScopedClassesRootKey&) = delete;
    ScopedClassesRootKey& operator=(const ScopedClassesRootKey&) = delete;

    void setDefault(DWORD type, const std::wstring& value) { setNamedOfType(nullptr, type, value); }
    void setNamed(const wchar_t* name, const std::wstring& value) { setNamedOfType(name, REG_SZ, value); }

    void setDefaultDword(DWORD value)
    {
        ::RegSetValueExW(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }

private:
    void setNamedOfType(const wchar_t* name, DWORD type, const std::wstring& value)
    {
        ::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    std::wstring path;
    HKEY key = nullptr;
};

// GUID_DEVINTERFACE_USB_DEVICE and the setup class of USB devices.
inline const GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
inline const GUID kUsbSetupClass = {0x36FC9E60, 0xC465, 0x11CF, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// A USB device with a device interface of the USB-device class, for one test.
class ScopedUsbDevice
{
public:
    ScopedUsbDevice(const std::wstring& instanceId, bool enabled)
    {
        set = ::SetupDiCreateDeviceInfoList(&kUsbSetupClass, nullptr);
        device.cbSize = sizeof device;
        SP_DEVICE_INTERFACE_DATA interfaceData{};
        interfaceData.cbSize = sizeof interfaceData;
        if (set == INVALID_HANDLE_VALUE
            || !::SetupDiCreateDeviceInfoW(set, instanceId.c_str(), &kUsbSetupClass, nullptr, nullptr, 0, &device)
            || !::SetupDiRegisterDeviceInfo(set, &device, 0, nullptr, nullptr, nullptr)
            || !::SetupDiCreateDeviceInterfaceW(set, &device, &kUsbDeviceInterface, nullptr, 0, &interfaceData))
            throw std::runtime_error("cannot create a test device");

        // The interface's path, as the system names it.
        DWORD size = 0;
        ::SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &size, nullptr);
        std::vector<BYTE> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!::SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, size, nullptr, nullptr))
            throw std::runtime_error("cannot read the test device's interface path");
        path = detail->DevicePath;

        if (enabled)
            enable();
    }

    ~ScopedUsbDevice()
    {
        ::SetupDiRemoveDevice(set, &device);
        ::SetupDiDestroyDeviceInfoList(set);
    }

    ScopedUsbDevice(const ScopedUsbDevice&) = delete;
    ScopedUsbDevice& operator=(const ScopedUsbDevice&) = delete;

    std::wstring path;

private:
    // What a driver does when it enables the interface: mark it as linked in the interface's
    // registry entry ("##?#" + the path after "\\?\", then "#\Control").
    void enable()
    {
        const std::wstring key = L"System\\CurrentControlSet\\Control\\DeviceClasses\\"
                                 L"{a5dcbf10-6530-11d2-901f-00c04fb951ed}\\##?#"
                                 + path.substr(4) + L"\\#\\Control";
        HKEY control = nullptr;
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &control,
                              nullptr)
            != ERROR_SUCCESS)
            throw std::runtime_error("cannot enable the test device's interface");
        const DWORD linked = 1;
        ::RegSetValueExW(control, L"Linked", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&linked), sizeof linked);
        ::RegCloseKey(control);
    }

    HDEVINFO set = INVALID_HANDLE_VALUE;
    SP_DEVINFO_DATA device{};
};

inline std::filesystem::path programFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// The Windows build of the stand-in driver library, built beside the test programs.
inline std::filesystem::path standinDriverLibrary()
{
    return programFolder() / "tusbaudio_standin.dll";
}

inline std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out.push_back(c > 0 && c < 128 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace varnel::testing
