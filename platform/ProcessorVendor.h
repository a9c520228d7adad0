#pragma once
// The processor's vendor identification.

#include <string>

namespace varnel::platform
{
// The 12 characters the processor reports for CPUID leaf 0 (EBX, EDX, ECX),
// such as "GenuineIntel" or "AuthenticAMD"; empty on processors without CPUID.
std::string processorVendor();
} // namespace varnel::platform
