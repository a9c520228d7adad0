// The driver back end on Windows, end to end: the driver library found through the registry
// under the driver's class id (here the Windows build of the stand-in library, with its
// default bus of one MARSK and one PELLO), and the present devices listed through SetupAPI.
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "platform/driver/TusbAudioApi.h"
#include "windows/WineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace
{
using namespace VRN;
using varnel::testing::ScopedClassesRootKey;
using varnel::testing::ScopedUsbDevice;

class WindowsThesyconBackend : public ::testing::Test
{
protected:
    // Registered for the whole program run: the library, once loaded, stays loaded.
    static void SetUpTestSuite()
    {
        // ScopedClassesRootKey throws when the key cannot be created, so a failed registration
        // fails the suite's set-up before any test runs.
        registration = std::make_unique<ScopedClassesRootKey>(std::wstring(tusb::kLibraryRegistryKey));
        registration->setDefault(REG_SZ, varnel::testing::standinDriverLibrary().wstring());
    }
    // Resetting the pointer runs the key's destructor, which deletes the key tree and then its
    // parent key when that is left empty.
    static void TearDownTestSuite() { registration.reset(); }

    static std::unique_ptr<ScopedClassesRootKey> registration;
};
// Stays empty until SetUpTestSuite fills it.
std::unique_ptr<ScopedClassesRootKey> WindowsThesyconBackend::registration;

// Returns a copy of the first id whose product id matches, or nothing when no id matches; with
// duplicates only the first is seen.
std::optional<VarnelDeviceID> findProduct(const std::vector<VarnelDeviceID>& ids, std::uint16_t productId)
{
    const auto found = std::find_if(ids.begin(), ids.end(), [&](const auto& id) { return id.productId == productId; });
    if (found == ids.end())
        return std::nullopt;
    return *found;
}

TEST_F(WindowsThesyconBackend, ListsOpensAndReadsTheDriversDevices)
{
    VarnelDeviceThesyconWinBackend backend;

    const auto all = backend.enumerateDevices(DeviceFilter(AnyVarnelDeviceIds));
    ASSERT_EQ(all.size(), 2u);
    const auto pello = findProduct(all, 0x0004);
    ASSERT_TRUE(pello.has_value());
    EXPECT_TRUE(findProduct(all, 0x0005).has_value());
    // The PELLO filter must narrow the list to exactly the id found above by product id.
    EXPECT_EQ(backend.enumerateDevices(DeviceFilter(PelloDeviceIds)), std::vector<VarnelDeviceID>{*pello});

    // open and close report success as 1; the serial from the enumeration must equal descriptor
    // text 2 read after opening.
    EXPECT_EQ(backend.open(*pello), 1);
    EXPECT_FALSE(backend.isInDfuMode());
    const auto info = backend.readDeviceInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->vendorId, kVarnelVendorId);
    EXPECT_EQ(info->productId, 0x0004);
    EXPECT_EQ(info->descriptorTexts[2], pello->serial);
    EXPECT_EQ(backend.close(), 1);
    EXPECT_FALSE(backend.isOpen());
}

TEST_F(WindowsThesyconBackend, PresentUsbDevicesAreTheFiltersDevicesOfTheSystemList)
{
    VarnelDeviceThesyconWinBackend backend;
    // The third device has a foreign vendor id but PELLO's product id, so it must be left out by
    // its vendor, not by its product.
    ScopedUsbDevice marsk(L"USB\\VID_E4B9&PID_0005\\mk00000a0c0de", true);
    ScopedUsbDevice pello(L"USB\\VID_E4B9&PID_0004\\PL00000B", true);
    ScopedUsbDevice other(L"USB\\VID_1234&PID_0004\\OTHER", true);

    // Sorting by product id keeps the comparison independent of the order in which SetupAPI lists
    // the devices.
    auto sorted = [](std::vector<VarnelDeviceID> ids) {
        std::sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.productId < b.productId; });
        return ids;
    };
    const VarnelDeviceID pelloId{kVarnelVendorId, 0x0004, "PL00000B"};
    // The serial is expected in capitals, although the instance id above gives it in lower case.
    const VarnelDeviceID marskId{kVarnelVendorId, 0x0005, "MK00000A0C0DE"};
    EXPECT_EQ(sorted(backend.enumerateUsbDevices(DeviceFilter(AnyVarnelDeviceIds))),
              (std::vector<VarnelDeviceID>{pelloId, marskId}));
    EXPECT_EQ(backend.enumerateUsbDevices(DeviceFilter(PelloDeviceIds)), std::vector<VarnelDeviceID>{pelloId});
    // None of the three devices is the MARSK in mobile mode, so this filter leaves nothing.
    EXPECT_TRUE(backend.enumerateUsbDevices(DeviceFilter(MarskMobileDeviceIds)).empty());
}

} // namespace
