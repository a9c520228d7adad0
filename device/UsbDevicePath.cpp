/*
 * Extracts vendor id, product id and serial from a device-interface path, converted to ASCII by
 * descriptorToAscii within kMaxDevicePathChars and upper-cased so that one case of hex digits and
 * markers suffices.
 */
#include "device/UsbDevicePath.h"

#include "device/DeviceTexts.h"

#include <string>

namespace VRN
{

namespace
{
std::optional<std::uint16_t> parseHex4(std::string_view text)
{
    if (text.size() < 4)
        return std::nullopt;
    std::uint16_t value = 0;
    for (char c : text.substr(0, 4))
    {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Only the first four characters are read as upper-case hex: "E4B9&PID" yields 0xE4B9,
        // while fewer than four characters or any other character yields nothing.
        value = static_cast<std::uint16_t>(value * 16 + digit);
    }
    return value;
}
} // namespace

std::optional<VarnelDeviceID> parseUsbDevicePath(std::wstring_view path)
{
    std::string text = descriptorToAscii(path, kMaxDevicePathChars);
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');

    const auto usb = text.find("USB#");
    if (usb == std::string::npos)
        return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(usb + 4);

    const auto vid = rest.find("VID_");
    const auto pid = rest.find("PID_");
    if (vid == std::string_view::npos || pid == std::string_view::npos)
        return std::nullopt;
    const auto vendor = parseHex4(rest.substr(vid + 4));
    const auto product = parseHex4(rest.substr(pid + 4));
    if (!vendor || !product)
        return std::nullopt;

    const auto first = rest.find('#');
    const auto last = rest.rfind('#');
    // With rest "VID_E4B9&PID_0005#ABC123#{guid}" the serial between the first and last '#' is
    // ABC123; a single '#' leaves no serial, so the path is rejected.
    if (first == std::string_view::npos || first == last)
        return std::nullopt;
    return VarnelDeviceID{*vendor, *product, std::string(rest.substr(first + 1, last - first - 1))};
}

} // namespace VRN
