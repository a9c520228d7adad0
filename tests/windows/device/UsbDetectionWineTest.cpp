// The hot-plug watcher on Windows with the system's notification window: device-interface
// notifications delivered to the window "ThreadUsbDetection" as the system sends them become
// reports of the maker's devices.
#include "device/UsbDetectionThread.h"
#include "device/UsbIds.h"
#include "windows/WineTestSupport.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace VRN;

struct Report
{
    VarnelDeviceID id;
    bool arrived;
    friend bool operator==(const Report&, const Report&) = default;
};

HWND detectionWindow()
{
    return ::FindWindowW(L"ThreadUsbDetection", L"ThreadUsbDetection");
}

// Sends one notification with a device-interface record to the window, as the system does.
void notify(HWND window, WPARAM event, const std::wstring& path)
{
    std::vector<BYTE> bytes(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + path.size() * sizeof(wchar_t));
    auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
    record->dbcc_size = static_cast<DWORD>(bytes.size());
    record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    record->dbcc_classguid = varnel::testing::kUsbDeviceInterface;
    std::copy(path.begin(), path.end(), record->dbcc_name);
    record->dbcc_name[path.size()] = L'\0';
    ::SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(record));
}

std::wstring interfacePath(const std::wstring& device)
{
    return L"\\\\?\\USB#" + device + L"#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
}

TEST(WindowsUsbDetection, ReportsTheMakersDevicesFromSystemNotifications)
{
    std::mutex mutex;
    std::vector<Report> reports;
    auto watcher = UsbDetectionThread::create([&](const VarnelDeviceID& id, bool arrived) {
        const std::lock_guard<std::mutex> lock(mutex);
        reports.push_back({id, arrived});
    });
    ASSERT_TRUE(watcher->isWatching());
    const HWND window = detectionWindow();
    ASSERT_NE(window, nullptr);

    struct Case
    {
        WPARAM event;
        std::wstring device;
    };
    const Case cases[] = {
        {DBT_DEVICEARRIVAL, L"VID_E4B9&PID_0005#mk00000a0c0de"},   // MARSK
        {DBT_DEVICEARRIVAL, L"VID_E4B9&PID_0006#MOBILE1"},         // MARSK in mobile mode
        {DBT_DEVICEARRIVAL, L"VID_1234&PID_0005#OTHERVENDOR"},     // not the maker's
        {DBT_DEVICEARRIVAL, L"VID_E4B9&PID_00ZZ#BADPRODUCT"},      // cannot be parsed
        {DBT_DEVICEQUERYREMOVE, L"VID_E4B9&PID_0004#PL00000B"},    // not an arrival or removal
        {DBT_DEVICEREMOVECOMPLETE, L"VID_E4B9&PID_0004#PL00000B"}, // PELLO removed
    };
    for (const Case& c : cases)
        notify(window, c.event, interfacePath(c.device));

    watcher.reset();
    EXPECT_EQ(detectionWindow(), nullptr);
    const std::vector<Report> expected{
        {{kVarnelVendorId, 0x0005, "MK00000A0C0DE"}, true},
        {{kVarnelVendorId, 0x0006, "MOBILE1"}, true},
        {{kVarnelVendorId, 0x0004, "PL00000B"}, false},
    };
    EXPECT_EQ(reports, expected);
}

TEST(WindowsUsbDetection, DestroyedRightAfterCreationEndsCleanly)
{
    for (int i = 0; i < 5; ++i)
    {
        auto watcher = UsbDetectionThread::create([](const VarnelDeviceID&, bool) {});
        EXPECT_TRUE(watcher->isWatching());
        watcher.reset();
        EXPECT_EQ(detectionWindow(), nullptr);
    }
}

} // namespace
