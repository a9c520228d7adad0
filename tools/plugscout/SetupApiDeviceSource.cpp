#include "SetupApiDeviceSource.h"

#include <windows.h>
#include <setupapi.h>

namespace plugscout
{
namespace
{

// Owns a device information set; every set obtained is destroyed again.
class DeviceInfoSet
{
public:
    explicit DeviceInfoSet(HDEVINFO set) : set(set) {}
    ~DeviceInfoSet()
    {
        if (set != INVALID_HANDLE_VALUE)
            SetupDiDestroyDeviceInfoList(set);
    }
    DeviceInfoSet(const DeviceInfoSet&) = delete;
    DeviceInfoSet& operator=(const DeviceInfoSet&) = delete;

    bool valid() const { return set != INVALID_HANDLE_VALUE; }
    HDEVINFO get() const { return set; }

private:
    HDEVINFO set;
};

// A zero-filled buffer from LocalAlloc, released with LocalFree.
class LocalBuffer
{
public:
    LocalBuffer() = default;
    ~LocalBuffer() { release(); }
    LocalBuffer(const LocalBuffer&) = delete;
    LocalBuffer& operator=(const LocalBuffer&) = delete;

    bool allocate(DWORD bytes)
    {
        release();
        data = static_cast<BYTE*>(LocalAlloc(LPTR, bytes));
        size = data ? bytes : 0;
        return data != nullptr;
    }

    void release()
    {
        if (data)
            LocalFree(data);
        data = nullptr;
        size = 0;
    }

    BYTE* data = nullptr;
    DWORD size = 0;
};

// Reads the hardware-id property of one device. Success is judged by the call's result:
// the last error may still hold a stale value after a successful read.
bool readHardwareIds(HDEVINFO set, SP_DEVINFO_DATA& device, LocalBuffer& buffer)
{
    DWORD dataType = 0;
    DWORD requiredSize = 0;
    BOOL read = SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, &dataType, nullptr, 0, &requiredSize);
    while (!read && GetLastError() == ERROR_INSUFFICIENT_BUFFER)
    {
        if (requiredSize <= buffer.size || !buffer.allocate(requiredSize))
            return false;
        read = SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, &dataType, buffer.data, buffer.size,
                                                 &requiredSize);
    }
    return read && buffer.data != nullptr;
}

} // namespace

bool SetupApiDeviceSource::findPresentDevice(const ClassGuid& setupClass, const HardwareIdVisitor& visit)
{
    GUID guid{setupClass.data1, setupClass.data2, setupClass.data3, {}};
    for (std::size_t i = 0; i < setupClass.data4.size(); ++i)
        guid.Data4[i] = setupClass.data4[i];

    const DeviceInfoSet set(SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT));
    if (!set.valid())
        return false;

    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set.get(), index, &device); ++index)
    {
        LocalBuffer buffer;
        if (!readHardwareIds(set.get(), device, buffer))
            continue;
        // Bounded by the buffer, so a value stored without its closing NULs is still read safely.
        const std::wstring_view hardwareIds(reinterpret_cast<const wchar_t*>(buffer.data),
                                            buffer.size / sizeof(wchar_t));
        if (visit(hardwareIds))
            return true;
    }
    return false;
}

} // namespace plugscout
