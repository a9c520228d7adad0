#pragma once
// The USB Audio Class driver's API library as this program uses it: status codes, records
// and one function-pointer type per driver function. The library is located through the
// registry and loaded at run time (platform/DriverLibraryLocation.h, platform/DynamicLibrary.h);
// every function is looked up by its exported name, "TUSBAUDIO_" followed by the name used
// in TUSBAUDIO_FOR_EACH_FUNCTION.
//
// Written for this program from what its back end relies on; the stand-in library in
// platform/standin/ implements exactly this contract.

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(_WIN32) && !defined(_WIN64)
#define TUSBAUDIO_CALL __stdcall
#else
#define TUSBAUDIO_CALL
#endif

namespace tusb
{

using Status = std::uint32_t;
using Handle = std::uint32_t; // 0 is never a valid handle

// Status codes. Only kStatusOk, kStatusFunctionMissing and kStatusVersionMismatch have a
// meaning the program relies on; the others tell failures apart in logs and tests.
inline constexpr Status kStatusOk = 0;
inline constexpr Status kStatusFailed = 0xEE000001;           // unspecified failure
inline constexpr Status kStatusInvalidHandle = 0xEE000002;    // handle not open
inline constexpr Status kStatusInvalidParameter = 0xEE000003; // bad argument or size
inline constexpr Status kStatusNoSuchDevice = 0xEE000004;     // index out of range
inline constexpr Status kStatusDeviceRemoved = 0xEE000005;    // device left the bus
inline constexpr Status kStatusTimeout = 0xEE000006;          // device did not answer in time
inline constexpr Status kStatusRequestStalled = 0xEE000007;   // device refused the request
inline constexpr Status kStatusWrongState = 0xEE000008;       // call not allowed now
inline constexpr Status kStatusPending = 0xEE000009;          // DFU completion still open
inline constexpr Status kStatusFunctionMissing = 0xEE000030;  // library lacks the function
inline constexpr Status kStatusVersionMismatch = 0xEE000060;  // API version not supported

// The driver API version this program is written against (checked by CheckApiVersion).
inline constexpr std::uint32_t kApiVersionMajor = 5;
inline constexpr std::uint32_t kApiVersionMinor = 7;

// Registry location of the library: the default value of this key below HKEY_CLASSES_ROOT.
inline constexpr std::wstring_view kDriverClassId = L"{6e14a9c3-3b07-4d52-9f81-d27a6c0b4e38}";
inline constexpr std::wstring_view kLibraryRegistryKey =
    L"CLSID\\{6e14a9c3-3b07-4d52-9f81-d27a6c0b4e38}\\InprocServer32";
inline constexpr std::size_t kMaxLibraryPathChars = 259; // without the terminating zero

inline constexpr std::size_t kDeviceTextChars = 128;

// Device properties of an open device. The three texts are UTF-16, NUL-terminated unless
// they fill their array; the serial number comes first.
struct DeviceProperties
{
    std::uint32_t vendorId;    // low 16 bits used
    std::uint32_t productId;   // low 16 bits used
    std::uint16_t bcdRevision; // USB bcdDevice: 0xMmNP reads major = M*10+m, minor N, patch P
    std::uint16_t reserved;
    char16_t serialNumber[kDeviceTextChars];
    char16_t productName[kDeviceTextChars];
    char16_t manufacturer[kDeviceTextChars];
};

// ASIO instance information: 32-bit words. The program uses word 2 (the instance id handed
// back to SetASIOBufferPreferredSize) and word 8 (the current buffer size in frames).
struct AsioInstanceInfo
{
    std::uint32_t structSize;        // word 1: sizeof(AsioInstanceInfo)
    std::uint32_t instanceId;        // word 2
    std::uint32_t sampleRate;        // word 3: Hz
    std::uint32_t inputChannels;     // word 4
    std::uint32_t outputChannels;    // word 5
    std::uint32_t minBufferSize;     // word 6: frames
    std::uint32_t maxBufferSize;     // word 7: frames
    std::uint32_t currentBufferSize; // word 8: frames
    std::uint32_t reserved[8];
};
static_assert(offsetof(AsioInstanceInfo, instanceId) == 4);
static_assert(offsetof(AsioInstanceInfo, currentBufferSize) == 28);

// Flags of SetASIOBufferPreferredSize used by the program.
inline constexpr std::uint32_t kAsioBufferSizeApplyNow = 0x10000;

// USB mode of an open device (GetDeviceUsbMode).
inline constexpr std::uint32_t kUsbModeApplication = 0;
inline constexpr std::uint32_t kUsbModeDfu = 1;

// Firmware download state reported by GetDfuStatus. Only 5 and 6 end a download.
inline constexpr std::uint32_t kDfuStateIdle = 0;
inline constexpr std::uint32_t kDfuStateStarting = 1;
inline constexpr std::uint32_t kDfuStateDownloading = 2;
inline constexpr std::uint32_t kDfuStateManifesting = 3;
inline constexpr std::uint32_t kDfuStateRestarting = 4;
inline constexpr std::uint32_t kDfuStateFinished = 5;
inline constexpr std::uint32_t kDfuStateFailed = 6;

// Flags of StartDfuDownload used by the program.
inline constexpr std::uint32_t kDfuFlagsNone = 0;
inline constexpr std::uint32_t kDfuFlagDeviceKeepsSettings = 0x10;

// Request codes of AudioControlRequestGet/Set: Audio Class 2.0 MEM, Audio Class 1.0 GET/SET_MEM.
inline constexpr std::uint8_t kRequestMem = 0x03;
inline constexpr std::uint8_t kRequestGetMemUac1 = 0x85;
inline constexpr std::uint8_t kRequestSetMemUac1 = 0x05;
// Vendor requests that make a device restart into its firmware-download image and back.
inline constexpr std::uint8_t kVendorRequestEnterDfu = 0xF2;
inline constexpr std::uint8_t kVendorRequestLeaveDfu = 0xF3;

// ---- function types, in the order of TUSBAUDIO_FOR_EACH_FUNCTION ----

// Accepts when the library supports the caller's API version; kStatusVersionMismatch otherwise.
using CheckApiVersionFn = Status(TUSBAUDIO_CALL*)(std::uint32_t major, std::uint32_t minor);
// Refreshes the driver's device list (GetDeviceCount and OpenDeviceByIndex work on it).
using EnumerateDevicesFn = Status(TUSBAUDIO_CALL*)();
using GetDeviceCountFn = std::uint32_t(TUSBAUDIO_CALL*)();
using OpenDeviceByIndexFn = Status(TUSBAUDIO_CALL*)(std::uint32_t deviceIndex, Handle* handle);
using CloseDeviceFn = Status(TUSBAUDIO_CALL*)(Handle handle);
using GetDevicePropertiesFn = Status(TUSBAUDIO_CALL*)(Handle handle, DeviceProperties* properties);
// Copies up to bufferSize bytes of the configuration descriptor; *length receives its full length.
using GetUsbConfigDescriptorFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint8_t* buffer, std::uint32_t bufferSize,
                                                         std::uint32_t* length);
using GetDeviceUsbModeFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint32_t* usbMode);
using AudioControlRequestGetFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint8_t entityId, std::uint8_t request,
                                                         std::uint8_t controlSelector, std::uint8_t channelNumber,
                                                         void* data, std::uint32_t dataLength,
                                                         std::uint32_t* bytesTransferred, std::uint32_t timeoutMs);
using AudioControlRequestSetFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint8_t entityId, std::uint8_t request,
                                                         std::uint8_t controlSelector, std::uint8_t channelNumber,
                                                         const void* data, std::uint32_t dataLength,
                                                         std::uint32_t* bytesTransferred, std::uint32_t timeoutMs);
// data may be null when dataLength is 0; bytesTransferred may be null.
using ClassVendorRequestOutFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint32_t recipient,
                                                        std::uint32_t requestType, std::uint8_t request,
                                                        std::uint16_t value, std::uint16_t index,
                                                        std::uint32_t dataLength, const void* data,
                                                        std::uint32_t* bytesTransferred, std::uint32_t timeoutMs);
using ClassVendorRequestInFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint32_t recipient,
                                                       std::uint32_t requestType, std::uint8_t request,
                                                       std::uint16_t value, std::uint16_t index,
                                                       std::uint32_t dataLength, void* data,
                                                       std::uint32_t* bytesTransferred, std::uint32_t timeoutMs);
using SetSampleRateFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint32_t sampleRate);
using GetCurrentSampleRateFn = Status(TUSBAUDIO_CALL*)(Handle handle, std::uint32_t* sampleRate);
// The ASIO functions are driver-wide: instanceIndex 0 is the driver's one ASIO instance.
using GetASIOInstanceInfoFn = Status(TUSBAUDIO_CALL*)(std::uint32_t instanceIndex, AsioInstanceInfo* info);
using SetASIOBufferPreferredSizeFn = Status(TUSBAUDIO_CALL*)(std::uint32_t instanceIndex, std::uint32_t instanceId,
                                                             std::uint32_t bufferSize, std::uint32_t flags);
// A static text for a status code; never null.
using StatusCodeStringAFn = const char*(TUSBAUDIO_CALL*)(Status status);
// The driver copies the image; flags 0.
using LoadFirmwareImageFromBufferFn = Status(TUSBAUDIO_CALL*)(const std::uint8_t* image, std::uint32_t imageSize,
                                                              std::uint32_t flags);
using StartDfuDownloadFn = Status(TUSBAUDIO_CALL*)(std::uint32_t deviceIndex, std::uint32_t target,
                                                   std::uint32_t flags);
// state: kDfuState*; completionStatus: kStatusPending while running, kStatusOk or the failure after.
using GetDfuStatusFn = Status(TUSBAUDIO_CALL*)(std::uint32_t* state, std::uint32_t* bytesDone,
                                               std::uint32_t* bytesTotal, Status* completionStatus);
using UnloadFirmwareImageFn = Status(TUSBAUDIO_CALL*)();
using EndDfuProcFn = Status(TUSBAUDIO_CALL*)();

// Every driver function: X(Name) per function. The exported symbol is "TUSBAUDIO_" #Name and
// its pointer type is tusb::Name##Fn.
#define TUSBAUDIO_FOR_EACH_FUNCTION(X) \
    X(CheckApiVersion)                 \
    X(EnumerateDevices)                \
    X(GetDeviceCount)                  \
    X(OpenDeviceByIndex)               \
    X(CloseDevice)                     \
    X(GetDeviceProperties)             \
    X(GetUsbConfigDescriptor)          \
    X(GetDeviceUsbMode)                \
    X(AudioControlRequestGet)          \
    X(AudioControlRequestSet)          \
    X(ClassVendorRequestOut)           \
    X(ClassVendorRequestIn)            \
    X(SetSampleRate)                   \
    X(GetCurrentSampleRate)            \
    X(GetASIOInstanceInfo)             \
    X(SetASIOBufferPreferredSize)      \
    X(StatusCodeStringA)               \
    X(LoadFirmwareImageFromBuffer)     \
    X(StartDfuDownload)                \
    X(GetDfuStatus)                    \
    X(UnloadFirmwareImage)             \
    X(EndDfuProc)

#define TUSBAUDIO_SYMBOL_NAME(Name) "TUSBAUDIO_" #Name

// The exported names in the order above.
inline constexpr std::string_view kFunctionNames[] = {
#define TUSBAUDIO_NAME_ENTRY(Name) TUSBAUDIO_SYMBOL_NAME(Name),
    TUSBAUDIO_FOR_EACH_FUNCTION(TUSBAUDIO_NAME_ENTRY)
#undef TUSBAUDIO_NAME_ENTRY
};

} // namespace tusb
