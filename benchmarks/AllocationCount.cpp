#include "benchmarks/AllocationCount.h"

#include <atomic>
#include <cstddef>

namespace
{
std::atomic<std::uint64_t> allocations{0};
} // namespace

#if defined(__GLIBC__)
// glibc's allocator under its own names: the functions below take the place of malloc, calloc
// and realloc for the whole program and count before they hand over.
extern "C"
{
    void* __libc_malloc(std::size_t size) noexcept;
    void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
    void* __libc_realloc(void* block, std::size_t size) noexcept;

    void* malloc(std::size_t size) noexcept
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, std::size_t size) noexcept
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_realloc(block, size);
    }
}
#endif

namespace varnel::benchmarks
{
std::uint64_t allocationCount() noexcept
{
    return allocations.load(std::memory_order_relaxed);
}

bool allocationsCounted() noexcept
{
#if defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}
} // namespace varnel::benchmarks
