// The same instruction on every x86 system; only the compiler's way to reach it differs.
#include "platform/ProcessorVendor.h"

#include <cstdint>
#include <cstring>

#if defined(_MSC_VER)
#include <intrin.h>
#elif defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace varnel::platform
{
std::string processorVendor()
{
    std::uint32_t registers[4] = {}; // EAX, EBX, ECX, EDX
#if defined(_MSC_VER)
    int values[4] = {};
    __cpuid(values, 0);
    std::memcpy(registers, values, sizeof registers);
#elif defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0)
        return {};
    registers[0] = eax;
    registers[1] = ebx;
    registers[2] = ecx;
    registers[3] = edx;
#else
    return {};
#endif
    // The text runs through EBX, EDX, ECX in that order.
    char text[12];
    std::memcpy(text, &registers[1], 4);
    std::memcpy(text + 4, &registers[3], 4);
    std::memcpy(text + 8, &registers[2], 4);
    return std::string(text, sizeof text);
}
} // namespace varnel::platform
