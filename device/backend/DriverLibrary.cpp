/*
 * Locates, loads and wraps the driver's API library for the whole process. shared() keeps one
 * instance in a function-local static. Its first call reads the library path from the registry,
 * loads the library and checks its API version, and only a library that passes the check is
 * stored. The constructor looks up every function the API list names and keeps its pointer. Each
 * wrapper then tests that pointer and returns kStatusFunctionMissing, 0 or a formatted text
 * instead of calling through null.
 */
#include "device/backend/DriverLibrary.h"

#include "device/Exceptions.h"
#include "platform/FileExists.h"
#include "platform/Registry.h"

#include <fmt/format.h>

namespace VRN
{

namespace
{
// Lives until process exit; replaced only after a failed load.
std::unique_ptr<DriverLibrary>& sharedLibrary()
{
    // Empty until the first successful shared() call, and nothing resets it afterwards, so a
    // stored library stays loaded.
    static std::unique_ptr<DriverLibrary> instance;
    return instance;
}

// The generic failure text, thrown by both shared() and load() for every failure except a version
// mismatch.
const char* const kUnableToLoad = "THESYCON: Unable to load the driver API DLL";
} // namespace

DriverLibrary& DriverLibrary::shared()
{
    auto& instance = sharedLibrary();
    // A null instance means no load has succeeded yet, including after an earlier attempt threw.
    if (!instance)
    {
        const auto path = locate();
        if (!path)
            throw Exceptions::USBBackendException(kUnableToLoad);
        // load() either returns a checked library or throws, and the assignment happens only on
        // return, so a throw leaves instance null and the next call retries.
        instance = load(*path);
    }
    return *instance;
}

bool DriverLibrary::isLoaded() noexcept
{
    // Only inspects the static and never triggers loading, unlike shared().
    return sharedLibrary() != nullptr;
}

std::optional<std::filesystem::path> DriverLibrary::locate()
{
    // The path comes from the default value of the registry key tusb::kLibraryRegistryKey under
    // the classes root.
    auto value = varnel::platform::readClassesRootDefaultValue(tusb::kLibraryRegistryKey);
    // A missing, empty or overlong value (more than kMaxLibraryPathChars) counts as not found
    // rather than as an error, and shared() turns that into the generic load exception.
    if (!value || value->empty() || value->size() > tusb::kMaxLibraryPathChars)
        return std::nullopt;
    std::filesystem::path path(*value);
    // A path that names no existing file is also treated as not found, so no load is attempted on
    // it.
    if (!varnel::platform::fileExists(path))
        return std::nullopt;
    return path;
}

std::unique_ptr<DriverLibrary> DriverLibrary::load(const std::filesystem::path& path)
{
    auto dynamicLibrary = varnel::platform::DynamicLibrary::load(path);
    if (!dynamicLibrary)
        throw Exceptions::USBBackendException(kUnableToLoad);
    // Uses new directly because the constructor is private and std::make_unique could not reach
    // it.
    std::unique_ptr<DriverLibrary> library(new DriverLibrary(std::move(dynamicLibrary)));
    // The version check goes through the freshly bound function table, so a library that lacks the
    // check function yields kStatusFunctionMissing and is rejected with the generic text.
    const tusb::Status status = library->checkApiVersion(tusb::kApiVersionMajor, tusb::kApiVersionMinor);
    // Only a version mismatch gets its own message; any other non-OK status falls through to the
    // generic one.
    if (status == tusb::kStatusVersionMismatch)
        throw Exceptions::USBBackendException("THESYCON: Version mismatch.");
    if (status != tusb::kStatusOk)
        throw Exceptions::USBBackendException(kUnableToLoad);
    return library;
}

DriverLibrary::DriverLibrary(std::unique_ptr<varnel::platform::DynamicLibrary> loaded) : library(std::move(loaded))
{
// For each function name in the API list, looks up its exported symbol and stores it in the
// matching typed pointer in functions; the wrappers below test these pointers before every call.
#define VRN_BIND_DRIVER_FUNCTION(Name) functions.Name = library->function<tusb::Name##Fn>(TUSBAUDIO_SYMBOL_NAME(Name));
    TUSBAUDIO_FOR_EACH_FUNCTION(VRN_BIND_DRIVER_FUNCTION)
#undef VRN_BIND_DRIVER_FUNCTION
}

DriverLibrary::~DriverLibrary() = default;

// Expands to a call through the stored pointer, or to kStatusFunctionMissing without any call when
// the pointer is null; the wrappers pass their arguments through unchanged.
#define VRN_CALL_DRIVER(Name, ...) \
    (functions.Name != nullptr ? functions.Name(__VA_ARGS__) : tusb::kStatusFunctionMissing)

tusb::Status DriverLibrary::checkApiVersion(std::uint32_t major, std::uint32_t minor) const
{
    return VRN_CALL_DRIVER(CheckApiVersion, major, minor);
}

tusb::Status DriverLibrary::enumerateDevices() const
{
    // The same null test as the macro, written out for a function that takes no arguments.
    return functions.EnumerateDevices != nullptr ? functions.EnumerateDevices() : tusb::kStatusFunctionMissing;
}

std::uint32_t DriverLibrary::getDeviceCount() const
{
    // Answers 0 when the function is absent, so callers' index loops run zero times.
    return functions.GetDeviceCount != nullptr ? functions.GetDeviceCount() : 0;
}

tusb::Status DriverLibrary::openDeviceByIndex(std::uint32_t index, tusb::Handle* handle) const
{
    return VRN_CALL_DRIVER(OpenDeviceByIndex, index, handle);
}

tusb::Status DriverLibrary::closeDevice(tusb::Handle handle) const
{
    return VRN_CALL_DRIVER(CloseDevice, handle);
}

tusb::Status DriverLibrary::getDeviceProperties(tusb::Handle handle, tusb::DeviceProperties* properties) const
{
    return VRN_CALL_DRIVER(GetDeviceProperties, handle, properties);
}

tusb::Status DriverLibrary::getUsbConfigDescriptor(tusb::Handle handle, std::uint8_t* buffer, std::uint32_t bufferSize,
                                                   std::uint32_t* length) const
{
    return VRN_CALL_DRIVER(GetUsbConfigDescriptor, handle, buffer, bufferSize, length);
}

tusb::Status DriverLibrary::getDeviceUsbMode(tusb::Handle handle, std::uint32_t* usbMode) const
{
    return VRN_CALL_DRIVER(GetDeviceUsbMode, handle, usbMode);
}

tusb::Status DriverLibrary::audioControlRequestGet(tusb::Handle handle, std::uint8_t entityId, std::uint8_t request,
                                                   std::uint8_t controlSelector, std::uint8_t channelNumber, void* data,
                                                   std::uint32_t length, std::uint32_t* transferred,
                                                   std::uint32_t timeoutMs) const
{
    return VRN_CALL_DRIVER(AudioControlRequestGet, handle, entityId, request, controlSelector, channelNumber, data,
                           length, transferred, timeoutMs);
}

tusb::Status DriverLibrary::audioControlRequestSet(tusb::Handle handle, std::uint8_t entityId, std::uint8_t request,
                                                   std::uint8_t controlSelector, std::uint8_t channelNumber,
                                                   const void* data, std::uint32_t length, std::uint32_t* transferred,
                                                   std::uint32_t timeoutMs) const
{
    return VRN_CALL_DRIVER(AudioControlRequestSet, handle, entityId, request, controlSelector, channelNumber, data,
                           length, transferred, timeoutMs);
}

tusb::Status DriverLibrary::classVendorRequestOut(tusb::Handle handle, std::uint32_t recipient,
                                                  std::uint32_t requestType, std::uint8_t request, std::uint16_t value,
                                                  std::uint16_t index, std::uint32_t length, const void* data,
                                                  std::uint32_t* transferred, std::uint32_t timeoutMs) const
{
    return VRN_CALL_DRIVER(ClassVendorRequestOut, handle, recipient, requestType, request, value, index, length, data,
                           transferred, timeoutMs);
}

tusb::Status DriverLibrary::classVendorRequestIn(tusb::Handle handle, std::uint32_t recipient,
                                                 std::uint32_t requestType, std::uint8_t request, std::uint16_t value,
                                                 std::uint16_t index, std::uint32_t length, void* data,
                                                 std::uint32_t* transferred, std::uint32_t timeoutMs) const
{
    return VRN_CALL_DRIVER(ClassVendorRequestIn, handle, recipient, requestType, request, value, index, length, data,
                           transferred, timeoutMs);
}

tusb::Status DriverLibrary::setSampleRate(tusb::Handle handle, std::uint32_t rate) const
{
    return VRN_CALL_DRIVER(SetSampleRate, handle, rate);
}

tusb::Status DriverLibrary::getCurrentSampleRate(tusb::Handle handle, std::uint32_t* rate) const
{
    return VRN_CALL_DRIVER(GetCurrentSampleRate, handle, rate);
}

tusb::Status DriverLibrary::getAsioInstanceInfo(std::uint32_t instance, tusb::AsioInstanceInfo* info) const
{
    return VRN_CALL_DRIVER(GetASIOInstanceInfo, instance, info);
}

tusb::Status DriverLibrary::setAsioBufferPreferredSize(std::uint32_t instance, std::uint32_t instanceId,
                                                       std::uint32_t frames, std::uint32_t flags) const
{
    return VRN_CALL_DRIVER(SetASIOBufferPreferredSize, instance, instanceId, frames, flags);
}

std::string DriverLibrary::statusText(tusb::Status status) const
{
    if (functions.StatusCodeStringA == nullptr)
        return fmt::format("status {:#x}", status);
    const char* text = functions.StatusCodeStringA(status);
    // A null text from the driver becomes an empty string.
    return text != nullptr ? std::string(text) : std::string();
}

tusb::Status DriverLibrary::loadFirmwareImageFromBuffer(const std::uint8_t* image, std::uint32_t size,
                                                        std::uint32_t flags) const
{
    return VRN_CALL_DRIVER(LoadFirmwareImageFromBuffer, image, size, flags);
}

tusb::Status DriverLibrary::startDfuDownload(std::uint32_t deviceIndex, std::uint32_t target, std::uint32_t flags) const
{
    return VRN_CALL_DRIVER(StartDfuDownload, deviceIndex, target, flags);
}

tusb::Status DriverLibrary::getDfuStatus(std::uint32_t* state, std::uint32_t* done, std::uint32_t* total,
                                         tusb::Status* completion) const
{
    return VRN_CALL_DRIVER(GetDfuStatus, state, done, total, completion);
}

tusb::Status DriverLibrary::unloadFirmwareImage() const
{
    return functions.UnloadFirmwareImage != nullptr ? functions.UnloadFirmwareImage() : tusb::kStatusFunctionMissing;
}

tusb::Status DriverLibrary::endDfuProc() const
{
    return functions.EndDfuProc != nullptr ? functions.EndDfuProc() : tusb::kStatusFunctionMissing;
}

#undef VRN_CALL_DRIVER

} // namespace VRN
