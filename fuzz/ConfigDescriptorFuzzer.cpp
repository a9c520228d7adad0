// A USB configuration descriptor as the driver copies it: the walk that finds the DFU interface
// (and so tells the application image from the DFU image).

#include "device/backend/ConfigDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> descriptor(data, size);
    if (const auto number = VRN::findDfuInterfaceNumber(descriptor))
    {
        // The number comes from an interface descriptor of the DFU class inside the bytes.
        bool found = false;
        for (std::size_t at = 0; at + 9 <= size && !found; ++at)
            found = data[at + 1] == 4 && data[at + 2] == *number && data[at + 5] == 0xFE && data[at + 6] == 1;
        if (!found)
        {
            std::fprintf(stderr, "fuzz: DFU interface %u is not in the descriptor\n", unsigned(*number));
            std::abort();
        }
    }
    return 0;
}
