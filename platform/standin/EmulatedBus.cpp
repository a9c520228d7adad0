/*
 * Emulates a bus of VARNEL USB devices and the driver API a program calls to reach them, so the
 * program can run against scripted hardware. Every public method holds the bus mutex through a
 * Scope for one operation. Plugging, unplugging, restarts and downloads queue arrival and removal
 * notes, which the Scope hands to the registered sinks once the lock is released. Driver functions
 * go through driverCall, which fills a working call record, applies injected faults according to a
 * FaultRule, runs the body and files the record into a bounded ring log. Handles bind a device id
 * to its generation, so after any restart the handles opened before it answer "device removed",
 * while hardware-side setters change device state in between calls.
 */
#include "platform/standin/EmulatedBus.h"

#include "platform/standin/ControlCommands.h"
#include "platform/standin/ControlServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace varnel::standin
{

// Holds the bus lock for one operation and, once it is released, delivers the arrival and
// removal notifications the operation caused (sinks run without the lock, so they may call
// back into the bus).
class EmulatedBus::Scope
{
public:
    // The mutex is a plain std::mutex, so code running inside a Scope must use the unlocked
    // helpers (findDevice, arrive, depart, takeFault, now) and never call another public method of
    // the bus, or it would lock the same mutex twice.
    explicit Scope(EmulatedBus& b) : bus(b), lock(b.mutex) {}
    ~Scope()
    {
        if (bus.pendingNotifications.empty())
            return;
        // Moving the queue out and clearing it leaves the bus queue empty for notes that sinks
        // cause while they run; those notes are delivered by the Scope of the nested call that
        // queued them.
        auto notes = std::move(bus.pendingNotifications);
        bus.pendingNotifications.clear();
        // Sinks are copied as shared pointers while still locked, so a sink removed during
        // delivery stays alive until this loop ends, and a sink added meanwhile does not get this
        // batch.
        std::vector<std::shared_ptr<NotificationSink>> targets;
        for (const auto& [id, sink] : bus.sinks)
            targets.push_back(sink);
        lock.unlock();
        // Each note goes to every sink in turn, in the order the operation queued them, e.g. the
        // removal of a restarted device before its arrival under the new path.
        for (const auto& [arrived, path] : notes)
            for (const auto& sink : targets)
                (*sink)(arrived, path);
    }

private:
    EmulatedBus& bus;
    std::unique_lock<std::mutex> lock;
};

namespace
{

// The entity id that every audio control request must name; a request naming any other entity
// stalls.
constexpr std::uint8_t kEntity = 0x33;
// The only rates setSampleRate accepts; any other rate is answered as an invalid parameter.
constexpr std::uint32_t kSampleRates[] = {44100, 48000, 88200, 96000};

// Compares bytes case-insensitively, one ASCII letter at a time; findBySerial uses it so a short,
// lower-case prefix such as "pl00" finds "PL000001". An empty prefix matches any text.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The payload a call sends, for its record; none when the pointer is null.
std::span<const std::uint8_t> sentBytes(const void* data, std::uint32_t length)
{
    if (data == nullptr)
        return {};
    return {static_cast<const std::uint8_t*>(data), length};
}

// Clears the whole field, then widens each byte to one UTF-16 unit without decoding, so multi-byte
// UTF-8 text comes out as several units. Longer text is cut at the field size, and text exactly as
// long as the field leaves no terminating zero.
void copyText(char16_t (&target)[tusb::kDeviceTextChars], std::string_view text)
{
    std::fill(std::begin(target), std::end(target), u'\0');
    for (std::size_t i = 0; i < text.size() && i < tusb::kDeviceTextChars; ++i)
        target[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

} // namespace

EmulatedBus& EmulatedBus::instance()
{
    // Built once on first use by thread-safe static initialisation and never deleted. Without
    // VARNEL_STANDIN_DEVICES one marsk and one pello are plugged; the control socket starts unless
    // VARNEL_STANDIN_CONTROL is exactly "off", so any other value keeps it on.
    static EmulatedBus* const bus = [] {
        auto* created = new EmulatedBus();
        const char* devices = std::getenv("VARNEL_STANDIN_DEVICES");
        plugStartupDevices(*created, devices != nullptr ? devices : "marsk; pello");
        const char* control = std::getenv("VARNEL_STANDIN_CONTROL");
        if (control == nullptr || std::string_view(control) != "off")
            startControlServer(*created);
        return created;
    }();
    return *bus;
}

EmulatedBus::EmulatedBus() = default;

// ---------------------------------------------------------------- devices on the bus

std::string EmulatedBus::newSerial(Model model)
{
    char text[16];
    // The counter grows before formatting, so the first generated serial uses 1, e.g. "PL000001"
    // for a pello; every other model gets "MK", the counter and a fixed four-digit hex suffix.
    // reset() does not restart this counter.
    ++serialCounter;
    if (model == Model::pello)
        std::snprintf(text, sizeof text, "PL%06X", serialCounter);
    else
        std::snprintf(text, sizeof text, "MK%06X%04X", serialCounter, 0xC0DE);
    return text;
}

int EmulatedBus::plug(const DeviceSpec& spec)
{
    Scope scope(*this);
    // Ids come from a counter that reset() leaves alone, so an id is never handed out twice and
    // the id of an unplugged device stays unknown.
    const int id = nextDeviceId++;
    auto device = std::make_unique<EmulatedDevice>(id, spec, spec.serial.empty() ? newSerial(spec.model) : spec.serial);
    // arrive counts this first appearance, so a freshly plugged device reports one enumeration.
    device->enumerations = 0;
    arrive(*device);
    plugged.emplace(id, std::move(device));
    return id;
}

bool EmulatedBus::unplug(int deviceId)
{
    Scope scope(*this);
    auto* device = findDevice(deviceId);
    if (device == nullptr)
        return false;
    // depart runs before erase because it reads the device's interface path for the removal note,
    // and erasing destroys the device.
    depart(*device);
    plugged.erase(deviceId);
    return true;
}

void EmulatedBus::reset()
{
    Scope scope(*this);
    // Each device leaves with its own removal note before the map is emptied; restoreDefaults then
    // drops handles, faults, download state, clock and log, while sinks and the id, handle and
    // serial counters are kept.
    for (auto& [id, device] : plugged)
        depart(*device);
    plugged.clear();
    restoreDefaults();
}

void EmulatedBus::restoreDefaults()
{
    driverList.clear();
    handles.clear();
    faults.clear();
    downloadBehaviour = {};
    download = {};
    // The buffer size getAsioInstanceInfo reports until setAsioBufferSize or
    // setAsioBufferPreferredSize changes it.
    asioFrames = 512;
    clock = nullptr;
    log.clear();
    logStart = 0;
    logLimit = defaultLogLimit;
}

void EmulatedBus::arrive(EmulatedDevice& device)
{
    // The count feeds DeviceState.enumerations, so a test can tell how often a device reappeared
    // after restarts.
    ++device.enumerations;
    pendingNotifications.emplace_back(true, device.interfacePath());
}

void EmulatedBus::depart(EmulatedDevice& device)
{
    // Raising the generation makes every handle and driver list entry taken before stale, even
    // when no note is sent.
    ++device.generation;
    if (device.onBus) // one away after a held restart has said goodbye already
        pendingNotifications.emplace_back(false, device.interfacePath());
}

EmulatedDevice* EmulatedBus::findDevice(int deviceId)
{
    const auto it = plugged.find(deviceId);
    return it == plugged.end() ? nullptr : it->second.get();
}

DeviceState EmulatedBus::stateOf(const EmulatedDevice& d) const
{
    DeviceState s;
    s.id = d.id;
    s.model = d.model;
    s.productId = d.productId;
    s.serial = d.serial;
    s.firmware = d.firmware;
    s.bcdRevision = d.bcdRevision();
    s.dfuMode = d.dfuMode;
    s.listedByDriver = d.listedByDriver;
    s.interfacePath = d.interfacePath();
    s.sampleRate = d.sampleRate;
    s.enumerations = d.enumerations;
    s.onBus = d.onBus;
    return s;
}

std::vector<DeviceState> EmulatedBus::devices()
{
    Scope scope(*this);
    std::vector<DeviceState> result;
    for (const auto& [id, device] : plugged)
        result.push_back(stateOf(*device));
    return result;
}

std::optional<DeviceState> EmulatedBus::device(int deviceId)
{
    Scope scope(*this);
    if (auto* d = findDevice(deviceId))
        return stateOf(*d);
    return std::nullopt;
}

std::optional<int> EmulatedBus::findBySerial(std::string_view serial)
{
    Scope scope(*this);
    // The first match in map iteration order wins when several serials share the prefix.
    for (const auto& [id, device] : plugged)
        if (startsWithNoCase(device->serial, serial))
            return id;
    return std::nullopt;
}

// Lists only devices on the bus now; one held off after a restart is left out until returnToBus.
std::vector<std::wstring> EmulatedBus::presentInterfacePaths()
{
    Scope scope(*this);
    std::vector<std::wstring> paths;
    for (const auto& [id, device] : plugged)
        if (device->onBus)
            paths.push_back(device->interfacePath());
    return paths;
}

int EmulatedBus::addNotificationSink(NotificationSink sink)
{
    Scope scope(*this);
    const int id = nextSinkId++;
    // Stored as a shared pointer so the Scope destructor can still call it after releasing the
    // lock, even if it is removed meanwhile.
    sinks.emplace(id, std::make_shared<NotificationSink>(std::move(sink)));
    return id;
}

void EmulatedBus::removeNotificationSink(int sinkId)
{
    Scope scope(*this);
    // Takes effect for batches snapshotted later; a batch already being delivered still reaches
    // this sink.
    sinks.erase(sinkId);
}

// ---------------------------------------------------------------- hardware side

std::vector<std::uint8_t> EmulatedBus::memory(int deviceId, std::uint16_t address)
{
    Scope scope(*this);
    auto* device = findDevice(deviceId);
    // Returns a copy of the message bytes at this address; an unknown device or address gives an
    // empty vector.
    auto* bytes = device != nullptr ? device->store(address) : nullptr;
    return bytes != nullptr ? *bytes : std::vector<std::uint8_t>{};
}

bool EmulatedBus::changeOnHardware(int deviceId, std::uint16_t address, std::size_t offset,
                                   std::span<const std::uint8_t> bytes)
{
    Scope scope(*this);
    auto* device = findDevice(deviceId);
    auto* target = device != nullptr ? device->store(address) : nullptr;
    // Written as two comparisons so offset plus size cannot overflow: with an 8-byte message,
    // offset 6 and 3 bytes, 3 > 8 - 6 refuses the change. The bytes go straight into memory, so
    // none of the device's write handling, such as a restart, follows.
    if (target == nullptr || offset > target->size() || bytes.size() > target->size() - offset)
        return false;
    std::copy(bytes.begin(), bytes.end(), target->begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

template <typename Change>
bool EmulatedBus::changeDevice(int deviceId, Change change)
{
    Scope scope(*this);
    auto* device = findDevice(deviceId);
    if (device == nullptr)
        return false;
    // A change that returns nothing succeeds whenever the device exists; one that returns bool
    // decides the result, e.g. refusing a model it does not apply to.
    if constexpr (std::is_void_v<std::invoke_result_t<Change&, EmulatedDevice&>>)
    {
        change(*device);
        return true;
    }
    else
        return change(*device);
}

bool EmulatedBus::setMetersMoving(int deviceId, bool moving)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { device.metersMoving = moving; });
}

bool EmulatedBus::startHardwareMeasurement(int deviceId)
{
    return changeDevice(deviceId, [this](EmulatedDevice& device) {
        if (device.model != Model::pello || device.dfuMode)
            return false;
        // The measurement is timestamped with now(), which a clock set through setClock can drive
        // step by step.
        device.startMeasurement(PelloCommand::autoGainMicPlusInst, true, now());
        return true;
    });
}

bool EmulatedBus::setHoldAfterRestart(int deviceId, bool hold)
{
    return changeDevice(deviceId, [hold](EmulatedDevice& device) { device.holdAfterRestart = hold; });
}

bool EmulatedBus::returnToBus(int deviceId)
{
    return changeDevice(deviceId, [this](EmulatedDevice& device) {
        // Only a device held off the bus after a restart can return; its arrival note uses its
        // current interface path.
        if (device.onBus)
            return false;
        device.onBus = true;
        arrive(device);
        return true;
    });
}

bool EmulatedBus::pressCustomButton(int deviceId)
{
    return changeDevice(deviceId, [](EmulatedDevice& device) {
        if (device.model != Model::pello)
            return false;
        device.pressCustomButton();
        return true;
    });
}

bool EmulatedBus::setMeasurementReads(int deviceId, int statusReads)
{
    // At least one status read is kept, so zero or negative values become 1.
    return changeDevice(deviceId, [&](EmulatedDevice& device) { device.measurementReads = std::max(1, statusReads); });
}

bool EmulatedBus::setMeasurementResultFlags(int deviceId, std::uint8_t flags)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { device.pelloScript.resultFlags = flags; });
}

bool EmulatedBus::scriptPelloMeasurement(int deviceId, const PelloMeasurementScript& script)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) {
        if (device.model != Model::pello)
            return false;
        device.pelloScript = script;
        return true;
    });
}

bool EmulatedBus::setCalibrationResult(int deviceId, std::uint8_t status)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { device.calibration.result = status; });
}

bool EmulatedBus::setCalibrationBehaviour(int deviceId, CalibrationBehaviour behaviour)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) {
        if (device.model != Model::marsk)
            return false;
        device.calibration = behaviour;
        return true;
    });
}

void EmulatedBus::setClock(std::function<std::uint64_t()> milliseconds)
{
    Scope scope(*this);
    // The clock is called while the bus lock is held, so it must not call back into the bus.
    clock = std::move(milliseconds);
}

std::uint64_t EmulatedBus::now()
{
    if (clock)
        return clock();
    // Without a clock, steady_clock milliseconds are used; they only serve for differences between
    // reads.
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

bool EmulatedBus::setAuxConnected(int deviceId, bool connected)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { return device.setAuxConnected(connected); });
}

bool EmulatedBus::setMobileStatus(int deviceId, std::uint8_t status)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { return device.setMobileStatus(status); });
}

bool EmulatedBus::setListedByDriver(int deviceId, bool listed)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { device.listedByDriver = listed; });
}

bool EmulatedBus::setDescriptorVariant(int deviceId, DescriptorVariant variant)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { device.descriptor = variant; });
}

bool EmulatedBus::setNextFirmware(int deviceId, FirmwareVersion version)
{
    return changeDevice(deviceId, [&](EmulatedDevice& device) { device.nextFirmware = version; });
}

// ---------------------------------------------------------------- driver settings, faults, log

void EmulatedBus::injectFault(Function function, Fault fault, std::optional<std::uint16_t> address)
{
    Scope scope(*this);
    // Faults are keyed by function and address, -1 standing for any address; a second injection
    // for the same key replaces the first.
    faults[{function, address ? int{*address} : -1}] = fault;
}

void EmulatedBus::clearFaults()
{
    Scope scope(*this);
    faults.clear();
}

void EmulatedBus::setDownloadBehaviour(DownloadBehaviour behaviour)
{
    Scope scope(*this);
    downloadBehaviour = behaviour;
}

std::uint32_t EmulatedBus::asioBufferSize()
{
    Scope scope(*this);
    return asioFrames;
}

void EmulatedBus::setAsioBufferSize(std::uint32_t frames)
{
    Scope scope(*this);
    asioFrames = frames;
}

std::vector<CallRecord> EmulatedBus::callLog()
{
    Scope scope(*this);
    // Rotates the ring so the oldest record comes first in the returned copy.
    unwindLog();
    return log;
}

void EmulatedBus::clearCallLog()
{
    Scope scope(*this);
    log.clear();
    logStart = 0;
}

void EmulatedBus::setCallLogLimit(std::size_t limit)
{
    Scope scope(*this);
    // Unwinding first makes the front of the vector the oldest record, so trimming drops the
    // oldest ones and later appends land after the newest: 5 records and a limit of 3 keep the
    // last 3. A limit of 0 empties the log and stops recording.
    unwindLog();
    logLimit = limit;
    if (log.size() > logLimit)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - logLimit));
}

void EmulatedBus::unwindLog()
{
    // logStart marks the oldest record once the log is full; e.g. records D, B, C with logStart 1
    // rotate to B, C, D.
    std::rotate(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(logStart), log.end());
    logStart = 0;
}

std::optional<Fault> EmulatedBus::takeFault(Function function, std::optional<std::uint16_t> address)
{
    // A fault for the exact address wins over one for any address; calls without an address only
    // see the any-address fault.
    auto it = address ? faults.find({function, int{*address}}) : faults.end();
    if (it == faults.end())
        it = faults.find({function, -1});
    if (it == faults.end())
        return std::nullopt;
    const Fault fault = it->second;
    // A positive times counts down and the fault goes at zero, so times 2 answers two calls; a
    // times of zero or less keeps the fault for every later call.
    if (it->second.times > 0 && --it->second.times == 0)
        faults.erase(it);
    return fault;
}

void EmulatedBus::recordWorkingCall()
{
    if (logLimit == 0)
        return;
    // Below the limit the record is appended and workingCall starts empty; once full, the log
    // becomes a ring.
    if (log.size() < logLimit)
    {
        // Filling the log: the next call starts a record of its own.
        log.push_back(std::move(workingCall));
        workingCall = {};
        return;
    }
    // The new record replaces the oldest slot and the oldest record moves into workingCall, whose
    // fields the next driverCall overwrites. With a limit of 3 and records A, B, C, D replaces A
    // and logStart becomes 1.
    std::swap(log[logStart], workingCall);
    logStart = (logStart + 1) % log.size();
}

// Tells a handle never issued or already closed (invalid handle) from one whose device was
// unplugged or restarted since it was opened (device removed).
EmulatedDevice* EmulatedBus::deviceFor(tusb::Handle handle, tusb::Status& status)
{
    const auto it = handles.find(handle);
    if (it == handles.end())
    {
        status = tusb::kStatusInvalidHandle;
        return nullptr;
    }
    auto* device = findDevice(it->second.deviceId);
    if (device == nullptr || device->generation != it->second.generation)
    {
        status = tusb::kStatusDeviceRemoved;
        return nullptr;
    }
    status = tusb::kStatusOk;
    return device;
}

void EmulatedBus::advanceDownload()
{
    const auto& b = downloadBehaviour;
    ++download.polls;
    // Each poll adds 100 / pollsToComplete percent with integer rounding: with 3 polls progress
    // reads 33, 66, 100; a pollsToComplete of 0 or less counts as 1.
    const int steps = std::max(1, b.pollsToComplete);
    int percent = std::min(100, download.polls * 100 / steps);
    const bool stopsEarly = b.outcome != DownloadBehaviour::Outcome::complete;
    // Any outcome other than complete caps progress at failAtPercent; only fail then ends the
    // download, other outcomes stay downloading at that percentage on every later poll.
    if (stopsEarly)
        percent = std::min(percent, std::clamp(b.failAtPercent, 0, 100));
    // Computed in 64 bits so total times 100 cannot overflow: a 1000-byte image at 25 percent
    // reports 250 done.
    download.done = static_cast<std::uint32_t>(std::uint64_t{download.total} * percent / 100);
    auto* device = findDevice(download.deviceId);
    if (device == nullptr)
    {
        download.state = tusb::kDfuStateFailed;
        download.completion = tusb::kStatusDeviceRemoved;
    }
    else if (b.outcome == DownloadBehaviour::Outcome::fail && percent >= std::clamp(b.failAtPercent, 0, 100))
    {
        download.state = tusb::kDfuStateFailed;
        download.completion = b.failStatus; // the device stays in its DFU image
    }
    else if (!stopsEarly && percent >= 100)
    {
        download.state = tusb::kDfuStateFinished;
        download.completion = tusb::kStatusOk;
        // The device leaves under its DFU path and arrives with the new firmware, raising its
        // generation, so handles opened before go stale.
        depart(*device);
        device->finishDownload(download.image);
        arrive(*device);
    }
}

void EmulatedBus::refreshDriverList()
{
    // Snapshots listed, on-bus devices with their generation; openDeviceByIndex and
    // startDfuDownload index into this list until the next enumerateDevices, and an entry goes
    // stale when its device restarts.
    driverList.clear();
    for (const auto& [id, device] : plugged)
        if (device->listedByDriver && device->onBus)
            driverList.push_back({id, device->generation});
}

// ---------------------------------------------------------------- driver functions

template <typename Body>
tusb::Status EmulatedBus::driverCall(CallStart start, FaultRule rule, Body body)
{
    Scope scope(*this);
    auto& rec = workingCall;
    rec.function = start.function;
    rec.args.assign(start.args.begin(), start.args.end());
    rec.data.assign(start.data.begin(), start.data.end());
    rec.result = tusb::kStatusOk;
    // Only answersFirst makes the call take a function-wide fault here, and a fault found replaces
    // the result so the body never runs; with any other rule the body takes its faults itself,
    // e.g. by address.
    const auto fault = rule == FaultRule::answersFirst ? takeFault(rec.function) : std::nullopt;
    rec.result = fault ? fault->status : body(rec);
    const auto result = rec.result;
    // Every call is recorded, faulted or not, before the Scope releases the lock.
    recordWorkingCall();
    return result;
}

template <typename Body>
tusb::Status EmulatedBus::deviceCall(CallStart start, tusb::Handle handle, FaultRule rule, Body body,
                                     std::optional<std::uint16_t> address)
{
    // The outer call gets own so it takes no fault; the rule is applied here where the handle is
    // known. answersFirst returns a fault even for a bad handle; afterHandle takes a fault for any
    // handle but lets a bad handle's status answer; openDeviceOnly takes one only when the handle
    // leads to a device; own leaves faults to the body.
    return driverCall(start, FaultRule::own, [&](CallRecord& call) {
        tusb::Status handleStatus = tusb::kStatusOk;
        auto* device = deviceFor(handle, handleStatus);
        const bool takesFault = rule != FaultRule::own && (device != nullptr || rule != FaultRule::openDeviceOnly);
        const auto fault = takesFault ? takeFault(call.function, address) : std::nullopt;
        if (fault && rule == FaultRule::answersFirst)
            return fault->status;
        if (device == nullptr)
            return handleStatus;
        if (fault)
            return fault->status;
        return body(*device, call);
    });
}

tusb::Status EmulatedBus::checkApiVersion(std::uint32_t major, std::uint32_t minor)
{
    return driverCall({Function::CheckApiVersion, {major, minor}}, FaultRule::answersFirst, [&](CallRecord&) {
        // A different major or a newer minor version is refused; an older minor with the same
        // major passes.
        return major != tusb::kApiVersionMajor || minor > tusb::kApiVersionMinor ? tusb::kStatusVersionMismatch
                                                                                 : tusb::kStatusOk;
    });
}

tusb::Status EmulatedBus::enumerateDevices()
{
    return driverCall({Function::EnumerateDevices, {}}, FaultRule::answersFirst, [&](CallRecord&) {
        refreshDriverList();
        return tusb::kStatusOk;
    });
}

std::uint32_t EmulatedBus::getDeviceCount()
{
    std::uint32_t count = 0;
    driverCall({Function::GetDeviceCount, {}}, FaultRule::own, [&](CallRecord& call) {
        // A fault makes the driver list no device; the call itself has no status to fail with.
        count = takeFault(Function::GetDeviceCount) ? 0 : static_cast<std::uint32_t>(driverList.size());
        call.args.push_back(count); // the answer, for the log
        return tusb::kStatusOk;
    });
    return count;
}

tusb::Status EmulatedBus::openDeviceByIndex(std::uint32_t index, tusb::Handle* handle)
{
    return driverCall({Function::OpenDeviceByIndex, {index, handle != nullptr}}, FaultRule::answersFirst,
                      [&](CallRecord&) {
                          if (handle == nullptr)
                              return tusb::kStatusInvalidParameter;
                          if (index >= driverList.size())
                              return tusb::kStatusNoSuchDevice;
                          // Checked against the generation recorded at enumeration, so a device
                          // restarted after enumerateDevices cannot be opened from the old list.
                          const auto target = driverList[index];
                          auto* device = findDevice(target.deviceId);
                          if (device == nullptr || device->generation != target.generation)
                              return tusb::kStatusDeviceRemoved;
                          *handle = nextHandle++;
                          // The handle keeps the device id and generation, so a restart after
                          // opening makes later calls answer device removed. Handles come from a
                          // counter that reset() keeps, so none is reused.
                          handles[*handle] = target;
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::closeDevice(tusb::Handle handle)
{
    return driverCall({Function::CloseDevice, {handle}}, FaultRule::answersFirst, [&](CallRecord&) {
        // Only the handle table is touched, so a handle to a removed device still closes, and
        // closing twice answers invalid handle.
        return handles.erase(handle) == 0 ? tusb::kStatusInvalidHandle : tusb::kStatusOk;
    });
}

tusb::Status EmulatedBus::getDeviceProperties(tusb::Handle handle, tusb::DeviceProperties* properties)
{
    return deviceCall({Function::GetDeviceProperties, {handle, properties != nullptr}}, handle, FaultRule::answersFirst,
                      [&](EmulatedDevice& device, CallRecord&) {
                          if (properties == nullptr)
                              return tusb::kStatusInvalidParameter;
                          *properties = {};
                          properties->vendorId = kVendorId;
                          properties->productId = device.productId;
                          properties->bcdRevision = device.bcdRevision();
                          copyText(properties->serialNumber, device.serial);
                          // Any model other than pello and marsk is named "MARSK Mobile".
                          copyText(properties->productName, device.model == Model::pello   ? "PELLO"
                                                            : device.model == Model::marsk ? "MARSK"
                                                                                           : "MARSK Mobile");
                          copyText(properties->manufacturer, "VARNEL");
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::getUsbConfigDescriptor(tusb::Handle handle, std::uint8_t* buffer, std::uint32_t bufferSize,
                                                 std::uint32_t* length)
{
    // Takes its fault itself: a zero-bytes fault shapes the answer (a length of 0) instead of
    // replacing it, so the handle and the arguments are checked first.
    return driverCall({Function::GetUsbConfigDescriptor, {handle, buffer != nullptr, bufferSize, length != nullptr}},
                      FaultRule::own, [&](CallRecord& call) {
                          tusb::Status handleStatus = tusb::kStatusOk;
                          auto* device = deviceFor(handle, handleStatus);
                          // The fault is taken before the handle is checked, so it counts against
                          // its times on every call, even one with a bad handle.
                          const auto fault = takeFault(Function::GetUsbConfigDescriptor);
                          if (fault && !fault->zeroBytes)
                              return fault->status;
                          if (device == nullptr)
                              return handleStatus;
                          if (buffer == nullptr || length == nullptr)
                              return tusb::kStatusInvalidParameter;
                          if (fault)
                          {
                              *length = 0;
                              return fault->status;
                          }
                          auto bytes = device->configDescriptor();
                          // The configuration's own total length field, which a variant may overstate.
                          *length = bytes.size() >= 4 ? static_cast<std::uint32_t>(bytes[2] | (bytes[3] << 8))
                                                      : static_cast<std::uint32_t>(bytes.size());
                          const std::size_t copied = std::min<std::size_t>(bytes.size(), bufferSize);
                          std::copy_n(bytes.begin(), copied, buffer);
                          call.data.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(copied));
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::getDeviceUsbMode(tusb::Handle handle, std::uint32_t* mode)
{
    return deviceCall({Function::GetDeviceUsbMode, {handle, mode != nullptr}}, handle, FaultRule::answersFirst,
                      [&](EmulatedDevice& device, CallRecord&) {
                          if (mode == nullptr)
                              return tusb::kStatusInvalidParameter;
                          *mode = device.dfuMode ? tusb::kUsbModeDfu : tusb::kUsbModeApplication;
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::audioControlRequestGet(tusb::Handle handle, std::uint8_t entity, std::uint8_t request,
                                                 std::uint8_t selector, std::uint8_t channel, void* data,
                                                 std::uint32_t length, std::uint32_t* transferred,
                                                 std::uint32_t timeoutMs)
{
    if (transferred != nullptr)
        *transferred = 0; // a fault, zero bytes or not, transfers nothing
    // Packs the selector into the high byte and the channel into the low one: selector 2, channel
    // 5 gives 0x0205; message lookup, fault keys and hardware memory all use this address.
    const auto address = static_cast<std::uint16_t>((selector << 8) | channel);
    return deviceCall(
        {Function::AudioControlRequestGet,
         {handle, entity, request, selector, channel, data != nullptr, length, transferred != nullptr, timeoutMs}},
        handle, FaultRule::afterHandle,
        [&](EmulatedDevice& device, CallRecord& call) {
            if (data == nullptr || transferred == nullptr)
                return tusb::kStatusInvalidParameter;
            const auto* message = device.findMessage(address);
            // The request code depends on the firmware: a device using UAC1 request codes expects
            // kRequestGetMemUac1, any other kRequestMem.
            const std::uint8_t expected = device.usesUac1RequestCodes() ? tusb::kRequestGetMemUac1 : tusb::kRequestMem;
            // The firmware stalls what it does not know: DFU image, wrong entity, request code,
            // message, direction or payload size.
            if (device.dfuMode || entity != kEntity || request != expected || message == nullptr || !message->readable
                || length != message->size)
                return tusb::kStatusRequestStalled;
            // The read takes now() so messages that change with time, such as a running
            // measurement, advance.
            const auto& bytes = device.read(address, now());
            call.data.assign(bytes.begin(), bytes.end());
            std::copy(call.data.begin(), call.data.end(), static_cast<std::uint8_t*>(data));
            *transferred = static_cast<std::uint32_t>(call.data.size());
            return tusb::kStatusOk;
        },
        address);
}

tusb::Status EmulatedBus::audioControlRequestSet(tusb::Handle handle, std::uint8_t entity, std::uint8_t request,
                                                 std::uint8_t selector, std::uint8_t channel, const void* data,
                                                 std::uint32_t length, std::uint32_t* transferred,
                                                 std::uint32_t timeoutMs)
{
    if (transferred != nullptr)
        *transferred = 0;
    const auto address = static_cast<std::uint16_t>((selector << 8) | channel);
    return deviceCall(
        {Function::AudioControlRequestSet,
         {handle, entity, request, selector, channel, data != nullptr, length, transferred != nullptr, timeoutMs},
         sentBytes(data, length)},
        handle, FaultRule::afterHandle,
        [&](EmulatedDevice& device, CallRecord& call) {
            if (data == nullptr || transferred == nullptr)
                return tusb::kStatusInvalidParameter;
            const auto* message = device.findMessage(address);
            // Writes need a writable message of exactly this size and, as reads do, the request
            // code the firmware uses.
            const std::uint8_t expected = device.usesUac1RequestCodes() ? tusb::kRequestSetMemUac1 : tusb::kRequestMem;
            if (device.dfuMode || entity != kEntity || request != expected || message == nullptr || !message->writable
                || length != message->size)
                return tusb::kStatusRequestStalled;
            *transferred = length;
            // Captured before the write because a restart may change the product id, and the
            // removal note must name the path the program knew.
            const auto pathBefore = device.interfacePath();
            if (device.write(address, call.data, now()) == AfterWrite::reenumerate)
            {
                // The firmware restarts under its new product id once the request is answered.
                ++device.generation;
                // The generation bump makes every open handle stale at once; with holdAfterRestart
                // the device stays off the bus, and a later unplug sends no second removal because
                // depart checks onBus.
                pendingNotifications.emplace_back(false, pathBefore);
                if (device.holdAfterRestart)
                    device.onBus = false;
                else
                    arrive(device);
            }
            return tusb::kStatusOk;
        },
        address);
}

tusb::Status EmulatedBus::classVendorRequest(bool out, tusb::Handle handle, std::uint32_t recipient, std::uint32_t type,
                                             std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                             std::uint32_t length, void* data, std::uint32_t* transferred,
                                             std::uint32_t timeoutMs)
{
    if (transferred != nullptr)
        *transferred = 0;
    return deviceCall(
        {out ? Function::ClassVendorRequestOut : Function::ClassVendorRequestIn,
         {handle, recipient, type, request, value, index, length, data != nullptr, transferred != nullptr, timeoutMs},
         out ? sentBytes(data, length) : std::span<const std::uint8_t>()},
        handle, FaultRule::openDeviceOnly, [&](EmulatedDevice& device, CallRecord&) {
            // A request with no payload may pass a null buffer.
            if (length != 0 && data == nullptr)
                return tusb::kStatusInvalidParameter;
            // The only vendor requests the firmware knows: restart into the DFU image (0xF2, from
            // the application) and back (0xF3, from the DFU image), addressed to the DFU interface.
            const bool enter = out && request == tusb::kVendorRequestEnterDfu && !device.dfuMode;
            const bool leave = out && request == tusb::kVendorRequestLeaveDfu && device.dfuMode;
            const bool hasDfu = device.descriptor != DescriptorVariant::noDfuInterface;
            // enter and leave depend on the current mode, so entering from DFU or leaving from the
            // application stalls, as do a descriptor without DFU interface and a value other than
            // its interface number.
            if (!((enter || leave) && hasDfu && recipient == 1 && type == 1 && value == device.dfuInterfaceNumber()))
                return tusb::kStatusRequestStalled;
            // The restart shows as a removal and an arrival and raises the generation, so the
            // handle used for this request is stale afterwards.
            depart(device);
            if (enter)
                device.enterDfuMode();
            else
                device.leaveDfuMode();
            arrive(device);
            return tusb::kStatusOk;
        });
}

tusb::Status EmulatedBus::setSampleRate(tusb::Handle handle, std::uint32_t rate)
{
    return deviceCall({Function::SetSampleRate, {handle, rate}}, handle, FaultRule::openDeviceOnly,
                      [&](EmulatedDevice& device, CallRecord&) {
                          // In the DFU image both rate calls answer wrong state; the rate is kept
                          // for when the application returns.
                          if (device.dfuMode)
                              return tusb::kStatusWrongState;
                          if (std::find(std::begin(kSampleRates), std::end(kSampleRates), rate)
                              == std::end(kSampleRates))
                              return tusb::kStatusInvalidParameter;
                          device.sampleRate = rate;
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::getCurrentSampleRate(tusb::Handle handle, std::uint32_t* rate)
{
    return deviceCall({Function::GetCurrentSampleRate, {handle, rate != nullptr}}, handle, FaultRule::openDeviceOnly,
                      [&](EmulatedDevice& device, CallRecord&) {
                          if (rate == nullptr)
                              return tusb::kStatusInvalidParameter;
                          if (device.dfuMode)
                              return tusb::kStatusWrongState;
                          *rate = device.sampleRate;
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::getAsioInstanceInfo(std::uint32_t instanceIndex, tusb::AsioInstanceInfo* info)
{
    return driverCall(
        {Function::GetASIOInstanceInfo, {instanceIndex, info != nullptr}}, FaultRule::answersFirst, [&](CallRecord&) {
            // The first listed device in application mode counts as streaming; its rate and model
            // decide the reported format.
            const EmulatedDevice* streaming = nullptr;
            for (const auto& [id, device] : plugged)
                if (device->listedByDriver && !device->dfuMode && streaming == nullptr)
                    streaming = device.get();
            if (info == nullptr)
                return tusb::kStatusInvalidParameter;
            if (instanceIndex != 0 || streaming == nullptr) // the one instance exists while a device streams
                return tusb::kStatusNoSuchDevice;
            *info = {};
            info->structSize = sizeof(tusb::AsioInstanceInfo);
            info->instanceId = kAsioInstanceId;
            info->sampleRate = streaming->sampleRate;
            // A pello has 2 inputs and 2 outputs; every other model 6 inputs and 8 outputs.
            info->inputChannels = streaming->model == Model::pello ? 2 : 6;
            info->outputChannels = streaming->model == Model::pello ? 2 : 8;
            info->minBufferSize = 16;
            info->maxBufferSize = 4096;
            info->currentBufferSize = asioFrames;
            return tusb::kStatusOk;
        });
}

tusb::Status EmulatedBus::setAsioBufferPreferredSize(std::uint32_t instanceIndex, std::uint32_t instanceId,
                                                     std::uint32_t size, std::uint32_t flags)
{
    return driverCall({Function::SetASIOBufferPreferredSize, {instanceIndex, instanceId, size, flags}},
                      FaultRule::answersFirst, [&](CallRecord&) {
                          // Accepts instance 0 with the id getAsioInstanceInfo reports and a size
                          // in the 16 to 4096 range it advertises; whether a device streams is not
                          // checked.
                          if (instanceIndex != 0 || instanceId != kAsioInstanceId || size < 16 || size > 4096)
                              return tusb::kStatusInvalidParameter;
                          asioFrames = size;
                          return tusb::kStatusOk;
                      });
}

const char* EmulatedBus::statusCodeString(tusb::Status status)
{
    // Logged like the other driver functions, but with own and a body that takes no fault, so the
    // text depends only on the status.
    driverCall({Function::StatusCodeStringA, {status}}, FaultRule::own, [](CallRecord&) { return tusb::kStatusOk; });
    switch (status)
    {
        case tusb::kStatusOk: return "The operation completed successfully.";
        case tusb::kStatusFailed: return "The operation failed.";
        case tusb::kStatusInvalidHandle: return "The handle is not valid.";
        case tusb::kStatusInvalidParameter: return "A parameter is not valid.";
        case tusb::kStatusNoSuchDevice: return "There is no such device.";
        case tusb::kStatusDeviceRemoved: return "The device has been removed.";
        case tusb::kStatusTimeout: return "The device did not answer in time.";
        case tusb::kStatusRequestStalled: return "The device rejected the request.";
        case tusb::kStatusWrongState: return "The call is not allowed in the current state.";
        case tusb::kStatusPending: return "The operation is still in progress.";
        case tusb::kStatusFunctionMissing: return "The function is not available.";
        case tusb::kStatusVersionMismatch: return "The API version is not supported.";
        default: return "Unknown status code.";
    }
}

tusb::Status EmulatedBus::loadFirmwareImage(const std::uint8_t* image, std::uint32_t size, std::uint32_t flags)
{
    return driverCall({Function::LoadFirmwareImageFromBuffer, {image != nullptr, size, flags}, sentBytes(image, size)},
                      FaultRule::answersFirst, [&](CallRecord& call) {
                          if (image == nullptr || size == 0)
                              return tusb::kStatusInvalidParameter;
                          if (download.imageLoaded)
                              return tusb::kStatusWrongState;
                          // The image comes from the recorded payload, so log and download hold
                          // the same bytes. Only one image is held: loading again needs
                          // unloadFirmwareImage first.
                          download.image = call.data;
                          download.imageLoaded = true;
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::startDfuDownload(std::uint32_t deviceIndex, std::uint32_t target, std::uint32_t flags)
{
    return driverCall({Function::StartDfuDownload, {deviceIndex, target, flags}}, FaultRule::answersFirst,
                      [&](CallRecord&) {
                          // Needs a loaded image and no download yet; endDfuProc clears the
                          // started flag for the next one.
                          if (!download.imageLoaded || download.started)
                              return tusb::kStatusWrongState;
                          // deviceIndex is a position in the driver list from the last
                          // enumerateDevices, not a handle.
                          if (deviceIndex >= driverList.size())
                              return tusb::kStatusNoSuchDevice;
                          auto* device = findDevice(driverList[deviceIndex].deviceId);
                          if (device == nullptr || device->generation != driverList[deviceIndex].generation)
                              return tusb::kStatusDeviceRemoved;
                          if (!device->dfuMode) // the driver restarts the device into its DFU image itself
                          {
                              // Switching to the DFU image raises the generation, so handles and
                              // list entries taken before go stale.
                              depart(*device);
                              device->enterDfuMode();
                              arrive(*device);
                          }
                          download.started = true;
                          download.deviceId = device->id;
                          download.state = tusb::kDfuStateDownloading;
                          download.done = 0;
                          // Progress is counted in bytes of the loaded image.
                          download.total = static_cast<std::uint32_t>(download.image.size());
                          download.polls = 0;
                          download.completion = tusb::kStatusPending;
                          return tusb::kStatusOk;
                      });
}

tusb::Status EmulatedBus::getDfuStatus(std::uint32_t* state, std::uint32_t* done, std::uint32_t* total,
                                       tusb::Status* completion)
{
    return driverCall(
        {Function::GetDfuStatus, {state != nullptr, done != nullptr, total != nullptr, completion != nullptr}},
        FaultRule::answersFirst, [&](CallRecord& call) {
            if (state == nullptr || done == nullptr || total == nullptr || completion == nullptr)
                return tusb::kStatusInvalidParameter;
            // Each status poll advances the download one step; after it finishes or fails, the
            // state stays as it is until endDfuProc.
            if (download.started && download.state == tusb::kDfuStateDownloading)
                advanceDownload();
            *state = download.state;
            *done = download.done;
            *total = download.total;
            *completion = download.started ? download.completion : tusb::kStatusOk;
            call.args.insert(call.args.end(), {*state, *done, *total, *completion}); // the answer, for the log
            return tusb::kStatusOk;
        });
}

tusb::Status EmulatedBus::unloadFirmwareImage()
{
    return driverCall({Function::UnloadFirmwareImage, {}}, FaultRule::answersFirst, [&](CallRecord&) {
        // Unloading with no image loaded answers wrong state.
        if (!download.imageLoaded)
            return tusb::kStatusWrongState;
        download.imageLoaded = false;
        download.image.clear();
        return tusb::kStatusOk;
    });
}

tusb::Status EmulatedBus::endDfuProc()
{
    return driverCall({Function::EndDfuProc, {}}, FaultRule::answersFirst, [&](CallRecord&) {
        // Resets every download field but keeps a loaded image, so another download can start
        // without loading it again.
        const bool keepImage = download.imageLoaded;
        auto image = std::move(download.image);
        download = {};
        download.imageLoaded = keepImage;
        download.image = std::move(image);
        return tusb::kStatusOk;
    });
}

} // namespace varnel::standin
