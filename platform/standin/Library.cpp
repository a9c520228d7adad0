// The exported functions of the stand-in driver API library: the driver functions under their
// "TUSBAUDIO_" names, and VarnelStandin_bus for in-process control of the emulated bus.

#include "platform/standin/EmulatedBus.h"

// Every function here forwards unchanged to the one EmulatedBus of the process, so the driver
// functions and in-process control calls all act on the same emulated devices, handles, faults and
// call log. Exports carry C linkage and default visibility, so callers can look them up by their
// plain names. VarnelStandin_bus hands out that same bus as its control interface. At the end, a
// compile-time check ties each export to the function pointer type that the driver contract
// declares for it.
#define VARNEL_EXPORT extern "C" __attribute__((visibility("default")))

using varnel::standin::EmulatedBus;

namespace
{
// The single route to the bus for every export below; keeping all calls on EmulatedBus::instance()
// is what makes a plug through VarnelStandin_bus visible to the next TUSBAUDIO_EnumerateDevices.
EmulatedBus& bus()
{
    return EmulatedBus::instance();
}
} // namespace

// Returns the very object the driver functions use, as IStandinBus; that interface's destructor is
// protected, so a caller cannot delete the bus through this pointer.
VARNEL_EXPORT varnel::standin::IStandinBus* VarnelStandin_bus()
{
    return &bus();
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_CheckApiVersion(std::uint32_t major, std::uint32_t minor)
{
    return bus().checkApiVersion(major, minor);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_EnumerateDevices()
{
    return bus().enumerateDevices();
}

VARNEL_EXPORT std::uint32_t TUSBAUDIO_GetDeviceCount()
{
    return bus().getDeviceCount();
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_OpenDeviceByIndex(std::uint32_t index, tusb::Handle* handle)
{
    return bus().openDeviceByIndex(index, handle);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_CloseDevice(tusb::Handle handle)
{
    return bus().closeDevice(handle);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_GetDeviceProperties(tusb::Handle handle, tusb::DeviceProperties* properties)
{
    return bus().getDeviceProperties(handle, properties);
}

// The bus fills the buffer according to the device's DescriptorVariant, so lengths that exceed
// bufferSize or are too short are answers it can deliberately give.
VARNEL_EXPORT tusb::Status TUSBAUDIO_GetUsbConfigDescriptor(tusb::Handle handle, std::uint8_t* buffer,
                                                            std::uint32_t bufferSize, std::uint32_t* length)
{
    return bus().getUsbConfigDescriptor(handle, buffer, bufferSize, length);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_GetDeviceUsbMode(tusb::Handle handle, std::uint32_t* mode)
{
    return bus().getDeviceUsbMode(handle, mode);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_AudioControlRequestGet(tusb::Handle handle, std::uint8_t entity,
                                                            std::uint8_t request, std::uint8_t selector,
                                                            std::uint8_t channel, void* data, std::uint32_t length,
                                                            std::uint32_t* transferred, std::uint32_t timeoutMs)
{
    return bus().audioControlRequestGet(handle, entity, request, selector, channel, data, length, transferred,
                                        timeoutMs);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_AudioControlRequestSet(tusb::Handle handle, std::uint8_t entity,
                                                            std::uint8_t request, std::uint8_t selector,
                                                            std::uint8_t channel, const void* data,
                                                            std::uint32_t length, std::uint32_t* transferred,
                                                            std::uint32_t timeoutMs)
{
    return bus().audioControlRequestSet(handle, entity, request, selector, channel, data, length, transferred,
                                        timeoutMs);
}

// Both directions share one bus entry point; the leading true selects host-to-device.
VARNEL_EXPORT tusb::Status TUSBAUDIO_ClassVendorRequestOut(tusb::Handle handle, std::uint32_t recipient,
                                                           std::uint32_t type, std::uint8_t request,
                                                           std::uint16_t value, std::uint16_t index,
                                                           std::uint32_t length, const void* data,
                                                           std::uint32_t* transferred, std::uint32_t timeoutMs)
{
    // The const is cast away only because classVendorRequest takes a single void* for both
    // directions.
    return bus().classVendorRequest(true, handle, recipient, type, request, value, index, length,
                                    const_cast<void*>(data), transferred, timeoutMs);
}

// Same entry point as the out request; false selects device-to-host, so the bus writes the answer
// into data and reports the count through transferred.
VARNEL_EXPORT tusb::Status TUSBAUDIO_ClassVendorRequestIn(tusb::Handle handle, std::uint32_t recipient,
                                                          std::uint32_t type, std::uint8_t request, std::uint16_t value,
                                                          std::uint16_t index, std::uint32_t length, void* data,
                                                          std::uint32_t* transferred, std::uint32_t timeoutMs)
{
    return bus().classVendorRequest(false, handle, recipient, type, request, value, index, length, data, transferred,
                                    timeoutMs);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_SetSampleRate(tusb::Handle handle, std::uint32_t rate)
{
    return bus().setSampleRate(handle, rate);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_GetCurrentSampleRate(tusb::Handle handle, std::uint32_t* rate)
{
    return bus().getCurrentSampleRate(handle, rate);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_GetASIOInstanceInfo(std::uint32_t instanceIndex, tusb::AsioInstanceInfo* info)
{
    return bus().getAsioInstanceInfo(instanceIndex, info);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_SetASIOBufferPreferredSize(std::uint32_t instanceIndex, std::uint32_t instanceId,
                                                                std::uint32_t size, std::uint32_t flags)
{
    return bus().setAsioBufferPreferredSize(instanceIndex, instanceId, size, flags);
}

// The returned text pointer comes straight from the bus.
VARNEL_EXPORT const char* TUSBAUDIO_StatusCodeStringA(tusb::Status status)
{
    return bus().statusCodeString(status);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_LoadFirmwareImageFromBuffer(const std::uint8_t* image, std::uint32_t size,
                                                                 std::uint32_t flags)
{
    return bus().loadFirmwareImage(image, size, flags);
}

// Unlike the per-device calls above, the download names its device by index rather than by an open
// handle.
VARNEL_EXPORT tusb::Status TUSBAUDIO_StartDfuDownload(std::uint32_t deviceIndex, std::uint32_t target,
                                                      std::uint32_t flags)
{
    return bus().startDfuDownload(deviceIndex, target, flags);
}

// Progress follows the bus's DownloadBehaviour: each call advances the download until it
// completes, stalls or fails with the configured status.
VARNEL_EXPORT tusb::Status TUSBAUDIO_GetDfuStatus(std::uint32_t* state, std::uint32_t* done, std::uint32_t* total,
                                                  tusb::Status* completion)
{
    return bus().getDfuStatus(state, done, total, completion);
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_UnloadFirmwareImage()
{
    return bus().unloadFirmwareImage();
}

VARNEL_EXPORT tusb::Status TUSBAUDIO_EndDfuProc()
{
    return bus().endDfuProc();
}

// Every export must match its pointer type of the contract.
#define VARNEL_STANDIN_CHECK_SIGNATURE(Name) \
    static_assert(std::is_same_v<decltype(&TUSBAUDIO_##Name), tusb::Name##Fn>, #Name);
// Expands to one static_assert per contract function: an export whose parameters differ from
// tusb::NameFn fails the build with the function's name as message, and a missing export fails
// because its name is undeclared.
TUSBAUDIO_FOR_EACH_FUNCTION(VARNEL_STANDIN_CHECK_SIGNATURE)
#undef VARNEL_STANDIN_CHECK_SIGNATURE
