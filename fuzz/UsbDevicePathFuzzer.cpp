// The texts of USB devices as the system and the driver hand them over (UTF-16 code units):
// device-interface paths of arrivals, removals and the present-device list, parsed into ids and
// matched against the models; the driver's descriptor texts converted for display.

#include "support/ByteReader.h"

#include "device/DeviceTexts.h"
#include "device/UsbDevicePath.h"
#include "device/UsbIds.h"
#include "platform/driver/TusbAudioApi.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    varnel::fuzz::ByteReader in({data, size});
    std::wstring path;
    std::u16string text;
    while (in.remaining() >= 2)
    {
        const auto unit = in.frontValue<std::uint16_t>();
        path.push_back(static_cast<wchar_t>(unit));
        text.push_back(static_cast<char16_t>(unit));
    }

    if (const auto id = VRN::parseUsbDevicePath(path))
    {
        for (const auto* ids : VRN::KnownDeviceTypes)
            VRN::matchesDeviceType(*ids, id->vendorId, id->productId);
        VRN::idsMatch(*id, VRN::VarnelDeviceID{VRN::kVarnelVendorId, 0x0005, "FUZZ0000"});
    }
    VRN::descriptorToAscii(std::u16string_view(text), tusb::kDeviceTextChars);
    return 0;
}
