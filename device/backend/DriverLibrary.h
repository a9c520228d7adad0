#pragma once
// The USB audio driver's API library, loaded once per process and shared by every driver
// back end. Each call goes through a wrapper that answers kStatusFunctionMissing when the
// loaded library lacks the function.

#include "platform/DynamicLibrary.h"
#include "platform/driver/TusbAudioApi.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace VRN
{

class DriverLibrary
{
public:
    // The process-wide library, loaded on first use from the registry's location. Throws
    // Exceptions::USBBackendException ("THESYCON: Version mismatch." or "THESYCON: Unable to
    // load the driver API DLL"); a failed load leaves nothing behind, so the next call tries again.
    static DriverLibrary& shared();
    // True once shared() has loaded the library.
    static bool isLoaded() noexcept;

    // Loads the library at path and checks its API version; throws as shared() does.
    static std::unique_ptr<DriverLibrary> load(const std::filesystem::path& path);

    // The library's path from the registry, when it names an existing file.
    static std::optional<std::filesystem::path> locate();

    ~DriverLibrary();
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    // The driver functions. Status-returning ones give kStatusFunctionMissing when absent.
    tusb::Status checkApiVersion(std::uint32_t major, std::uint32_t minor) const;
    tusb::Status enumerateDevices() const;
    std::uint32_t getDeviceCount() const; // 0 when absent
    tusb::Status openDeviceByIndex(std::uint32_t index, tusb::Handle* handle) const;
    tusb::Status closeDevice(tusb::Handle handle) const;
    tusb::Status getDeviceProperties(tusb::Handle handle, tusb::DeviceProperties* properties) const;
    tusb::Status getUsbConfigDescriptor(tusb::Handle handle, std::uint8_t* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* length) const;
    tusb::Status getDeviceUsbMode(tusb::Handle handle, std::uint32_t* usbMode) const;
    tusb::Status audioControlRequestGet(tusb::Handle handle, std::uint8_t entityId, std::uint8_t request,
                                        std::uint8_t controlSelector, std::uint8_t channelNumber, void* data,
                                        std::uint32_t length, std::uint32_t* transferred,
                                        std::uint32_t timeoutMs) const;
    tusb::Status audioControlRequestSet(tusb::Handle handle, std::uint8_t entityId, std::uint8_t request,
                                        std::uint8_t controlSelector, std::uint8_t channelNumber, const void* data,
                                        std::uint32_t length, std::uint32_t* transferred,
                                        std::uint32_t timeoutMs) const;
    tusb::Status classVendorRequestOut(tusb::Handle handle, std::uint32_t recipient, std::uint32_t requestType,
                                       std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                       std::uint32_t length, const void* data, std::uint32_t* transferred,
                                       std::uint32_t timeoutMs) const;
    tusb::Status classVendorRequestIn(tusb::Handle handle, std::uint32_t recipient, std::uint32_t requestType,
                                      std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                      std::uint32_t length, void* data, std::uint32_t* transferred,
                                      std::uint32_t timeoutMs) const;
    tusb::Status setSampleRate(tusb::Handle handle, std::uint32_t rate) const;
    tusb::Status getCurrentSampleRate(tusb::Handle handle, std::uint32_t* rate) const;
    tusb::Status getAsioInstanceInfo(std::uint32_t instance, tusb::AsioInstanceInfo* info) const;
    tusb::Status setAsioBufferPreferredSize(std::uint32_t instance, std::uint32_t instanceId, std::uint32_t frames,
                                            std::uint32_t flags) const;
    // The driver's text for a status code (a text of our own when the function is absent).
    std::string statusText(tusb::Status status) const;
    tusb::Status loadFirmwareImageFromBuffer(const std::uint8_t* image, std::uint32_t size, std::uint32_t flags) const;
    tusb::Status startDfuDownload(std::uint32_t deviceIndex, std::uint32_t target, std::uint32_t flags) const;
    tusb::Status getDfuStatus(std::uint32_t* state, std::uint32_t* done, std::uint32_t* total,
                              tusb::Status* completion) const;
    tusb::Status unloadFirmwareImage() const;
    tusb::Status endDfuProc() const;

private:
    explicit DriverLibrary(std::unique_ptr<varnel::platform::DynamicLibrary> library);

    struct Functions
    {
#define VRN_DRIVER_FUNCTION_MEMBER(Name) tusb::Name##Fn Name = nullptr;
        TUSBAUDIO_FOR_EACH_FUNCTION(VRN_DRIVER_FUNCTION_MEMBER)
#undef VRN_DRIVER_FUNCTION_MEMBER
    };

    std::unique_ptr<varnel::platform::DynamicLibrary> library;
    Functions functions;
};

} // namespace VRN
