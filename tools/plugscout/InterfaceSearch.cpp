/*
 * Decides which interface is plugged in by running one pass per setup class and, within each pass,
 * trying the product ids in order against each device's first hardware id.
 */
#include "InterfaceSearch.h"

#include <cwchar>

namespace plugscout
{

std::wstring searchText(std::uint16_t productId)
{
    wchar_t text[32] = {};
    // For id 11 this gives "VID_E4B9&PID_000B".
    std::swprintf(text, std::size(text), L"VID_E4B9&PID_%04X", static_cast<unsigned>(productId));
    return text;
}

bool firstHardwareIdContains(std::wstring_view hardwareIds, std::wstring_view text)
{
    // Without a NUL, find gives npos and the whole view counts as the first string.
    const std::wstring_view first = hardwareIds.substr(0, hardwareIds.find(L'\0'));
    return first.find(text) != std::wstring_view::npos;
}

bool isPresent(DeviceSource& source, const ClassGuid& setupClass, std::uint16_t productId)
{
    const std::wstring text = searchText(productId);
    return source.findPresentDevice(
        setupClass, [&text](std::wstring_view hardwareIds) { return firstHardwareIdContains(hardwareIds, text); });
}

int findInterface(DeviceSource& source)
{
    int result = 0;
    for (const ClassGuid& setupClass : DeviceClassGuids)
    {
        for (const std::uint16_t productId : ProductIds)
        {
            if (isPresent(source, setupClass, productId))
            {
                // Later passes overwrite earlier ones: MEDIA finding 5 and USBDevice finding 4
                // returns 4.
                result = productId;
                break;
            }
        }
    }
    return result;
}

} // namespace plugscout
