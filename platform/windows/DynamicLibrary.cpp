/*
 * Loads a Windows DLL, keeps its module handle for the object's lifetime and looks up exported
 * symbols in it. The destructor frees the module, so a symbol pointer is usable only while the
 * object lives.
 */
#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace varnel::platform
{

std::unique_ptr<DynamicLibrary> DynamicLibrary::load(const std::filesystem::path& path, std::string* error)
{
    HMODULE module = ::LoadLibraryW(path.c_str());
    if (module == nullptr)
    {
        if (error != nullptr)
            *error = "LoadLibraryW failed with error " + std::to_string(::GetLastError());
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary()
{
    ::FreeLibrary(static_cast<HMODULE>(handle));
}

void* DynamicLibrary::symbol(const char* name) const noexcept
{
    // GetProcAddress gives null for a name the module does not export, so callers must check.
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name));
}

} // namespace varnel::platform
