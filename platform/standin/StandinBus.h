#pragma once
// Control of the emulated USB bus behind the stand-in driver library (Linux only).
//
// The stand-in library (libtusbaudio_standin.so) implements the driver API of
// platform/driver/TusbAudioApi.h over emulated PELLO and MARSK devices, and feeds the
// system USB services of platform/UsbDeviceServices.h. There is one bus per process: the
// driver functions, the device-interface list and the notifications all see it.
//
// Tests and tools reach the bus with varnel::standin::bus(), which loads the library the
// same way the driver back end does (stand-in registry, then dlopen), so both talk to the
// same instance.

#include "platform/driver/TusbAudioApi.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::standin
{

inline constexpr std::uint16_t kVendorId = 0xE4B9;

enum class Model : std::uint8_t
{
    pello,      // application product ids 0x0004 (0x0002 in macOS streaming mode), DFU 0x000A
    marsk,      // application product id 0x0005, DFU 0x000B
    marskMobile // 0x0006
};

struct FirmwareVersion
{
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t patch = 0;
    friend bool operator==(const FirmwareVersion&, const FirmwareVersion&) = default;
};

// Variants of the configuration descriptor a device reports.
enum class DescriptorVariant : std::uint8_t
{
    normal,           // with the DFU interface (interface 0 in DFU mode)
    noDfuInterface,   // no DFU interface at all
    zeroLength,       // a descriptor with length byte 0 before the DFU interface
    lengthOverBuffer, // the reported total length exceeds the caller's buffer
    tooShort          // a total length of 1 byte
};

struct DeviceSpec
{
    Model model = Model::pello;
    std::string serial{};                      // empty: a new unique serial (PELLO 8, MARSK 12 characters)
    std::uint16_t productId = 0;               // 0: the model's product id for the mode (see Model)
    std::optional<FirmwareVersion> firmware{}; // default: PELLO 1.0.7, MARSK 2.2.5, mobile 1.0.0
    bool dfuMode = false;
    bool listedByDriver = true; // false: present on USB but not in the driver's device list
    DescriptorVariant descriptor = DescriptorVariant::normal;
};

struct DeviceState
{
    int id = 0; // stable for the device's whole life on the bus
    Model model = Model::pello;
    std::uint16_t vendorId = kVendorId;
    std::uint16_t productId = 0;
    std::string serial;
    FirmwareVersion firmware;      // the application firmware
    std::uint16_t bcdRevision = 0; // what the driver reports (in DFU mode the DFU image's form)
    bool dfuMode = false;
    bool listedByDriver = true;
    std::wstring interfacePath; // \\?\USB#VID_..&PID_..#serial#{A5DCBF10-...}
    std::uint32_t sampleRate = 0;
    int enumerations = 1; // how often the device arrived on the bus
    bool onBus = true;    // false while it is away after a held restart
};

// The driver functions, in the order of TUSBAUDIO_FOR_EACH_FUNCTION.
enum class Function : std::uint8_t
{
#define VARNEL_STANDIN_FUNCTION_ENUM(Name) Name,
    TUSBAUDIO_FOR_EACH_FUNCTION(VARNEL_STANDIN_FUNCTION_ENUM)
#undef VARNEL_STANDIN_FUNCTION_ENUM
        count
};

inline std::string_view functionName(Function f)
{
    // Names without the "TUSBAUDIO_" prefix.
    return static_cast<std::size_t>(f) < std::size(tusb::kFunctionNames)
               ? tusb::kFunctionNames[static_cast<std::size_t>(f)].substr(10)
               : std::string_view("?");
}

// An injected failure of one driver function.
struct Fault
{
    tusb::Status status = tusb::kStatusFailed; // returned by the call
    bool zeroBytes = false;                    // the call returns `status` (usually kStatusOk) but transfers no byte
    int times = -1;                            // the number of calls it hits; -1 until cleared
};

// One driver call as the stand-in received it.
//   args: every scalar argument in call order (handles, ids, codes, sizes, time-outs);
//         pointer arguments appear as 0 (null) or 1 (given). GetDeviceCount adds the count
//         it answered; a successful GetDfuStatus adds state, done, total, completion.
//   data: the payload bytes sent (AudioControlRequestSet, ClassVendorRequestOut,
//         LoadFirmwareImageFromBuffer) or answered (AudioControlRequestGet,
//         ClassVendorRequestIn, GetUsbConfigDescriptor); empty otherwise.
struct CallRecord
{
    Function function = Function::count;
    std::vector<std::uint64_t> args = {};
    std::vector<std::uint8_t> data = {};
    tusb::Status result = tusb::kStatusOk;
};

// How the next firmware downloads go.
struct DownloadBehaviour
{
    enum class Outcome : std::uint8_t
    {
        complete,
        stall,
        fail
    };
    Outcome outcome = Outcome::complete;
    int pollsToComplete = 10;                       // GetDfuStatus calls from start to finish
    int failAtPercent = 50;                         // for Outcome::fail; stall stops at the same point
    tusb::Status failStatus = tusb::kStatusTimeout; // completion status of a failed download
};

// How the next measurements of a PELLO go (auto-gain: commands 1 to 3 and the hardware's own;
// denoise: commands 6 to 8). A start resets progress (status byte 36) and result flags (byte 35);
// each status read then advances the progress until it reaches 100, when the flags are set, the
// measurement is no longer active and, after a gain measurement that succeeded, the device holds
// the gain it chose.
struct PelloMeasurementScript
{
    // Status reads from the start to 100; 0: setMeasurementReads, else the device's own pace at
    // the page's 20 ms polls (auto-gain 450 reads, about 9 s; denoise 200, about 4 s).
    int statusReads = 0;
    // At 100: 0x40 success, 0x20 success within limits, 0 failure (no signal, noise too loud).
    std::uint8_t resultFlags = 0x40;
    // The clip counters of the measured inputs (bytes 46, 48) count one clip when the progress
    // first reaches this percentage; -1: no clip.
    int clipAtPercent = -1;
    // The progress stops at this percentage and the measurement never ends; -1: it ends.
    int stallAtPercent = -1;
    // Status reads after the start that still show the previous measurement's progress and
    // flags (a device slow to start); the reset comes with the read after them.
    int staleReads = 0;
    // Milliseconds on the bus clock after the start during which the status still shows the
    // previous measurement (a device slow to take the start command); counted as staleReads are,
    // and the later of the two ends the wait.
    std::uint32_t startDelayMs = 0;
    // The progress of each status read after the reset instead of the pace (values above 100 or
    // going backwards for faulty devices); the last value stays. The measurement ends when it
    // reads exactly 100.
    std::vector<std::uint8_t> progress{};
};

// How a MARSK answers the calibration commands of its DSP event message (byte 0 for input 1,
// byte 1 for input 2: 1 starts a gain calibration, 2 a noise-level calibration). A command
// sets the input's status byte to 0 (busy). The calibration ends at the first status read
// at which `durationMs` have passed on the bus clock and the status reads of
// setMeasurementReads are done: its end writes `result` into the status byte and, for a gain
// calibration with result 1, `foundGainDb` into the input's gain setting.
struct CalibrationBehaviour
{
    bool answers = true;     // false: the device ignores the commands; the status byte keeps its value
    std::uint8_t result = 1; // 1 gain calibrated, 241 no signal, any other byte as a firmware might send it
    std::uint32_t durationMs = 0;
    double foundGainDb = 30.0;
    bool clipping = false; // while one runs, the input's clip counter climbs on every levels read
};

// Receives arrival (true) and removal (false) of a device interface.
using NotificationSink = std::function<void(bool arrived, const std::wstring& interfacePath)>;

class IStandinBus
{
public:
    // ---- devices on the bus ----
    // Plugs a device in (arrival notification) and returns its id.
    virtual int plug(const DeviceSpec& spec) = 0;
    // Unplugs it (removal notification); false for an unknown id.
    virtual bool unplug(int deviceId) = 0;
    // Unplugs every device and restores every driver-wide setting, fault and behaviour to
    // its default; clears the call log. Notification sinks stay.
    virtual void reset() = 0;
    virtual std::vector<DeviceState> devices() = 0;
    virtual std::optional<DeviceState> device(int deviceId) = 0;
    // The device whose serial starts with the given text, case-insensitively.
    virtual std::optional<int> findBySerial(std::string_view serial) = 0;
    // The present device-interface paths, in plug order.
    virtual std::vector<std::wstring> presentInterfacePaths() = 0;
    virtual int addNotificationSink(NotificationSink sink) = 0;
    virtual void removeNotificationSink(int sinkId) = 0;

    // ---- the hardware side of a device ----
    // A message's bytes as the device holds them (address = (API version << 8) | id), without
    // the side effects of a read; empty for an unknown device or message.
    virtual std::vector<std::uint8_t> memory(int deviceId, std::uint16_t address) = 0;
    // A change made on the device itself (a knob, a button, a plugged cable): writes bytes
    // into a message's store; false for an unknown device/message or bytes past its end.
    virtual bool changeOnHardware(int deviceId, std::uint16_t address, std::size_t offset,
                                  std::span<const std::uint8_t> bytes) = 0;
    // Meters move on every status/levels read unless frozen: a quiet signal that never clips,
    // with the MARSK processors' readings following their switches and settings.
    virtual bool setMetersMoving(int deviceId, bool moving) = 0;
    // PELLO: a measurement started with the device's own button (status byte 37 is 1 while it runs).
    virtual bool startHardwareMeasurement(int deviceId) = 0;
    // PELLO: a press of the custom button (status byte 38 changes), which does what its
    // short-press action in the settings says (mute, dim, mono, preamp style, brightness).
    virtual bool pressCustomButton(int deviceId) = 0;
    // PELLO: after a USB mode switch the device leaves the bus at once and comes back under its
    // new product id at once; while held it stays away until returnToBus (a slow restart, or,
    // never returned, a device that does not come back).
    virtual bool setHoldAfterRestart(int deviceId, bool hold) = 0;
    // Brings a device that left the bus on a restart back; false when it is on the bus.
    virtual bool returnToBus(int deviceId) = 0;
    // Status reads a PELLO measurement or a MARSK calibration takes until it ends.
    virtual bool setMeasurementReads(int deviceId, int statusReads) = 0;
    // PELLO: result flags (status byte 35) at the end of a measurement; default 0x40.
    virtual bool setMeasurementResultFlags(int deviceId, std::uint8_t flags) = 0;
    // PELLO: how the following measurements go (until the next script or reset); false for a
    // device of another model or an unknown id.
    virtual bool scriptPelloMeasurement(int deviceId, const PelloMeasurementScript& script) = 0;
    // MARSK: calibration status at the end of a calibration; default 1 (241 = no signal).
    virtual bool setCalibrationResult(int deviceId, std::uint8_t status) = 0;
    // MARSK: the whole answer to calibration commands (the result is the one above).
    virtual bool setCalibrationBehaviour(int deviceId, CalibrationBehaviour behaviour) = 0;
    // MARSK: a cable plugged into the aux input or pulled (status byte 0; plugged by default).
    virtual bool setAuxConnected(int deviceId, bool connected) = 0;
    // MARSK: the state of the mobile port (status byte 6; 1 = a phone connected, the default).
    virtual bool setMobileStatus(int deviceId, std::uint8_t status) = 0;
    // Lists or hides the device in the driver's device list (it stays on USB).
    virtual bool setListedByDriver(int deviceId, bool listed) = 0;
    virtual bool setDescriptorVariant(int deviceId, DescriptorVariant variant) = 0;
    // Firmware the device runs after its next download when the image carries no version
    // marker (the bytes "VRNFW" followed by major, minor, patch).
    virtual bool setNextFirmware(int deviceId, FirmwareVersion version) = 0;

    // ---- the driver ----
    // Makes a function fail; address limits the fault to one message address
    // ((API version << 8) | id) of AudioControlRequestGet/Set.
    virtual void injectFault(Function function, Fault fault, std::optional<std::uint16_t> address = std::nullopt) = 0;
    virtual void clearFaults() = 0;
    virtual void setDownloadBehaviour(DownloadBehaviour behaviour) = 0;
    // The bus clock in milliseconds that timed device behaviour (calibrations) reads; an empty
    // function restores the steady clock, and so does reset(). The clock is called under the
    // bus lock: it must not call the bus.
    virtual void setClock(std::function<std::uint64_t()> milliseconds) = 0;
    // The driver-wide ASIO buffer size in frames (default 512).
    virtual std::uint32_t asioBufferSize() = 0;
    virtual void setAsioBufferSize(std::uint32_t frames) = 0;

    // ---- call log (the newest `limit` calls; default 2000) ----
    virtual std::vector<CallRecord> callLog() = 0;
    virtual void clearCallLog() = 0;
    virtual void setCallLogLimit(std::size_t limit) = 0;

protected:
    ~IStandinBus() = default;
};

// The bus of this process, loading the stand-in library if needed; null when the stand-in
// registry names no loadable stand-in library.
IStandinBus* findBus();
// The same; throws std::runtime_error when there is none.
IStandinBus& bus();

// One line per call, e.g. "AudioControlRequestGet(1, 0x33, 0x3, 0x1, 0x11, 0x1, 0xc0, 0x1, 0x1f4)
// -> 0x0 [192 bytes]".
inline std::string describe(const CallRecord& record)
{
    std::string text(functionName(record.function));
    text += '(';
    char number[24];
    for (std::size_t i = 0; i < record.args.size(); ++i)
    {
        std::snprintf(number, sizeof number, "%s%#llx", i == 0 ? "" : ", ",
                      static_cast<unsigned long long>(record.args[i]));
        text += number;
    }
    std::snprintf(number, sizeof number, ") -> %#x", record.result);
    text += number;
    if (!record.data.empty())
        text += " [" + std::to_string(record.data.size()) + " bytes]";
    return text;
}

} // namespace varnel::standin
