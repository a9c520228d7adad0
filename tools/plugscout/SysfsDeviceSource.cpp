/*
 * Turns the sysfs USB tree into the hardware-id multi-strings the search expects: listDevices
 * rereads every device and its interfaces on each call, hardwareIds formats them, and
 * findPresentDevice picks what a setup class shows by that class's position in DeviceClassGuids.
 */
#include "SysfsDeviceSource.h"

#include "InterfaceSearch.h"

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace plugscout
{
namespace
{

namespace fs = std::filesystem;

constexpr std::string_view UsbAudioDriver = "snd-usb-audio";
constexpr unsigned AudioInterfaceClass = 0x01;

// Only the first whitespace-separated token counts; stoul throws on a token without hex digits,
// which is caught below, and leftover characters or values above 0xFFFF give nullopt, so "0a"
// reads as 10 and "0ax" as nothing.
std::optional<unsigned> readHex(const fs::path& file)
{
    std::ifstream in(file);
    std::string text;
    if (!(in >> text))
        return std::nullopt;
    try
    {
        std::size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 16);
        if (used != text.size() || value > 0xFFFF)
            return std::nullopt;
        return static_cast<unsigned>(value);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

// Name of the kernel driver bound to a device or interface, empty when none is.
std::string boundDriver(const fs::path& node)
{
    std::error_code error;
    const fs::path target = fs::read_symlink(node / "driver", error);
    // The link's last component is the driver's name, so a link ending in snd-usb-audio gives
    // "snd-usb-audio".
    return error ? std::string() : target.filename().string();
}

struct UsbInterface
{
    unsigned number = 0;
    unsigned interfaceClass = 0;
    std::string driver;
};

struct UsbDevice
{
    unsigned vendorId = 0;
    unsigned productId = 0;
    unsigned revision = 0;
    std::vector<UsbInterface> interfaces;
};

// Interfaces of a device are named "<device>:<config>.<interface>"; those of the root hub
// "usb<bus>" are named "<bus>-0:<config>.<interface>".
std::string interfacePrefix(const std::string& deviceName)
{
    // For example "1-2" gives "1-2:" and "usb1" gives "1-0:".
    if (deviceName.rfind("usb", 0) == 0)
        return deviceName.substr(3) + "-0:";
    return deviceName + ":";
}

// Device nodes are the entries that carry idVendor and idProduct.
std::vector<UsbDevice> listDevices(const fs::path& dir)
{
    std::error_code error;
    std::vector<fs::path> nodes;
    // A listing error ends the loop and keeps the entries already read.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        nodes.push_back(it->path());
    // Sorting by name fixes the enumeration order the header promises.
    std::sort(nodes.begin(), nodes.end());

    std::vector<UsbDevice> devices;
    for (const fs::path& node : nodes)
    {
        const std::string name = node.filename().string();
        // Names with a colon are interfaces; they are read only as children of their device.
        if (name.find(':') != std::string::npos)
            continue;
        const auto vendorId = readHex(node / "idVendor");
        const auto productId = readHex(node / "idProduct");
        if (!vendorId || !productId)
            continue;
        // A missing bcdDevice leaves the revision at 0.
        UsbDevice device{*vendorId, *productId, readHex(node / "bcdDevice").value_or(0), {}};
        // Each device scans every node for its children, so the work grows with the square of the
        // node count.
        for (const fs::path& child : nodes)
        {
            const std::string childName = child.filename().string();
            if (childName.rfind(interfacePrefix(name), 0) != 0)
                continue;
            const auto number = readHex(child / "bInterfaceNumber");
            const auto interfaceClass = readHex(child / "bInterfaceClass");
            if (number && interfaceClass)
                device.interfaces.push_back({*number, *interfaceClass, boundDriver(child)});
        }
        devices.push_back(std::move(device));
    }
    return devices;
}

// Vendor 0xE4B9, product 5, revision 0x0100 and interface 2 give
// "USB\VID_E4B9&PID_0005&REV_0100&MI_02", then the same without REV, then the closing empty
// string; the revision form comes first, so firstHardwareIdContains only ever looks at it.
std::wstring hardwareIds(const UsbDevice& device, const UsbInterface* usbInterface)
{
    wchar_t suffix[16] = {};
    if (usbInterface)
        std::swprintf(suffix, std::size(suffix), L"&MI_%02X", usbInterface->number);
    wchar_t withRevision[64] = {};
    std::swprintf(withRevision, std::size(withRevision), L"USB\\VID_%04X&PID_%04X&REV_%04X%ls", device.vendorId,
                  device.productId, device.revision, suffix);
    wchar_t withoutRevision[64] = {};
    std::swprintf(withoutRevision, std::size(withoutRevision), L"USB\\VID_%04X&PID_%04X%ls", device.vendorId,
                  device.productId, suffix);

    std::wstring ids = withRevision;
    ids.push_back(L'\0');
    ids += withoutRevision;
    ids.push_back(L'\0');
    // The second NUL is the empty string that ends the multi-string.
    ids.push_back(L'\0');
    return ids;
}

} // namespace

SysfsDeviceSource::SysfsDeviceSource(std::filesystem::path usbDevicesDir) : usbDevicesDir(std::move(usbDevicesDir)) {}

bool SysfsDeviceSource::findPresentDevice(const ClassGuid& setupClass, const HardwareIdVisitor& visit)
{
    // A GUID not in the list gives index 3, which the default case turns into false.
    const auto classIndex =
        std::find(DeviceClassGuids.begin(), DeviceClassGuids.end(), setupClass) - DeviceClassGuids.begin();
    for (const UsbDevice& device : listDevices(usbDevicesDir))
    {
        const auto servedBy = [&device](auto predicate) {
            return std::any_of(device.interfaces.begin(), device.interfaces.end(), predicate);
        };
        switch (classIndex)
        {
            // Each audio interface is visited on its own, with its &MI_ suffix.
            case 0:
                for (const UsbInterface& usbInterface : device.interfaces)
                    if (usbInterface.interfaceClass == AudioInterfaceClass && visit(hardwareIds(device, &usbInterface)))
                        return true;
                break;
            case 1:
                if (servedBy([](const UsbInterface& i) { return i.driver == UsbAudioDriver; })
                    && visit(hardwareIds(device, nullptr)))
                    return true;
                break;
            case 2:
                // any_of over no interfaces is false, so a device with no interfaces at all also
                // counts here.
                if (!servedBy([](const UsbInterface& i) { return !i.driver.empty(); })
                    && visit(hardwareIds(device, nullptr)))
                    return true;
                break;
            default: return false;
        }
    }
    return false;
}

} // namespace plugscout
