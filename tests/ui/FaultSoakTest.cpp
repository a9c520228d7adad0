// The fault soak: the program's main component with its real device directory and page factory,
// over the stand-in driver, for many ticks of an injected clock (the soak calls the shown page's
// timer callback itself) while the driver fails at random (every request kind the pages make,
// every failure status, answers without a byte), the hardware changes settings, the user changes
// leaves, devices leave and arrive, come back in firmware-download mode or with old firmware and
// switch their USB mode. The soak reports arrivals and removals to the main component as its
// hot-plug watcher would, a few ticks late.
//
// After each stretch the faults stop and one clean tick runs. Then every leaf the user changed
// holds the user's last value on the emulated device (read by a second device object over the
// same emulated device), every change made on the hardware is shown, and every writable leaf
// shows what the device holds. The leaves are split at random between the user and the hardware
// for each life of a device, so that the last writer of a leaf is known. The soak changes only
// leaves that share no field with another, to values that the device holds as set and that the
// page's widgets keep (both learnt before the soak starts).
//
// VARNEL_SOAK_TICKS sets the ticks per model (default: a short run), VARNEL_SOAK_SEED the seed.

#include "app/ApplicationSettings.h"
#include "app/shell/DeviceKind.h"
#include "app/shell/MainComponent.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "device/DeviceFactory.h"
#include "device/DeviceFilter.h"
#include "device/UsbIds.h"
#include "device/backend/ThesyconBackend.h"
#include "device/marsk/MarskDevice.h"
#include "device/pello/PelloDevice.h"
#include "model/MarskTree.h"
#include "model/ParameterTree.h"
#include "model/PelloTree.h"
#include "model/PropertyEntry.h"
#include "platform/standin/StandinBus.h"
#include "ui/DevicePages.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace varnel::testing
{
namespace
{
using standin::Function;

constexpr long defaultTicks = 3000;
constexpr int shortestStretch = 40; // ticks between two checks
constexpr int longestStretch = 400;
constexpr int maxReportDelayTicks = 3; // how late the watcher reports a device
constexpr int maxReportedFailures = 5;

long soakTicks()
{
    const char* text = std::getenv("VARNEL_SOAK_TICKS");
    const long ticks = text != nullptr ? std::atol(text) : 0;
    return ticks > 0 ? ticks : defaultTicks;
}

// VARNEL_SOAK_TRACE=1 prints every event, for following a failure.
bool tracing()
{
    static const bool on = std::getenv("VARNEL_SOAK_TRACE") != nullptr;
    return on;
}

unsigned soakSeed()
{
    const char* text = std::getenv("VARNEL_SOAK_SEED");
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 20261212u;
}

// ---- the models ----

struct SoakModel
{
    const char* name;
    DeviceKind kind;
    standin::Model model;
    standin::FirmwareVersion acceptedFirmware; // the page polls
    standin::FirmwareVersion oldFirmware;      // the page shows its firmware banner
    std::function<std::unique_ptr<tree::Group>(VRN::VarnelDevice&)> buildTree;
    // Switches the device's USB mode from the device's side (the device restarts); null when
    // the model has one application mode only.
    std::function<void(VRN::VarnelDevice&)> switchMode;
    // Drops what a device object that opens sets on its first synchronisation: the buffer size
    // the device remembers, set through the driver (what the program does when it finds the
    // device). The oracle stands for the device and must leave the driver's value as it is.
    std::function<void(VRN::VarnelDevice&)> keepDriverBufferSize;
    // Leaves the page itself writes in the tick after the shown value of the trigger leaf
    // changed, or after it built its tree.
    struct PageReaction
    {
        const char* trigger;
        std::vector<std::string> written;
    };
    std::vector<PageReaction> pageReactions;
};

template <typename Device>
void keepDriverBufferSize(VRN::VarnelDevice& device)
{
    auto& frames = dynamic_cast<Device&>(device).bufferSize();
    frames.pending() = frames.current();
}

void PrintTo(const SoakModel& model, std::ostream* os)
{
    *os << model.name;
}

const SoakModel kModels[] = {
    {"Pello",
     DeviceKind::pello,
     standin::Model::pello,
     {1, 0, 7},
     {1, 0, 6},
     [](VRN::VarnelDevice& device) { return tree::buildPelloTree(&dynamic_cast<VRN::Pello::PelloDevice&>(device)); },
     [](VRN::VarnelDevice& device) {
         using VRN::Pello::PelloDeviceMode;
         auto& pello = dynamic_cast<VRN::Pello::PelloDevice&>(device);
         pello.setDeviceMode(pello.getDeviceMode() == PelloDeviceMode::normal ? PelloDeviceMode::macosStreaming
                                                                              : PelloDeviceMode::normal);
     },
     keepDriverBufferSize<VRN::Pello::PelloDevice>,
     // At 96 kHz the inputs' denoiser and compressor are switched off, and back on after it.
     {{"Main/HardwareBox/SampleRate",
       {"Main/Microphone/Denoise", "Main/Microphone/Compress", "Main/Instrument/Denoise",
        "Main/Instrument/Compress"}}}},
    {"Marsk",
     DeviceKind::marsk,
     standin::Model::marsk,
     {2, 2, 4},
     {1, 0, 0},
     [](VRN::VarnelDevice& device) { return tree::buildMarskTree(&dynamic_cast<VRN::Marsk::MarskDevice&>(device)); },
     nullptr,
     keepDriverBufferSize<VRN::Marsk::MarskDevice>,
     {}},
};

// ---- the driver's failures ----

// The requests the pages make, and what a failing driver answers.
const Function kFaultedFunctions[] = {
    Function::AudioControlRequestGet, Function::AudioControlRequestSet, Function::GetCurrentSampleRate,
    Function::SetSampleRate,          Function::GetASIOInstanceInfo,    Function::SetASIOBufferPreferredSize,
    Function::GetDeviceProperties,    Function::GetUsbConfigDescriptor, Function::GetDeviceUsbMode,
    Function::ClassVendorRequestIn,   Function::ClassVendorRequestOut,
};
const tusb::Status kFailures[] = {
    tusb::kStatusFailed,        tusb::kStatusInvalidHandle,   tusb::kStatusInvalidParameter, tusb::kStatusNoSuchDevice,
    tusb::kStatusDeviceRemoved, tusb::kStatusTimeout,         tusb::kStatusRequestStalled,   tusb::kStatusWrongState,
    tusb::kStatusPending,       tusb::kStatusFunctionMissing, tusb::kStatusVersionMismatch,
};
// A refused driver value (sample rate, buffer size) is dropped by design: the page shows the
// device's value again. A user's change of such a leaf counts only when none of these failed.
const Function kDriverValueFunctions[] = {Function::GetCurrentSampleRate, Function::SetSampleRate,
                                          Function::GetASIOInstanceInfo, Function::SetASIOBufferPreferredSize};

struct ActiveFault
{
    Function function;
    standin::Fault fault;
    std::optional<std::uint16_t> address;
};

// ---- leaves ----

using LeafMap = std::map<std::string, tree::Property*>;

void collectLeaves(tree::Item& item, const std::string& path, LeafMap& leaves)
{
    const auto here = path.empty() ? item.getName().toStdString() : path + "/" + item.getName().toStdString();
    if (auto* leaf = dynamic_cast<tree::Property*>(&item))
    {
        leaves[here] = leaf;
        return;
    }
    if (auto* group = dynamic_cast<tree::Group*>(&item))
        for (auto* child : group->getChildren())
            collectLeaves(*child, here, leaves);
}

LeafMap leavesOf(tree::ParameterTree& tree)
{
    LeafMap leaves;
    if (tree.root != nullptr)
        collectLeaves(*tree.root, {}, leaves);
    return leaves;
}

// The leaves of the tree a page shows, collected again when the page shows another tree. A
// tree is told from another by its value tree, which this keeps: a new page may well build its
// tree where a deleted page's tree was, and leaves collected from the deleted one would point
// into freed memory.
class ShownTreeLeaves
{
public:
    // The leaves of the tree (none without one).
    LeafMap& of(tree::Group* root)
    {
        const auto shown = root != nullptr ? root->getTree() : juce::ValueTree();
        if (shown != tree)
        {
            tree = shown;
            ++trees;
            leaves.clear();
            if (root != nullptr)
                collectLeaves(*root, {}, leaves);
        }
        return leaves;
    }

    // How many times the tree changed (a tree, or none, after another).
    long changes() const noexcept { return trees; }

private:
    juce::ValueTree tree;
    LeafMap leaves;
    long trees = 0;
};

bool isWritable(const tree::Property& leaf)
{
    return !leaf.getAdapter().isReadOnly() && !leaf.getAdapter().defaultValue().isVoid();
}

// What the calibration learnt of a writable leaf.
struct LeafFacts
{
    std::vector<juce::var> values; // values the device holds exactly as set, changing no other leaf
    bool driverValue = false;      // written through a driver call of kDriverValueFunctions
};

std::vector<juce::var> candidatesFor(const juce::var& original)
{
    std::vector<juce::var> values{original};
    if (original.isBool())
        values.insert(values.end(), {false, true});
    else if (original.isDouble())
        for (double v : {-40.0, -20.0, -6.0, -1.0, 0.0, 0.5, 1.0, 3.0, 6.0, 12.0, 30.0, 50.0})
            values.emplace_back(v);
    else
        for (int v : {0, 1, 2, 3, 4, 5, 7, 64, 128, 256, 512, 1024, 44100, 48000, 88200, 96000})
            values.emplace_back(v);
    return values;
}

// ---- what the soak did last, for a crash ----

// Keeps the soak's last events; a fatal signal prints them with the model, seed and tick before
// the signal takes its course (the sanitizer's report, or the end of the process), so that a
// crash of a long run can be followed without running it again. The handler writes only with
// write(2), from buffers filled before.
class CrashRecord
{
public:
    static constexpr std::size_t kept = 24;

    CrashRecord(const char* modelName, unsigned seed)
    {
        std::snprintf(heading, sizeof heading, "%s, seed %u", modelName, seed);
        active = this;
        for (std::size_t i = 0; i < std::size(signals); ++i)
        {
            struct sigaction action
            {
            };
            action.sa_sigaction = onFatalSignal;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            ::sigaction(signals[i], &action, &previous[i]);
        }
    }

    ~CrashRecord()
    {
        for (std::size_t i = 0; i < std::size(signals); ++i)
            ::sigaction(signals[i], &previous[i], nullptr);
        active = nullptr;
    }

    CrashRecord(const CrashRecord&) = delete;
    CrashRecord& operator=(const CrashRecord&) = delete;

    void setTick(long now) noexcept { tick = now; }

    void note(long atTick, const std::string& what) noexcept
    {
        std::snprintf(events[written % kept], lineLength, "[ soak %6ld] %s\n", atTick, what.c_str());
        ++written;
    }

    // The events kept, oldest first.
    std::string lastEvents() const
    {
        std::string text;
        for (std::size_t i = written > kept ? written - kept : 0; i < written; ++i)
            text += events[i % kept];
        return text;
    }

private:
    static constexpr std::size_t lineLength = 200;
    static constexpr int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

    static void put(const char* text) { [[maybe_unused]] auto n = ::write(STDERR_FILENO, text, std::strlen(text)); }

    static void putNumber(long value)
    {
        char digits[24];
        char* end = digits + sizeof digits - 1;
        *end = '\0';
        char* first = end;
        const bool negative = value < 0;
        unsigned long rest = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do
        {
            *--first = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative)
            *--first = '-';
        put(first);
    }

    static void onFatalSignal(int signal, siginfo_t* info, void*)
    {
        if (const auto* record = active)
        {
            put("\n[ soak     ] signal ");
            putNumber(signal);
            put(" in the soak of the ");
            put(record->heading);
            put(", at tick ");
            putNumber(record->tick);
            put("; the last events:\n");
            for (std::size_t i = record->written > kept ? record->written - kept : 0; i < record->written; ++i)
                put(record->events[i % kept]);
            for (std::size_t i = 0; i < std::size(signals); ++i)
                if (signals[i] == signal)
                    ::sigaction(signal, &record->previous[i], nullptr);
        }
        // A fault happens again when the handler returns, now handled as before; a signal that
        // was sent (an abort) is sent again.
        if (info == nullptr || info->si_code <= 0)
            std::raise(signal);
    }

    static inline CrashRecord* active = nullptr;
    char heading[64] = {};
    volatile long tick = 0;
    char events[kept][lineLength] = {};
    std::size_t written = 0;
    struct sigaction previous[std::size(signals)] = {};
};

// ---- the soak ----

// A directory over the program's device layer whose watcher is the soak.
class SoakDirectory final : public DeviceDirectory
{
public:
    SoakDirectory() : real(makeDeviceDirectory()) {}
    int scan(DeviceKind kind) override { return real->scan(kind); }
    DeviceForPage firstDevice(DeviceKind kind) override { return real->firstDevice(kind); }
    std::unique_ptr<HotPlugWatcher> startWatcher(HotPlugCallback) override
    {
        return std::make_unique<HotPlugWatcher>();
    }

private:
    std::unique_ptr<DeviceDirectory> real;
};

class FaultSoakTest : public ::testing::TestWithParam<SoakModel>
{
protected:
    FaultSoakTest() : bus(standin::bus()), random(soakSeed())
    {
        bus.reset();
        bus.setCallLogLimit(4000);
        savedUpdates = getBoolSetting(keys::general, keys::automaticUpdates, defaults::automaticUpdates);
        savedTour = getBoolSetting(keys::general, keys::onboardingDidNotRunYet, defaults::onboardingDidNotRunYet);
        // The pages would ask the maker's site after 30 s of ticks; the tour has its own tests.
        setSetting(keys::general, keys::automaticUpdates, false);
        setSetting(keys::general, keys::onboardingDidNotRunYet, false);
    }

    ~FaultSoakTest() override
    {
        main.reset();
        closeOracle();
        bus.reset();
        setSetting(keys::general, keys::automaticUpdates, savedUpdates);
        setSetting(keys::general, keys::onboardingDidNotRunYet, savedTour);
    }

    const SoakModel& model() const { return GetParam(); }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    standin::DeviceSpec specWith(standin::FirmwareVersion firmware, bool dfuMode = false)
    {
        standin::DeviceSpec spec;
        spec.model = model().model;
        spec.serial = serial;
        spec.firmware = firmware;
        spec.dfuMode = dfuMode;
        return spec;
    }

    // ---- the device on the bus and its reports ----

    struct Seen
    {
        std::uint16_t productId;
        int enumerations;
        bool operator==(const Seen&) const = default;
    };

    std::map<int, Seen> busNow()
    {
        std::map<int, Seen> now;
        for (const auto& state : bus.devices())
            now[state.id] = {state.productId, state.enumerations};
        return now;
    }

    // Queues a report for every device that left or arrived since the last look, as the
    // watcher would see it, and forgets the device object of the oracle and every expectation
    // on a device that left (it comes back with what it holds then, or with its defaults).
    void watchBus()
    {
        const auto now = busNow();
        for (const auto& [id, seen] : lastSeen)
            if (auto it = now.find(id); it == now.end() || !(it->second == seen))
                reports.push_back({tick + pick(maxReportDelayTicks + 1), seen.productId, false});
        for (const auto& [id, seen] : now)
            if (auto it = lastSeen.find(id); it == lastSeen.end() || !(it->second == seen))
            {
                reports.push_back({tick + pick(maxReportDelayTicks + 1), seen.productId, true});
                newLife();
            }
        if (now != lastSeen)
            closeOracle();
        lastSeen = now;
    }

    void deliverReports(bool all)
    {
        while (!reports.empty() && (all || reports.front().dueTick <= tick))
        {
            const auto report = reports.front();
            reports.pop_front();
            trace(std::string(report.arrived ? "arrival" : "removal") + " reported, product "
                  + std::to_string(report.productId));
            main->handleHotPlugEvent(hotPlugEventCode(report.productId, report.arrived));
            main->endArrivalWait(); // the soak's own ticks stand for the device's time to come up
        }
    }

    void plug(const standin::DeviceSpec& spec)
    {
        busId = bus.plug(spec);
        bus.setMetersMoving(busId, true);
        watchBus();
    }

    void unplug()
    {
        if (busId != 0)
            bus.unplug(busId);
        busId = 0;
        watchBus();
    }

    std::optional<standin::DeviceState> deviceState() { return busId != 0 ? bus.device(busId) : std::nullopt; }

    bool runsAcceptedApplication()
    {
        const auto state = deviceState();
        return state && !state->dfuMode && state->firmware == model().acceptedFirmware;
    }

    // ---- the second device object over the same emulated device ----

    // The faults are off while the oracle talks to the device; they come back afterwards.
    class FaultsOff
    {
    public:
        explicit FaultsOff(FaultSoakTest& soakToUse) : soak(soakToUse) { soak.bus.clearFaults(); }
        ~FaultsOff()
        {
            for (const auto& f : soak.faults)
                soak.bus.injectFault(f.function, f.fault, f.address);
        }

    private:
        FaultSoakTest& soak;
    };

    // Opens the oracle when the device runs its application; false when it does not.
    bool openOracle()
    {
        if (oracle != nullptr)
            return true;
        const auto state = deviceState();
        if (!state || state->dfuMode)
            return false;
        FaultsOff off(*this);
        VRN::VarnelDeviceThesyconWinBackend lister;
        lister.enumerateDevices(VRN::DeviceFilter(VRN::AnyVarnelDeviceIds));
        oracle = VRN::createDevice(VRN::VarnelDeviceID{state->vendorId, state->productId, state->serial}, {},
                                   VRN::createBackend());
        oracle->open(false);
        model().keepDriverBufferSize(*oracle);
        oracle->sync(true);
        oracleTree.setRoot(model().buildTree(*oracle));
        oracleLeaves = leavesOf(oracleTree);
        return true;
    }

    void closeOracle()
    {
        oracleLeaves.clear();
        oracleTree.setRoot(nullptr);
        oracle.reset();
    }

    // Reads everything the device holds into the oracle's tree.
    void readOracle()
    {
        FaultsOff off(*this);
        oracle->sync(true);
        oracleTree.pull();
    }

    // A change made on the device itself: written by the oracle, whole message as the device
    // holds it with the one field changed.
    void writeOnHardware(const std::string& path, const juce::var& value)
    {
        FaultsOff off(*this);
        oracle->sync(true);
        oracleTree.pull();
        oracleLeaves.at(path)->getValue().setValue(value);
        oracle->sync(true);
        oracleTree.pull();
    }

    // ---- calibration: which leaves the soak changes, and to what ----

    void calibrate()
    {
        plug(specWith(model().acceptedFirmware));
        ASSERT_TRUE(openOracle());
        readOracle();
        std::vector<std::string> writable;
        for (const auto& [path, leaf] : oracleLeaves)
            if (isWritable(*leaf))
                writable.push_back(path);

        std::set<std::string> coupled;
        for (const auto& path : writable)
        {
            auto& facts = calibration[path];
            for (const auto& candidate : candidatesFor(oracleLeaves.at(path)->getValue().getValue()))
            {
                std::map<std::string, juce::var> before;
                for (const auto& other : writable)
                    before[other] = oracleLeaves.at(other)->getValue().getValue();
                bus.clearCallLog();
                writeOnHardware(path, candidate);
                for (const auto& call : bus.callLog())
                {
                    facts.driverValue = facts.driverValue || call.function == Function::SetSampleRate
                                        || call.function == Function::SetASIOBufferPreferredSize;
                    if ((call.function == Function::AudioControlRequestGet
                         || call.function == Function::AudioControlRequestSet)
                        && call.args.size() > 4)
                        addresses.insert(static_cast<std::uint16_t>((call.args[3] << 8) | call.args[4]));
                }
                for (const auto& other : writable)
                    if (other != path && !(oracleLeaves.at(other)->getValue().getValue() == before[other]))
                    {
                        coupled.insert(path);
                        coupled.insert(other);
                    }
                const auto held = oracleLeaves.at(path)->getValue().getValue();
                if (held == candidate
                    && std::find(facts.values.begin(), facts.values.end(), held) == facts.values.end())
                    facts.values.push_back(held);
            }
        }
        for (const auto& path : coupled)
            calibration.erase(path);
        for (auto it = calibration.begin(); it != calibration.end();)
            it = it->second.values.size() < 2 ? calibration.erase(it) : std::next(it);
        unplug();
        reports.clear();
        ASSERT_FALSE(calibration.empty());
        std::printf("[ soak     ] %s: %zu of %zu writable leaves changed at random (%zu share fields with "
                    "others), %zu message addresses\n",
                    model().name, calibration.size(), writable.size(), coupled.size(), addresses.size());
    }

    // The values the page keeps, set by the hardware and by the user: a value outside a bound
    // widget's range comes back clamped from the widget (a knob), so neither side chooses it.
    void keepValuesThePageKeeps()
    {
        for (auto it = calibration.begin(); it != calibration.end();)
        {
            const auto& path = it->first;
            auto& values = it->second.values;
            const auto original = oracleLeaves.at(path)->getValue().getValue();
            std::vector<juce::var> kept;
            const auto keeps = [&](const juce::var& from, const juce::var& value) {
                writeOnHardware(path, from);
                tickPage();
                writeOnHardware(path, value);
                tickPage();
                tickPage();
                readOracle();
                const bool fromHardware = oracleLeaves.at(path)->getValue().getValue() == value;
                writeOnHardware(path, from);
                tickPage();
                pageLeaves().at(path)->getValue().setValue(value);
                tickPage();
                tickPage();
                readOracle();
                return fromHardware && oracleLeaves.at(path)->getValue().getValue() == value;
            };
            for (const auto& value : values)
                if (std::all_of(values.begin(), values.end(),
                                [&](const juce::var& from) { return keeps(from, value); }))
                    kept.push_back(value);
            writeOnHardware(path, original);
            tickPage();
            tickPage();
            values = kept;
            it = values.size() < 2 ? calibration.erase(it) : std::next(it);
        }
    }

    // ---- one life of a device: which leaf the user changes and which the hardware ----

    void newLife()
    {
        userWants.clear();
        hardwareSet.clear();
        userLeaves.clear();
        hardwareLeaves.clear();
        for (const auto& [path, facts] : calibration)
            (chance(0.5) ? userLeaves : hardwareLeaves).push_back(path);
    }

    // ---- the page ----

    component::DeviceRoot* shownRoot() const
    {
        return main != nullptr ? dynamic_cast<component::DeviceRoot*>(main->getShownPage()) : nullptr;
    }

    // The page's leaves (the tree is built with the page's first successful synchronisation).
    LeafMap& pageLeaves()
    {
        auto* root = shownRoot();
        return shownLeaves.of(root != nullptr ? root->getParameterTree().root.get() : nullptr);
    }

    void tickPage()
    {
        record.setTick(tick);
        auto* timer = main != nullptr ? dynamic_cast<juce::Timer*>(main->getShownPage()) : nullptr;
        if (timer == nullptr)
            return;
        try
        {
            timer->timerCallback();
        }
        catch (const std::exception& error)
        {
            fail("a device error escaped the page: " + std::string(error.what()));
        }
        timer->stopTimer();
    }

    // A page reaction overrides whatever the user or the hardware wanted of the leaves it writes,
    // from the change of its trigger until the page's write has surely reached the device: the
    // page writes in the tick after it saw the change, and the write waits while the driver
    // fails, at the latest until the clean tick of the next check. A change seen in a check's
    // clean tick is written in the stretch after it, so the leaves stay the page's until the
    // check after that.
    void followPageReactions()
    {
        auto& leaves = pageLeaves();
        for (const auto& reaction : model().pageReactions)
        {
            const auto it = leaves.find(reaction.trigger);
            const auto shown = it != leaves.end() ? it->second->getValue().getValue() : juce::var();
            auto& last = lastTrigger[reaction.trigger];
            if (shownLeaves.changes() != lastTriggerTree || !(shown == last))
                reactionChecksLeft = 2;
            last = shown;
            if (reactionChecksLeft > 0)
                for (const auto& path : reaction.written)
                {
                    userWants.erase(path);
                    hardwareSet.erase(path);
                }
        }
        lastTriggerTree = shownLeaves.changes();
    }

    // ---- random events ----

    void changeFaults()
    {
        faults.clear();
        bus.clearFaults();
        const int count = pick(4);
        for (int i = 0; i < count; ++i)
        {
            ActiveFault f{kFaultedFunctions[pick(static_cast<int>(std::size(kFaultedFunctions)))], {}, std::nullopt};
            f.fault.zeroBytes = chance(0.3);
            f.fault.status =
                f.fault.zeroBytes ? tusb::kStatusOk : kFailures[pick(static_cast<int>(std::size(kFailures)))];
            f.fault.times = chance(0.5) ? -1 : 1 + pick(5);
            if ((f.function == Function::AudioControlRequestGet || f.function == Function::AudioControlRequestSet)
                && !addresses.empty() && chance(0.7))
                f.address = *std::next(addresses.begin(), pick(static_cast<int>(addresses.size())));
            bus.injectFault(f.function, f.fault, f.address);
            trace("fault " + std::string(standin::functionName(f.function)) + " status "
                  + std::to_string(f.fault.status) + (f.fault.zeroBytes ? " zero bytes" : "") + " times "
                  + std::to_string(f.fault.times) + (f.address ? " address " + std::to_string(*f.address) : ""));
            faults.push_back(f);
            ++counts.faults;
        }
    }

    // A refused driver value is dropped (see kDriverValueFunctions): such a change is no longer
    // the user's last word once one of those requests failed.
    void forgetRefusableChanges()
    {
        bool driverValueFails = false;
        for (const auto& f : faults)
            for (auto function : kDriverValueFunctions)
                driverValueFails = driverValueFails || f.function == function;
        if (!driverValueFails)
            return;
        for (auto it = userWants.begin(); it != userWants.end();)
            it = calibration.at(it->first).driverValue ? userWants.erase(it) : std::next(it);
    }

    // Only on the page of the device as it is now: a page whose device left is about to go, and
    // the user's changes on it with it.
    void userChange()
    {
        if (!reports.empty() || !runsAcceptedApplication())
            return;
        auto& leaves = pageLeaves();
        if (leaves.empty() || userLeaves.empty())
            return;
        const auto& path = userLeaves[static_cast<std::size_t>(pick(static_cast<int>(userLeaves.size())))];
        const auto& values = calibration.at(path).values;
        const auto value = values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
        trace("user " + path + " = " + value.toString().toStdString());
        leaves.at(path)->getValue().setValue(value);
        // What the user ends with: a bound widget keeps a value within its range.
        userWants[path] = leaves.at(path)->getValue().getValue();
        ++counts.userChanges;
    }

    void hardwareChange()
    {
        if (hardwareLeaves.empty() || !runsAcceptedApplication() || !openOracle())
            return;
        const auto& path = hardwareLeaves[static_cast<std::size_t>(pick(static_cast<int>(hardwareLeaves.size())))];
        const auto& values = calibration.at(path).values;
        const auto value = values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
        try
        {
            writeOnHardware(path, value);
        }
        catch (const std::exception& error)
        {
            fail("the oracle could not write: " + std::string(error.what()));
        }
        hardwareSet[path] = oracleLeaves.at(path)->getValue().getValue();
        trace("hardware " + path + " = " + value.toString().toStdString() + " (holds "
              + hardwareSet[path].toString().toStdString() + ")");
        ++counts.hardwareChanges;
    }

    // Unplugs, plugs again (maybe in firmware-download mode or with old firmware for a while),
    // or switches the USB mode from the device's side.
    void plugEvent()
    {
        ++counts.plugEvents;
        trace("plug event");
        switch (pick(model().switchMode != nullptr ? 4 : 3))
        {
            case 0:
                unplug();
                replugAt = tick + pick(20);
                break;
            case 1:
                unplug();
                plug(specWith(model().acceptedFirmware, true));
                replugAt = tick + 5 + pick(50);
                ++counts.firmwareModeSwitches;
                break;
            case 2:
                unplug();
                plug(specWith(model().oldFirmware));
                replugAt = tick + 5 + pick(50);
                break;
            default:
                if (runsAcceptedApplication() && openOracle())
                {
                    FaultsOff off(*this);
                    model().switchMode(*oracle);
                    ++counts.modeSwitches;
                }
                watchBus();
                break;
        }
    }

    void replugWhenDue()
    {
        if (!replugAt || *replugAt > tick)
            return;
        replugAt.reset();
        unplug();
        plug(specWith(model().acceptedFirmware));
    }

    // ---- the check ----

    void trace(const std::string& what)
    {
        record.note(tick, what);
        if (tracing())
            std::printf("[ soak %6ld] %s\n", tick, what.c_str());
    }

    void fail(const std::string& what)
    {
        ++failures;
        if (failures == 1)
            ADD_FAILURE() << model().name << " tick " << tick << " (seed " << soakSeed() << "): " << what
                          << "\nThe last events:\n"
                          << record.lastEvents();
        else if (failures <= maxReportedFailures)
            ADD_FAILURE() << model().name << " tick " << tick << " (seed " << soakSeed() << "): " << what;
    }

    // Faults off, every report delivered, one clean tick; then the invariants.
    void checkAfterCleanCycle()
    {
        trace("check");
        faults.clear();
        bus.clearFaults();
        replugWhenDue();
        deliverReports(true);
        if (!runsAcceptedApplication() || shownRoot() == nullptr)
            return;
        tickPage();
        followPageReactions();
        ++tick;
        if (!openOracle())
            return;
        readOracle();
        ++counts.checks;
        auto& shown = pageLeaves();
        if (shown.empty())
        {
            fail("the page has no tree after a clean tick");
            return;
        }
        const auto text = [](const juce::var& v) { return v.toString().toStdString(); };
        for (const auto& [path, wanted] : userWants)
        {
            const auto held = oracleLeaves.at(path)->getValue().getValue();
            if (!(held == wanted))
                fail(path + ": the user's last value " + text(wanted) + " is not on the device (" + text(held) + ")");
        }
        for (const auto& [path, set] : hardwareSet)
        {
            const auto shownValue = shown.at(path)->getValue().getValue();
            if (!(shownValue == set))
                fail(path + ": the hardware's change to " + text(set) + " is not shown (" + text(shownValue) + ")");
        }
        for (const auto& [path, facts] : calibration)
        {
            const auto held = oracleLeaves.at(path)->getValue().getValue();
            const auto shownValue = shown.at(path)->getValue().getValue();
            if (!(held == shownValue))
                fail(path + ": the page shows " + text(shownValue) + ", the device holds " + text(held));
        }
        userWants.clear();
        hardwareSet.clear();
        if (reactionChecksLeft > 0)
            --reactionChecksLeft;
    }

    standin::IStandinBus& bus;
    DefaultLookAndFeel lookAndFeel;
    std::mt19937 random;
    CrashRecord record{GetParam().name, soakSeed()};
    bool savedUpdates = true;
    bool savedTour = true;
    const std::string serial = "SOAK00000001";

    std::map<std::string, LeafFacts> calibration;
    std::set<std::uint16_t> addresses;

    std::unique_ptr<MainComponent> main;
    int busId = 0;
    long tick = 0;
    struct Report
    {
        long dueTick;
        std::uint16_t productId;
        bool arrived;
    };
    std::deque<Report> reports;
    std::map<int, Seen> lastSeen;
    std::optional<long> replugAt;
    std::vector<ActiveFault> faults;

    std::shared_ptr<VRN::VarnelDevice> oracle;
    tree::ParameterTree oracleTree;
    LeafMap oracleLeaves;
    ShownTreeLeaves shownLeaves;
    std::map<std::string, juce::var> lastTrigger;
    long lastTriggerTree = 0;
    int reactionChecksLeft = 0; // checks until a page reaction's write has surely arrived

    std::vector<std::string> userLeaves;
    std::vector<std::string> hardwareLeaves;
    std::map<std::string, juce::var> userWants;   // since the last check
    std::map<std::string, juce::var> hardwareSet; // since the last check
    int failures = 0;

    struct Counts
    {
        long faults = 0, userChanges = 0, hardwareChanges = 0, plugEvents = 0, firmwareModeSwitches = 0,
             modeSwitches = 0, checks = 0;
    } counts;
};

TEST_P(FaultSoakTest, ThePageSurvivesFaultsAndKeepsEveryChange)
{
    // A page of the kind must exist in the program's page factory.
    {
        auto pages = makeDevicePageFactory();
        SoakDirectory probe;
        bus.reset();
        const auto id = bus.plug(specWith(model().acceptedFirmware));
        probe.scan(model().kind);
        const bool hasPage = pages->build(model().kind, probe.firstDevice(model().kind)) != nullptr;
        bus.unplug(id);
        if (!hasPage)
            GTEST_SKIP() << "the program has no " << model().name << " page yet";
    }
    bus.reset();
    calibrate();
    if (HasFatalFailure())
        return;

    const auto started = std::chrono::steady_clock::now();
    plug(specWith(model().acceptedFirmware));
    reports.clear();
    main = std::make_unique<MainComponent>(nullptr, MainComponent::Services{std::make_unique<SoakDirectory>(),
                                                                            makeDevicePageFactory(),
                                                                            10 * 60 * 1000}); // ended by each report
    ASSERT_NE(shownRoot(), nullptr);
    ASSERT_TRUE(openOracle());
    keepValuesThePageKeeps();
    std::printf("[ soak     ] %s: %zu leaves keep at least two values on the page\n", model().name, calibration.size());
    ASSERT_FALSE(calibration.empty());
    newLife();
    for (const auto& [path, facts] : calibration)
    {
        std::string values;
        for (const auto& v : facts.values)
            values += " " + v.toString().toStdString();
        trace("leaf " + path + (facts.driverValue ? " (driver value):" : ":") + values);
    }

    const long ticks = soakTicks();
    long nextCheck = shortestStretch + pick(longestStretch - shortestStretch);
    while (tick < ticks && failures == 0)
    {
        if (chance(0.03))
            changeFaults();
        if (chance(0.002))
            plugEvent();
        replugWhenDue();
        deliverReports(false);
        if (chance(0.1))
            userChange();
        if (chance(0.04))
            hardwareChange();
        tickPage();
        followPageReactions();
        forgetRefusableChanges();
        ++tick;
        if (tick >= nextCheck)
        {
            checkAfterCleanCycle();
            nextCheck = tick + shortestStretch + pick(longestStretch - shortestStretch);
        }
    }
    checkAfterCleanCycle();
    main.reset();

    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ soak     ] %s: %ld ticks in %.1f s, %ld checks; %ld faults, %ld user changes, %ld hardware "
                "changes, %ld plug events (%ld firmware-mode, %ld USB-mode switches)\n",
                model().name, tick, seconds, counts.checks, counts.faults, counts.userChanges, counts.hardwareChanges,
                counts.plugEvents, counts.firmwareModeSwitches, counts.modeSwitches);
    EXPECT_GT(counts.checks, 0);
}

INSTANTIATE_TEST_SUITE_P(BothModels, FaultSoakTest, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

// A group of one leaf, built in the given place.
tree::Group* buildGroupAt(void* place, const char* leafName)
{
    return new (place) tree::Group(juce::Identifier("Main"),
                                   std::initializer_list<tree::PropertyEntry>{tree::PropertyEntry(
                                       juce::Identifier(leafName), dev::Value<bool, 0>([] { return true; }, {}, {}))});
}

// A page deleted and a new one built in the same tick (a removal and an arrival reported
// together) may put the new tree where the old one was. The soak must then use the new tree's
// leaves, not those it collected from the deleted tree.
TEST(FaultSoakLeaves, ATreeBuiltWhereADeletedTreeWasIsCollectedAgain)
{
    alignas(tree::Group) std::byte place[sizeof(tree::Group)];
    ShownTreeLeaves shown;

    auto* first = buildGroupAt(place, "Mute");
    ASSERT_EQ(shown.of(first).size(), 1u);
    EXPECT_EQ(shown.of(first).at("Main/Mute"), first->getChildren().front());
    const auto changesWithFirst = shown.changes();
    first->~Group();

    auto* second = buildGroupAt(place, "Phantom");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(place));
    const auto& leaves = shown.of(second);
    EXPECT_GT(shown.changes(), changesWithFirst);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves.count("Main/Phantom"), 1u);
    EXPECT_EQ(leaves.begin()->second, second->getChildren().front());
    second->~Group();

    EXPECT_TRUE(shown.of(nullptr).empty());
}

// A crash of a long run says where it happened: the model, the seed, the tick and the events
// that led there (the last ones kept, oldest first).
TEST(FaultSoakCrashRecordDeathTest, AFatalSignalPrintsTheSeedTickAndLastEvents)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CrashRecord record("Marsk", 7);
            for (int i = 0; i < 30; ++i)
                record.note(i, "event " + std::to_string(i));
            record.setTick(29);
            std::raise(SIGSEGV);
        },
        "signal 11 in the soak of the Marsk, seed 7, at tick 29; the last events:\n\\[ soak +6\\] event 6\n");
    EXPECT_DEATH(
        {
            CrashRecord record("Pello", 1);
            record.note(3, "plug event");
            std::abort();
        },
        "Pello, seed 1, at tick 0; the last events:\n\\[ soak +3\\] plug event\n");
}
} // namespace
} // namespace varnel::testing
