// A DFU file as the user picks it for a local firmware update: read, checked against a digest,
// its suffix checked and its image kept, then matched against both models' ids (the steps of the
// update thread).

#include "support/TemporaryFolder.h"

#include "device/DfuFile.h"
#include "device/UsbIds.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const varnel::fuzz::TemporaryFolder folder;
    const auto path = folder.write("firmware.dfu", {data, size});
    try
    {
        const auto file = VRN::DfuFile::fromBytes(VRN::DfuFile::readBytes(path));
        if (file.image.size() + VRN::DfuFile::suffixSize != size)
        {
            std::fprintf(stderr, "fuzz: the image is not the file without its suffix\n");
            std::abort();
        }
        VRN::matchesDeviceType(VRN::MarskDeviceIds, file.vendor, file.product);
        VRN::matchesDeviceType(VRN::PelloDeviceIds, file.vendor, file.product);
    }
    catch (const std::invalid_argument&)
    {
        // Not a DFU file: the update reports an invalid file.
    }
    return 0;
}
