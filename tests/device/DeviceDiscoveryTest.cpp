// USB ids, device paths, the device factory and device lists over the emulated USB bus.

#include "DiscoveryTestSupport.h"

#include "device/DeviceFactory.h"
#include "device/DeviceList.h"
#include "device/Exceptions.h"
#include "device/UsbDevicePath.h"
#include "device/UsbIds.h"
#include "device/VarnelDevice.h"
#include "device/backend/IVarnelDeviceBackend.h"
#include "device/marsk/MarskDevice.h"
#include "device/marsk/MarskMobileDevice.h"
#include "device/pello/PelloDevice.h"

#include <algorithm>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

using namespace varnel::testing;
using varnel::standin::DeviceSpec;
using varnel::standin::Function;
using varnel::standin::Model;
using VRN::VarnelDeviceID;

namespace
{

// Tail appended to each well-formed path after the serial; its leading number sign is what closes
// the serial, so cases that omit the tail test a path with no closing sign.
const std::wstring kInterfaceClass = L"#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";

// Turns an optional id into one string, so a failing parse prints vendor, product and serial side
// by side and two rejections compare equal as "none". Example: {0xE4B9, 0x0005, "AB12CD"} gives
// "E4B9:0005:AB12CD".
std::string describe(const std::optional<VarnelDeviceID>& id)
{
    if (!id)
        return "none";
    // Two four-digit hex fields, two colons and the terminator need eleven bytes, so 32 is ample
    // for 16-bit ids.
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%04X:", id->vendorId, id->productId);
    // Adding the std::string serial to the char array yields a std::string, so the serial's length
    // is not limited by the buffer.
    return text + id->serial;
}

// ---- device paths ----

struct PathCase
{
    // Becomes the generated test name through the lambda at the end of the instantiation, so each
    // must be unique within the suite.
    const char* name;
    std::wstring path;
    // nullopt means the path must be rejected.
    std::optional<VarnelDeviceID> expected;
};

class DevicePathParsing : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(DevicePathParsing, GivesTheIdOrNothing)
{
    EXPECT_EQ(describe(VRN::parseUsbDevicePath(GetParam().path)), describe(GetParam().expected));
}

// The cases show that the serial is uppercased, non-ASCII characters become '?', a number sign
// inside the serial is kept and an empty serial is still accepted. A non-USB prefix, a missing
// tail, a non-hex or short field, or a missing product all reject the path. The prefix up to the
// serial's opening sign is 26 characters, so 102 A's put the closing sign at the 129th character
// and 104 put it at the 131st.
INSTANTIATE_TEST_SUITE_P(
    Paths, DevicePathParsing,
    ::testing::Values(
        PathCase{"InterfacePath", L"\\\\?\\USB#VID_E4B9&PID_0005#ab12cd" + kInterfaceClass,
                 VarnelDeviceID{0xE4B9, 0x0005, "AB12CD"}},
        PathCase{"LowerCaseThroughout", L"\\\\?\\usb#vid_e4b9&pid_000a#pl0a0b0c" + kInterfaceClass,
                 VarnelDeviceID{0xE4B9, 0x000A, "PL0A0B0C"}},
        PathCase{"OtherVendor", L"\\\\?\\USB#VID_046D&PID_C52B#5&2a3c&0&1" + kInterfaceClass,
                 VarnelDeviceID{0x046D, 0xC52B, "5&2A3C&0&1"}},
        PathCase{"SerialWithNumberSign", L"\\\\?\\USB#VID_E4B9&PID_0004#AB#CD" + kInterfaceClass,
                 VarnelDeviceID{0xE4B9, 0x0004, "AB#CD"}},
        PathCase{"EmptySerial", L"\\\\?\\USB#VID_E4B9&PID_0004#" + kInterfaceClass, VarnelDeviceID{0xE4B9, 0x0004, ""}},
        PathCase{"NonAsciiBecomesQuestionMark", L"\\\\?\\USB#VID_E4B9&PID_0004#AB\u00e9C" + kInterfaceClass,
                 VarnelDeviceID{0xE4B9, 0x0004, "AB?C"}},
        PathCase{"NoUsbPrefix", L"\\\\?\\HID#VID_E4B9&PID_0005#ab12cd" + kInterfaceClass, std::nullopt},
        PathCase{"SingleNumberSign", L"\\\\?\\USB#VID_E4B9&PID_0005#AB12CD", std::nullopt},
        PathCase{"VendorNotHexadecimal", L"\\\\?\\USB#VID_E4G9&PID_0005#ab12cd" + kInterfaceClass, std::nullopt},
        PathCase{"ProductTooShort", L"\\\\?\\USB#VID_E4B9&PID_05#ab12cd" + kInterfaceClass, std::nullopt},
        PathCase{"NoProduct", L"\\\\?\\USB#VID_E4B9#ab12cd" + kInterfaceClass, std::nullopt},
        PathCase{"Empty", L"", std::nullopt},
        // Only the first 129 characters are parsed: here the serial's closing sign is cut off.
        PathCase{"ClosingSignBeyondTheParsedLength",
                 L"\\\\?\\USB#VID_E4B9&PID_0004#" + std::wstring(104, L'A') + kInterfaceClass, std::nullopt},
        PathCase{"ClosingSignWithinTheParsedLength",
                 L"\\\\?\\USB#VID_E4B9&PID_0004#" + std::wstring(102, L'A') + kInterfaceClass,
                 VarnelDeviceID{0xE4B9, 0x0004, std::string(102, 'A')}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- id lists ----

struct IdListCase
{
    const char* name;
    // A pointer, so each case names a list defined elsewhere, including the library's own lists.
    const VRN::UsbIdList* list;
    std::uint16_t vendor;
    std::uint16_t product;
    bool accepted;
};

class IdListMatching : public ::testing::TestWithParam<IdListCase>
{
};

TEST_P(IdListMatching, AcceptsTheVendorWithItsProductsOrAnyProduct)
{
    const auto& c = GetParam();
    // Each case is one call of matchesDeviceType; accepted is the expected result.
    EXPECT_EQ(VRN::matchesDeviceType(*c.list, c.vendor, c.product), c.accepted);
}

// Holds no entries, so it matches no id, as the last case checks.
const VRN::UsbIdList kEmptyList{};

// A list entry with product 0xFFFF accepts every product of its vendor, but a query with product
// 0xFFFF is not a wildcard against a list without such an entry. The Pello case with another
// vendor swaps the two values, showing that vendor and product are not interchangeable.
INSTANTIATE_TEST_SUITE_P(
    Lists, IdListMatching,
    ::testing::Values(IdListCase{"AnyAcceptsUnknownProduct", &VRN::AnyVarnelDeviceIds, 0xE4B9, 0x0007, true},
                      IdListCase{"AnyAcceptsMobile", &VRN::AnyVarnelDeviceIds, 0xE4B9, 0x0006, true},
                      IdListCase{"AnyRefusesOtherVendor", &VRN::AnyVarnelDeviceIds, 0x046D, 0x0005, false},
                      IdListCase{"MarskApplication", &VRN::MarskDeviceIds, 0xE4B9, 0x0005, true},
                      IdListCase{"MarskDfu", &VRN::MarskDeviceIds, 0xE4B9, 0x000B, true},
                      IdListCase{"MarskRefusesMobile", &VRN::MarskDeviceIds, 0xE4B9, 0x0006, false},
                      IdListCase{"MarskRefusesAnyProductQuery", &VRN::MarskDeviceIds, 0xE4B9, 0xFFFF, false},
                      IdListCase{"Mobile", &VRN::MarskMobileDeviceIds, 0xE4B9, 0x0006, true},
                      IdListCase{"PelloApplication", &VRN::PelloDeviceIds, 0xE4B9, 0x0004, true},
                      IdListCase{"PelloStreamingMode", &VRN::PelloDeviceIds, 0xE4B9, 0x0002, true},
                      IdListCase{"PelloDfu", &VRN::PelloDeviceIds, 0xE4B9, 0x000A, true},
                      IdListCase{"PelloRefusesMarsk", &VRN::PelloDeviceIds, 0xE4B9, 0x0005, false},
                      IdListCase{"PelloRefusesOtherVendor", &VRN::PelloDeviceIds, 0x0004, 0xE4B9, false},
                      IdListCase{"EmptyListAcceptsNothing", &kEmptyList, 0xE4B9, 0x0004, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsbIds, PackProductHighAndVendorLow)
{
    // Each entry is one 32-bit value with the product in the high half and the vendor in the low
    // half: 0x0005E4B9 is product 0x0005 of vendor 0xE4B9, and 0xFFFFE4B9 is the any-product
    // entry.
    EXPECT_EQ(VRN::AnyVarnelDeviceIds, (VRN::UsbIdList{0xFFFFE4B9u}));
    EXPECT_EQ(VRN::MarskDeviceIds, (VRN::UsbIdList{0x0005E4B9u, 0x000BE4B9u}));
    EXPECT_EQ(VRN::MarskMobileDeviceIds, (VRN::UsbIdList{0x0006E4B9u}));
    EXPECT_EQ(VRN::PelloDeviceIds, (VRN::UsbIdList{0x0004E4B9u, 0x0002E4B9u, 0x000AE4B9u}));
}

// ---- factory ----

class DeviceFactory : public EmulatedBusTest
{
};

// Pairs a product id with the dynamic class the factory must build for it.
struct ClassCase
{
    std::uint16_t product;
    std::type_index expected;
};

TEST_F(DeviceFactory, FirstModelListThatAcceptsTheIdDecidesTheClass)
{
    // Product 0x0007 is in no model list, so the factory falls back to the base VarnelDevice
    // class.
    const std::vector<ClassCase> cases{
        {0x0005, typeid(VRN::Marsk::MarskDevice)},
        {0x000B, typeid(VRN::Marsk::MarskDevice)},
        {0x0006, typeid(VRN::Marsk::MarskMobileDevice)},
        {0x0004, typeid(VRN::Pello::PelloDevice)},
        {0x0002, typeid(VRN::Pello::PelloDevice)},
        {0x000A, typeid(VRN::Pello::PelloDevice)},
        {0x0007, typeid(VRN::VarnelDevice)},
    };
    for (const auto& c : cases)
    {
        // Each device is given a fresh backend from createBackend.
        const auto device =
            VRN::createDevice({0xE4B9, c.product, "SERIAL000001"}, VRN::AnyVarnelDeviceIds, VRN::createBackend());
        ASSERT_NE(device, nullptr);
        // typeid on the dereferenced pointer gives the dynamic class, so a subclass is told apart
        // from the base; the hex product id labels a failure.
        EXPECT_EQ(std::type_index(typeid(*device)), c.expected) << std::hex << c.product;
        // Creating a device does not open it.
        EXPECT_FALSE(device->isOpen());
    }
}

TEST_F(DeviceFactory, UnclaimedDeviceTakesTheFilterList)
{
    // A device that no model claims keeps the filter list it was created with, so it matches
    // 0x0007 and not 0x0008. A model device ignores the filter and keeps its own list, so the
    // Pello still accepts its DFU product 0x000A and refuses 0x0007.
    const VRN::UsbIdList onlySeven{VRN::makeUsbId(0xE4B9, 0x0007)};
    const auto device = VRN::createDevice({0xE4B9, 0x0007, "X"}, onlySeven, VRN::createBackend());
    EXPECT_TRUE(device->matchesIds(0xE4B9, 0x0007));
    EXPECT_FALSE(device->matchesIds(0xE4B9, 0x0008));

    const auto pello = VRN::createDevice({0xE4B9, 0x0004, "X"}, onlySeven, VRN::createBackend());
    EXPECT_TRUE(pello->matchesIds(0xE4B9, 0x000A)) << "a model keeps its own list";
    EXPECT_FALSE(pello->matchesIds(0xE4B9, 0x0007));
}

TEST_F(DeviceFactory, CreatesUnopenedDevicesInDriverOrderWithOwnBackEnds)
{
    bus().plug({.model = Model::pello, .serial = "PL000001"});
    bus().plug({.model = Model::marsk, .serial = "MK0000000002"});
    bus().plug({.model = Model::marskMobile, .serial = "MB000003"});
    // Not listed by the driver, so createDevices skips it, while listPresentDevices still reports
    // such a device.
    bus().plug({.model = Model::pello, .serial = "PL000004", .listedByDriver = false});

    // Devices come out in the driver's listing order. The twelve-character MARSK serial
    // "MK0000000002" keeps its first eight characters, "MK000000".
    const auto all = VRN::createDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
    std::vector<std::string> serials;
    std::vector<VRN::IVarnelDeviceBackend*> backends;
    for (const auto& device : all)
    {
        serials.push_back(device->getId().serial);
        backends.push_back(device->getBackend());
        EXPECT_FALSE(device->isOpen());
    }
    // The MARSK keeps its serial without the last four characters.
    EXPECT_EQ(serials, (std::vector<std::string>{"PL000001", "MK000000", "MB000003"}));
    // After sorting, adjacent_find finds no equal neighbours only if every device holds a distinct
    // backend pointer.
    std::sort(backends.begin(), backends.end());
    EXPECT_EQ(std::adjacent_find(backends.begin(), backends.end()), backends.end());

    // The Pello filter leaves only the listed Pello; the unlisted PL000004 is not created.
    const auto pellos = VRN::createDevices(VRN::DeviceFilter(VRN::PelloDeviceIds));
    ASSERT_EQ(pellos.size(), 1u);
    EXPECT_EQ(pellos.front()->getId(), (VarnelDeviceID{0xE4B9, 0x0004, "PL000001"}));
}

TEST_F(DeviceFactory, EnumerationFailurePropagates)
{
    bus().plug({.model = Model::pello});
    // The fault fails the enumeration call on the emulated bus, so createDevices must throw rather
    // than return an empty list.
    bus().injectFault(Function::EnumerateDevices, {.status = tusb::kStatusFailed});
    try
    {
        VRN::createDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        // Reached only if no exception was thrown.
        FAIL() << "no exception";
    }
    catch (const VRN::Exceptions::USBBackendException& e)
    {
        // The message text is compared in full.
        EXPECT_STREQ(e.what(), "THESYCON: Enumeration failed.");
    }
}

TEST_F(DeviceFactory, PresentDevicesComeFromTheSystemListFiltered)
{
    bus().plug({.model = Model::marsk, .serial = "MK0000000001"});
    bus().plug({.model = Model::pello, .serial = "pl000002", .listedByDriver = false});
    bus().plug({.model = Model::pello, .serial = "PL000003", .dfuMode = true});
    bus().plug({.model = Model::marskMobile, .serial = "MB000004"});

    // The present list includes the device the driver does not list and the one in DFU mode under
    // product 0x000A. It excludes the MARSK and mobile devices under the Pello filter, and it
    // reports the lowercase serial pl000002 uppercased.
    EXPECT_EQ(VRN::listPresentDevices(VRN::DeviceFilter(VRN::PelloDeviceIds)),
              (std::vector<VarnelDeviceID>{{0xE4B9, 0x0004, "PL000002"}, {0xE4B9, 0x000A, "PL000003"}}));
    // The vendor-wide filter accepts all four plugged devices.
    EXPECT_EQ(VRN::listPresentDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds)).size(), 4u);
    // The any-product entry of another vendor matches none of them.
    EXPECT_TRUE(VRN::listPresentDevices(VRN::DeviceFilter(VRN::UsbIdList{VRN::makeUsbId(0x046D, 0xFFFF)})).empty());
}

// ---- device lists ----

class DeviceListSync : public EmulatedBusTest
{
protected:
    // Forwards to syncDeviceList, which updates devices and refills removed and added. It returns
    // true when every device opens and false when one fails to open, as the tests below expect.
    bool sync(const VRN::DeviceFilter& filter) { return VRN::syncDeviceList(filter, devices, removed, added); }

    VRN::DeviceList devices;
    // removed and added start with a stale entry, so each test proves that sync clears them before
    // reporting.
    std::vector<VarnelDeviceID> removed{{1, 1, "stale"}};
    std::vector<VarnelDeviceID> added{{1, 1, "stale"}};
};

TEST_F(DeviceListSync, FirstCallCreatesAndOpensEveryPresentDevice)
{
    bus().plug({.model = Model::marsk, .serial = "MK0000000001"});
    bus().plug({.model = Model::pello, .serial = "PL000002"});

    // The MARSK fails the Pello filter, so only the Pello is added, created as a PelloDevice and
    // opened in application mode.
    EXPECT_TRUE(sync(VRN::DeviceFilter(VRN::PelloDeviceIds)));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(added, (std::vector<VarnelDeviceID>{{0xE4B9, 0x0004, "PL000002"}}));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_NE(dynamic_cast<VRN::Pello::PelloDevice*>(devices.front().get()), nullptr);
    EXPECT_TRUE(devices.front()->isOpenInAppMode());
}

TEST_F(DeviceListSync, SecondCallWithoutChangeChangesNothing)
{
    bus().plug({.model = Model::marsk, .serial = "MK0000000001"});
    bus().plug({.model = Model::pello, .serial = "PL000002"});
    const VRN::DeviceFilter filter(VRN::AnyVarnelDeviceIds);
    ASSERT_TRUE(sync(filter));
    // Copies the shared pointers so the second sync can be checked for keeping the very same
    // objects.
    const std::vector<std::shared_ptr<VRN::VarnelDevice>> before(devices.begin(), devices.end());
    // Clearing the log lets the final check see only the calls made by the second sync.
    bus().clearCallLog();

    EXPECT_TRUE(sync(filter));
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(std::vector<std::shared_ptr<VRN::VarnelDevice>>(devices.begin(), devices.end()), before);
    for (const auto& device : devices)
        EXPECT_TRUE(device->isOpen());
    // Nothing was closed, listed or opened again.
    EXPECT_TRUE(bus().callLog().empty());
}

TEST_F(DeviceListSync, UnpluggingOneOfTwoPellosReportsItAndRebuildsTheOther)
{
    const int first = bus().plug({.model = Model::pello, .serial = "PL000001"});
    bus().plug({.model = Model::pello, .serial = "PL000002"});
    const VRN::DeviceFilter filter(VRN::PelloDeviceIds);
    ASSERT_TRUE(sync(filter));
    ASSERT_EQ(devices.size(), 2u);
    // Kept so the test can check that the old object was closed.
    const auto oldSecond = devices.back();

    // Only the unplugged device is reported as removed, yet the remaining one is replaced by a
    // new, reopened object: a removal rebuilds the list just as an arrival does.
    bus().unplug(first);
    EXPECT_TRUE(sync(filter));
    EXPECT_EQ(removed, (std::vector<VarnelDeviceID>{{0xE4B9, 0x0004, "PL000001"}}));
    EXPECT_TRUE(added.empty());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_NE(devices.front(), oldSecond) << "the remaining device is a new object";
    EXPECT_EQ(devices.front()->getId().serial, "PL000002");
    EXPECT_TRUE(devices.front()->isOpenInAppMode());
    EXPECT_FALSE(oldSecond->isOpen()) << "the old object was closed before the rebuild";
}

TEST_F(DeviceListSync, ArrivalRebuildsTheWholeList)
{
    // MARSK ids keep the serial without its last four characters: these differ before them.
    bus().plug({.model = Model::marsk, .serial = "MK0000010000"});
    const VRN::DeviceFilter filter(VRN::MarskDeviceIds);
    ASSERT_TRUE(sync(filter));
    const auto oldFirst = devices.front();

    bus().plug({.model = Model::marsk, .serial = "MK0000020000"});
    EXPECT_TRUE(sync(filter));
    EXPECT_TRUE(removed.empty());
    // added carries the id from the present list with the full twelve-character serial, not the
    // truncated id that a MARSK device holds.
    EXPECT_EQ(added, (std::vector<VarnelDeviceID>{{0xE4B9, 0x0005, "MK0000020000"}}));
    ASSERT_EQ(devices.size(), 2u);
    // Even the unchanged first device is a new object after the rebuild.
    EXPECT_NE(devices.front(), oldFirst);
    for (const auto& device : devices)
        EXPECT_TRUE(device->isOpenInAppMode());
}

// The expected sync result and list size for one setting of the filter's DFU flag.
struct DfuCase
{
    bool allowDfuMode;
    bool result;
    std::size_t devices;
};

TEST_F(DeviceListSync, DeviceInDfuModeOpensOnlyWhenTheFilterAllowsIt)
{
    for (const DfuCase c : {DfuCase{true, true, 1}, DfuCase{false, false, 0}})
    {
        SCOPED_TRACE(c.allowDfuMode);
        // The bus and the list are reset each round, so the second case starts with no device
        // already open.
        bus().reset();
        devices.clear();
        bus().plug({.model = Model::pello, .serial = "PL000001", .dfuMode = true});
        DiscoveryLogCapture log;

        // When the filter refuses DFU mode, the open fails, sync returns false and the device is
        // left out, yet added still reports it as present.
        EXPECT_EQ(sync(VRN::DeviceFilter(VRN::PelloDeviceIds, c.allowDfuMode)), c.result);
        EXPECT_EQ(added, (std::vector<VarnelDeviceID>{{0xE4B9, 0x000A, "PL000001"}}));
        ASSERT_EQ(devices.size(), c.devices);
        if (c.allowDfuMode)
            EXPECT_TRUE(devices.front()->getDeviceInfo().dfuMode);
        else
            EXPECT_TRUE(log.contains("error: Error when opening a device: Device in DFU mode"));
    }
}

TEST_F(DeviceListSync, OpenFailureEmptiesTheListAndClosesItsDevices)
{
    bus().plug({.model = Model::pello, .serial = "PL000001"});
    bus().plug({.model = Model::pello, .serial = "PL000002"});
    const VRN::DeviceFilter filter(VRN::PelloDeviceIds);
    ASSERT_TRUE(sync(filter));
    ASSERT_EQ(devices.size(), 2u);
    DiscoveryLogCapture log;

    // A rebuild in which the first open fails after its handle was opened.
    bus().plug({.model = Model::pello, .serial = "PL000003"});
    bus().clearCallLog();
    // times = 1 makes only the next config-descriptor read fail, so the first device opened in the
    // rebuild fails after its handle was opened. That failure is logged and empties the list.
    bus().injectFault(Function::GetUsbConfigDescriptor, {.status = tusb::kStatusFailed, .times = 1});
    EXPECT_FALSE(sync(filter));
    EXPECT_EQ(added, (std::vector<VarnelDeviceID>{{0xE4B9, 0x0004, "PL000003"}}));
    EXPECT_TRUE(devices.empty());
    EXPECT_TRUE(log.contains("error: Error when opening a device: THESYCON: Failed reading config descriptors."));
    // Every handle was closed again: the two of the old list and every one opened since.
    std::size_t opened = 0;
    for (const auto& call : callsOf(Function::OpenDeviceByIndex))
        opened += call.result == tusb::kStatusOk ? 1 : 0;
    // The closes must equal every successful open since the log was cleared plus the two handles
    // of the old list, so no handle stays open.
    EXPECT_EQ(callsOf(Function::CloseDevice).size(), opened + 2);

    // The next call finds every device new and opens them all.
    EXPECT_TRUE(sync(filter));
    // The failed rebuild left the list empty, so all three devices count as added.
    EXPECT_EQ(added.size(), 3u);
    EXPECT_EQ(devices.size(), 3u);
}

TEST_F(DeviceListSync, PresentDeviceTheDriverDoesNotListIsReportedAgainUntilListed)
{
    const int pello = bus().plug({.model = Model::pello, .serial = "PL000001", .listedByDriver = false});
    const VRN::DeviceFilter filter(VRN::PelloDeviceIds);
    // While the driver does not list the device, each sync reports it as added but cannot create
    // it, so the list stays empty and the report repeats.
    for (int call = 0; call < 2; ++call)
    {
        EXPECT_TRUE(sync(filter));
        EXPECT_EQ(added, (std::vector<VarnelDeviceID>{{0xE4B9, 0x0004, "PL000001"}}));
        EXPECT_TRUE(devices.empty());
    }
    // Once listed, the next sync opens the device, and the sync after that finds no change and
    // adds nothing.
    bus().setListedByDriver(pello, true);
    EXPECT_TRUE(sync(filter));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices.front()->isOpenInAppMode());
    EXPECT_TRUE(sync(filter));
    EXPECT_TRUE(added.empty());
}

TEST_F(DeviceListSync, EnumerationFailureDuringARebuildPropagatesAndEmptiesTheList)
{
    bus().plug({.model = Model::pello, .serial = "PL000001"});
    const VRN::DeviceFilter filter(VRN::PelloDeviceIds);
    ASSERT_TRUE(sync(filter));
    const auto old = devices.front();

    bus().plug({.model = Model::pello, .serial = "PL000002"});
    bus().injectFault(Function::EnumerateDevices, {.status = tusb::kStatusFailed});
    // Enumeration fails during the rebuild triggered by the new device. The exception leaves sync
    // with the list already emptied and the old device closed.
    EXPECT_THROW(sync(filter), VRN::Exceptions::USBBackendException);
    EXPECT_TRUE(devices.empty());
    EXPECT_FALSE(old->isOpen());

    // The next call starts from the empty list: both devices are new.
    bus().clearFaults();
    // With the faults cleared, the empty list makes both devices new.
    EXPECT_TRUE(sync(filter));
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(devices.size(), 2u);
}

TEST_F(DeviceListSync, MobileMarskIsInNeitherModelFilterButInTheVendorFilter)
{
    bus().plug({.model = Model::marskMobile, .serial = "MB000001"});
    // Product 0x0006 is not in MarskDeviceIds, so sync succeeds with nothing added and no device.
    // The vendor-wide filter then creates a MarskMobileDevice.
    EXPECT_TRUE(sync(VRN::DeviceFilter(VRN::MarskDeviceIds)));
    EXPECT_TRUE(devices.empty());
    EXPECT_TRUE(added.empty());

    EXPECT_TRUE(sync(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds)));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_NE(dynamic_cast<VRN::Marsk::MarskMobileDevice*>(devices.front().get()), nullptr);
}

} // namespace
