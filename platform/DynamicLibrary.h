#pragma once
// A shared library loaded at run time (dlopen on Linux, LoadLibraryW on Windows) and its
// exported symbols looked up by name. Unloaded when the object is destroyed.

#include <filesystem>
#include <memory>
#include <string>

namespace varnel::platform
{

class DynamicLibrary
{
public:
    // Loads the library at path. Returns null on failure and, when error is given, stores
    // the system's reason there.
    static std::unique_ptr<DynamicLibrary> load(const std::filesystem::path& path, std::string* error = nullptr);

    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of an exported symbol, or null when the library does not export it.
    void* symbol(const char* name) const noexcept;

    template <typename FunctionPointer>
    FunctionPointer function(const char* name) const noexcept
    {
        return reinterpret_cast<FunctionPointer>(symbol(name));
    }

private:
    explicit DynamicLibrary(void* nativeHandle) : handle(nativeHandle) {}
    void* handle;
};

} // namespace varnel::platform
