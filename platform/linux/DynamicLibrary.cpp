/*
 * Owns one dlopen handle per object: load opens a library or returns null with an optional reason,
 * symbol looks names up in it, and destruction closes it.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace varnel::platform
{

std::unique_ptr<DynamicLibrary> DynamicLibrary::load(const std::filesystem::path& path, std::string* error)
{
    // RTLD_NOW makes unresolved symbols fail here rather than at their first call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        if (error != nullptr)
        {
            const char* reason = ::dlerror();
            *error = reason != nullptr ? reason : "dlopen failed";
        }
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary()
{
    ::dlclose(handle);
}

void* DynamicLibrary::symbol(const char* name) const noexcept
{
    return ::dlsym(handle, name);
}

} // namespace varnel::platform
