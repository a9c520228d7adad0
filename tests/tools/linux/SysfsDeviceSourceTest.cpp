/*
 * Checks SysfsDeviceSource, which reads a USB devices folder and offers the devices of three
 * classes as Windows-style hardware-id lists. It also checks findInterface, which turns those
 * passes into an exit code. FakeSysfs lays out a temporary folder the way sysfs does: one folder
 * per device with idVendor, idProduct and bcdDevice, and one sibling folder per interface with
 * bInterfaceNumber and bInterfaceClass. An interface also gets a driver symlink into drivers/ when
 * a driver is bound. Tests either collect what one class pass reports through classContents or
 * take the exit code from findInterface.
 */
#include "InterfaceSearch.h"
#include "SysfsDeviceSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct FakeInterface
{
    std::string name; // e.g. "1-2:1.0"
    std::string number;
    std::string interfaceClass;
    std::string driver; // empty: none bound
};

// A stand-in for /sys/bus/usb/devices in a temporary folder.
class FakeSysfs
{
public:
    FakeSysfs()
    {
        std::string pattern = (fs::temp_directory_path() / "plugscout-sysfs-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        // Driver links point into this folder, so it exists before any device is added.
        fs::create_directories(root / "drivers");
    }
    ~FakeSysfs() { fs::remove_all(root); }

    void addDevice(const std::string& name, const std::string& vendor, const std::string& product,
                   const std::string& revision, const std::vector<FakeInterface>& interfaces)
    {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        write(dir / "idVendor", vendor);
        write(dir / "idProduct", product);
        write(dir / "bcdDevice", revision);
        for (const FakeInterface& i : interfaces)
        {
            // Interface folders sit beside the device folder, not inside it, under whatever name
            // the case gives.
            const fs::path interfaceDir = root / i.name;
            fs::create_directories(interfaceDir);
            write(interfaceDir / "bInterfaceNumber", i.number);
            write(interfaceDir / "bInterfaceClass", i.interfaceClass);
            if (!i.driver.empty())
            {
                fs::create_directories(root / "drivers" / i.driver);
                // The link target's last component is the driver name; a second interface with the
                // same driver reuses the existing folder.
                fs::create_directory_symlink(root / "drivers" / i.driver, interfaceDir / "driver");
            }
        }
    }

    // The first hardware-id strings of a class's devices, in enumeration order.
    std::vector<std::vector<std::wstring>> classContents(int pass)
    {
        plugscout::SysfsDeviceSource source(root);
        std::vector<std::vector<std::wstring>> seen;
        // at throws for a pass outside DeviceClassGuids.
        source.findPresentDevice(plugscout::DeviceClassGuids.at(static_cast<std::size_t>(pass)),
                                 [&seen](std::wstring_view ids) {
                                     std::vector<std::wstring> strings;
                                     // ids is a run of null-terminated strings ended by an extra
                                     // null. The loop stops at that empty string or at the end of
                                     // the view, and a last string without a null is taken whole.
                                     while (!ids.empty() && ids.front() != L'\0')
                                     {
                                         const std::size_t end = ids.find(L'\0');
                                         strings.emplace_back(ids.substr(0, end));
                                         ids.remove_prefix(end == std::wstring_view::npos ? ids.size() : end + 1);
                                     }
                                     seen.push_back(strings);
                                     // Returning false lets the search go on through every device,
                                     // which the two-entry expectations below rely on.
                                     return false;
                                 });
        return seen;
    }

    int findInterface()
    {
        plugscout::SysfsDeviceSource source(root);
        return plugscout::findInterface(source);
    }

    fs::path root;

private:
    // Every attribute ends with a newline, as sysfs files do.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text << "\n"; }
};

// These are indices into DeviceClassGuids for the three passes.
constexpr int Media = 0, DriverClass = 1, UsbDevice = 2;

TEST(SysfsDeviceSource, AudioInterfacesAreMediaDevicesWithInterfaceIds)
{
    FakeSysfs sysfs;
    sysfs.addDevice("1-2", "e4b9", "000b", "0204",
                    {{"1-2:1.0", "00", "01", "snd-usb-audio"},
                     {"1-2:1.1", "01", "01", "snd-usb-audio"},
                     {"1-2:1.3", "03", "fe", ""}});
    // Hex ids come out upper-case. Each audio interface gives a pair, with and without the
    // revision, plus its MI_ number, and the interface of class fe is left out.
    const std::vector<std::vector<std::wstring>> expected = {
        {L"USB\\VID_E4B9&PID_000B&REV_0204&MI_00", L"USB\\VID_E4B9&PID_000B&MI_00"},
        {L"USB\\VID_E4B9&PID_000B&REV_0204&MI_01", L"USB\\VID_E4B9&PID_000B&MI_01"},
    };
    EXPECT_EQ(sysfs.classContents(Media), expected);
}

TEST(SysfsDeviceSource, DevicesServedByTheAudioDriverAreInTheDriverClass)
{
    FakeSysfs sysfs;
    sysfs.addDevice("1-2", "e4b9", "0005", "0100",
                    {{"1-2:1.0", "00", "01", "snd-usb-audio"}, {"1-2:1.3", "03", "fe", ""}});
    sysfs.addDevice("1-3", "046d", "c52b", "1211", {{"1-3:1.0", "00", "03", "usbhid"}});
    // Only the device with an interface bound to snd-usb-audio is listed, at device level without
    // MI_; the usbhid device is not.
    const std::vector<std::vector<std::wstring>> expected = {
        {L"USB\\VID_E4B9&PID_0005&REV_0100", L"USB\\VID_E4B9&PID_0005"},
    };
    EXPECT_EQ(sysfs.classContents(DriverClass), expected);
}

TEST(SysfsDeviceSource, DevicesNoDriverServesAreUsbDevices)
{
    FakeSysfs sysfs;
    sysfs.addDevice("2-1", "e4b9", "0002", "0100", {{"2-1:1.0", "00", "fe", ""}});
    sysfs.addDevice("2-2", "e4b9", "0004", "0100", {{"2-2:1.0", "00", "01", "snd-usb-audio"}});
    sysfs.addDevice("usb2", "1d6b", "0002", "0601", {{"2-0:1.0", "00", "09", "hub"}});
    // Only the device none of whose interfaces has a driver is listed; the snd-usb-audio device
    // and the hub-bound usb2 are not.
    const std::vector<std::vector<std::wstring>> expected = {
        {L"USB\\VID_E4B9&PID_0002&REV_0100", L"USB\\VID_E4B9&PID_0002"},
    };
    EXPECT_EQ(sysfs.classContents(UsbDevice), expected);
}

TEST(SysfsDeviceSource, UnreadableEntriesAreSkipped)
{
    FakeSysfs sysfs;
    // The vendor zzzz is not hex, so 1-1 is skipped like the attribute-less 1-5, leaving 1-4
    // alone.
    sysfs.addDevice("1-1", "zzzz", "0005", "0100", {{"1-1:1.0", "00", "01", "snd-usb-audio"}});
    sysfs.addDevice("1-4", "e4b9", "0006", "0100", {{"1-4:1.0", "00", "01", "snd-usb-audio"}});
    fs::create_directories(sysfs.root / "1-5"); // no attributes at all
    EXPECT_EQ(sysfs.classContents(DriverClass).size(), 1u);
    // The result 6 matches the product id 0006 of the one readable device.
    EXPECT_EQ(sysfs.findInterface(), 6);
}

TEST(SysfsDeviceSource, MissingFolderHasNoDevices)
{
    plugscout::SysfsDeviceSource source("/nonexistent/sys/bus/usb/devices");
    EXPECT_EQ(plugscout::findInterface(source), 0);
}

TEST(SysfsDeviceSource, ExitCodeFollowsThePassesOverRealLayouts)
{
    struct Case
    {
        const char* title;
        std::function<void(FakeSysfs&)> plug;
        int expected;
    };
    // In every case the expected code is the decimal product id of the device that should win, and
    // 0 when none qualifies. For example, 000a gives 10.
    const std::vector<Case> cases = {
        {"nothing of ours",
         [](FakeSysfs& s) {
             s.addDevice("1-3", "046d", "c52b", "1211", {{"1-3:1.0", "00", "03", "usbhid"}});
         },
         0},
        {"two-channel with audio driver",
         [](FakeSysfs& s) {
             s.addDevice("1-2", "e4b9", "0004", "0100", {{"1-2:1.0", "00", "01", "snd-usb-audio"}});
         },
         4},
        {"two-channel in streaming mode without driver",
         [](FakeSysfs& s) {
             s.addDevice("1-2", "e4b9", "0002", "0100", {{"1-2:1.0", "00", "ff", ""}});
         },
         2},
        {"six-channel and two-channel served by the audio driver",
         [](FakeSysfs& s) {
             s.addDevice("1-2", "e4b9", "0004", "0100", {{"1-2:1.0", "00", "01", "snd-usb-audio"}});
             s.addDevice("1-3", "e4b9", "0005", "0100", {{"1-3:1.0", "00", "01", "snd-usb-audio"}});
         },
         5},
        {"device without driver outranks one with the audio driver",
         [](FakeSysfs& s) {
             s.addDevice("1-2", "e4b9", "000b", "0100", {{"1-2:1.0", "00", "01", "snd-usb-audio"}});
             s.addDevice("1-3", "e4b9", "000a", "0100", {{"1-3:1.0", "00", "fe", ""}});
         },
         10},
        {"audio interface bound to another driver counts as MEDIA only",
         [](FakeSysfs& s) {
             s.addDevice("1-2", "e4b9", "0006", "0100", {{"1-2:1.0", "00", "01", "other-audio"}});
         },
         6},
    };
    for (const Case& c : cases)
    {
        FakeSysfs sysfs;
        c.plug(sysfs);
        // The title names the failing case in the output.
        EXPECT_EQ(sysfs.findInterface(), c.expected) << c.title;
    }
}

} // namespace
