// The number of heap allocations this benchmark program has made so far: every call of malloc,
// calloc and realloc (operator new and the framework's heap blocks go through them), on any
// thread. Counted only where the C library lets a program replace them (glibc); elsewhere 0.
#pragma once

#include <cstdint>

namespace varnel::benchmarks
{
std::uint64_t allocationCount() noexcept;
bool allocationsCounted() noexcept;
} // namespace varnel::benchmarks
