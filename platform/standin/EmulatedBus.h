#pragma once
// The emulated USB bus of one process: the plugged devices, the driver's view of them
// (device list, handles, faults, call log, ASIO instance, firmware download) and the
// notifications of devices arriving and leaving. All members are thread-safe.

#include "platform/standin/EmulatedDevice.h"
#include "platform/standin/StandinBus.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <span>

namespace varnel::standin
{

class EmulatedBus final : public IStandinBus
{
public:
    // The process's bus, created on first use with the start-up devices
    // (VARNEL_STANDIN_DEVICES, default one MARSK and one PELLO). Never destroyed.
    static EmulatedBus& instance();

    // ---- IStandinBus ----
    int plug(const DeviceSpec& spec) override;
    bool unplug(int deviceId) override;
    void reset() override;
    std::vector<DeviceState> devices() override;
    std::optional<DeviceState> device(int deviceId) override;
    std::optional<int> findBySerial(std::string_view serial) override;
    std::vector<std::wstring> presentInterfacePaths() override;
    int addNotificationSink(NotificationSink sink) override;
    void removeNotificationSink(int sinkId) override;
    std::vector<std::uint8_t> memory(int deviceId, std::uint16_t address) override;
    bool changeOnHardware(int deviceId, std::uint16_t address, std::size_t offset,
                          std::span<const std::uint8_t> bytes) override;
    bool setMetersMoving(int deviceId, bool moving) override;
    bool startHardwareMeasurement(int deviceId) override;
    bool pressCustomButton(int deviceId) override;
    bool setHoldAfterRestart(int deviceId, bool hold) override;
    bool returnToBus(int deviceId) override;
    bool setMeasurementReads(int deviceId, int statusReads) override;
    bool setMeasurementResultFlags(int deviceId, std::uint8_t flags) override;
    bool scriptPelloMeasurement(int deviceId, const PelloMeasurementScript& script) override;
    bool setCalibrationResult(int deviceId, std::uint8_t status) override;
    bool setCalibrationBehaviour(int deviceId, CalibrationBehaviour behaviour) override;
    bool setAuxConnected(int deviceId, bool connected) override;
    bool setMobileStatus(int deviceId, std::uint8_t status) override;
    bool setListedByDriver(int deviceId, bool listed) override;
    bool setDescriptorVariant(int deviceId, DescriptorVariant variant) override;
    bool setNextFirmware(int deviceId, FirmwareVersion version) override;
    void injectFault(Function function, Fault fault, std::optional<std::uint16_t> address) override;
    void clearFaults() override;
    void setDownloadBehaviour(DownloadBehaviour behaviour) override;
    void setClock(std::function<std::uint64_t()> milliseconds) override;
    std::uint32_t asioBufferSize() override;
    void setAsioBufferSize(std::uint32_t frames) override;
    std::vector<CallRecord> callLog() override;
    void clearCallLog() override;
    void setCallLogLimit(std::size_t limit) override;

    // ---- driver functions (see platform/driver/TusbAudioApi.h) ----
    tusb::Status checkApiVersion(std::uint32_t major, std::uint32_t minor);
    tusb::Status enumerateDevices();
    std::uint32_t getDeviceCount();
    tusb::Status openDeviceByIndex(std::uint32_t index, tusb::Handle* handle);
    tusb::Status closeDevice(tusb::Handle handle);
    tusb::Status getDeviceProperties(tusb::Handle handle, tusb::DeviceProperties* properties);
    tusb::Status getUsbConfigDescriptor(tusb::Handle handle, std::uint8_t* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* length);
    tusb::Status getDeviceUsbMode(tusb::Handle handle, std::uint32_t* mode);
    tusb::Status audioControlRequestGet(tusb::Handle handle, std::uint8_t entity, std::uint8_t request,
                                        std::uint8_t selector, std::uint8_t channel, void* data, std::uint32_t length,
                                        std::uint32_t* transferred, std::uint32_t timeoutMs);
    tusb::Status audioControlRequestSet(tusb::Handle handle, std::uint8_t entity, std::uint8_t request,
                                        std::uint8_t selector, std::uint8_t channel, const void* data,
                                        std::uint32_t length, std::uint32_t* transferred, std::uint32_t timeoutMs);
    tusb::Status classVendorRequest(bool out, tusb::Handle handle, std::uint32_t recipient, std::uint32_t type,
                                    std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                    std::uint32_t length, void* data, std::uint32_t* transferred,
                                    std::uint32_t timeoutMs);
    tusb::Status setSampleRate(tusb::Handle handle, std::uint32_t rate);
    tusb::Status getCurrentSampleRate(tusb::Handle handle, std::uint32_t* rate);
    tusb::Status getAsioInstanceInfo(std::uint32_t instanceIndex, tusb::AsioInstanceInfo* info);
    tusb::Status setAsioBufferPreferredSize(std::uint32_t instanceIndex, std::uint32_t instanceId, std::uint32_t size,
                                            std::uint32_t flags);
    const char* statusCodeString(tusb::Status status);
    tusb::Status loadFirmwareImage(const std::uint8_t* image, std::uint32_t size, std::uint32_t flags);
    tusb::Status startDfuDownload(std::uint32_t deviceIndex, std::uint32_t target, std::uint32_t flags);
    tusb::Status getDfuStatus(std::uint32_t* state, std::uint32_t* done, std::uint32_t* total,
                              tusb::Status* completion);
    tusb::Status unloadFirmwareImage();
    tusb::Status endDfuProc();

    static constexpr std::uint32_t kAsioInstanceId = 0x5A17;

private:
    EmulatedBus();
    class Scope;

    struct HandleTarget
    {
        int deviceId;
        int generation;
    };
    struct Download
    {
        std::vector<std::uint8_t> image;
        bool imageLoaded = false;
        bool started = false;
        int deviceId = 0;
        std::uint32_t state = tusb::kDfuStateIdle;
        std::uint32_t done = 0;
        std::uint32_t total = 0;
        int polls = 0;
        tusb::Status completion = tusb::kStatusOk;
    };

    // When a driver function takes an injected fault of its own. It matters: a fault's
    // `times` counts the calls that took it.
    enum class FaultRule
    {
        answersFirst,   // taken first; answers in place of the function, even on a dead handle
        afterHandle,    // taken on every call, but a dead handle answers first
        openDeviceOnly, // taken only on an open device
        own,            // the function takes its faults itself, or has none
    };

    // What a call's record starts with: the function, its arguments and the payload it sends.
    struct CallStart
    {
        Function function;
        std::initializer_list<std::uint64_t> args;
        std::span<const std::uint8_t> data = {};
    };

    // The frame of every driver function: under the bus lock, the call's record (function,
    // arguments, data) meets an injected fault as the rule says, else the body gives the
    // status; then the record goes into the log. Body: tusb::Status(CallRecord&).
    template <typename Body>
    tusb::Status driverCall(CallStart start, FaultRule rule, Body body);
    // The same for a function on a device handle: a dead handle answers with its status, and
    // the body runs only on the open device. Body: tusb::Status(EmulatedDevice&, CallRecord&).
    template <typename Body>
    tusb::Status deviceCall(CallStart start, tusb::Handle handle, FaultRule rule, Body body,
                            std::optional<std::uint16_t> address = std::nullopt);
    // Runs a change of one plugged device under the bus lock. False when no device has the id
    // or the change refuses (returns false). Change: void(EmulatedDevice&) or bool(EmulatedDevice&).
    template <typename Change>
    bool changeDevice(int deviceId, Change change);

    EmulatedDevice* findDevice(int deviceId);
    // The device behind an open handle, or the status of a dead handle.
    EmulatedDevice* deviceFor(tusb::Handle handle, tusb::Status& status);
    std::optional<Fault> takeFault(Function function, std::optional<std::uint16_t> address = std::nullopt);
    // Puts the working record into the log (where it takes the place of the oldest one, whose
    // storage the next call reuses); nothing when the log keeps no calls.
    void recordWorkingCall();
    // The log's records from the oldest on.
    void unwindLog();
    void arrive(EmulatedDevice& device);
    void depart(EmulatedDevice& device);
    DeviceState stateOf(const EmulatedDevice& device) const;
    std::string newSerial(Model model);
    void refreshDriverList();
    // One status poll of a running firmware download: progress as the download behaviour
    // says, and its end.
    void advanceDownload();
    void restoreDefaults();
    // The bus clock (under the lock).
    std::uint64_t now();

    std::mutex mutex;
    std::map<int, std::unique_ptr<EmulatedDevice>> plugged; // by id = plug order
    int nextDeviceId = 1;
    int serialCounter = 0;
    std::vector<HandleTarget> driverList;
    std::map<tusb::Handle, HandleTarget> handles;
    tusb::Handle nextHandle = 1;
    std::map<std::pair<Function, int>, Fault> faults; // address -1 = any
    DownloadBehaviour downloadBehaviour;
    Download download;
    std::uint32_t asioFrames = 512;
    std::function<std::uint64_t()> clock; // empty: the steady clock
    // The call being made: its record is filled in place, in storage kept from earlier calls, so
    // that a device polled every 20 ms makes the heap work for none of its calls.
    CallRecord workingCall;
    // A ring of records once full: the oldest at logStart.
    std::vector<CallRecord> log;
    std::size_t logStart = 0;
    // The newest calls that tests look back on (a few dozen poll ticks of a page); more would only
    // grow the memory of a program run over the emulated devices for its first minutes.
    static constexpr std::size_t defaultLogLimit = 2000;
    std::size_t logLimit = defaultLogLimit;
    std::map<int, std::shared_ptr<NotificationSink>> sinks;
    int nextSinkId = 1;
    std::vector<std::pair<bool, std::wstring>> pendingNotifications;
};

} // namespace varnel::standin
