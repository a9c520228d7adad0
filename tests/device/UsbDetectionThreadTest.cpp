// The USB hot-plug watcher: reports from scripted notifications and from the emulated bus,
// the hand-over to an owner's thread, and stopping without deadlock or leftovers.

#include "DiscoveryTestSupport.h"

#include "device/UsbDetectionThread.h"
#include "device/UsbIds.h"

#include "platform/UsbDeviceServices.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>

using namespace varnel::testing;
using varnel::platform::DeviceInterfaceEvent;
using varnel::platform::DeviceInterfaceHandler;
using varnel::platform::DeviceNotificationLoop;
using varnel::standin::DeviceSpec;
using varnel::standin::Model;
using VRN::UsbDetectionThread;
using VRN::VarnelDeviceID;

namespace
{

const std::wstring kInterfaceClass = L"#{A5DCBF10-6530-11D2-901F-00C04FB951ED}";

// Counts the entries of a directory by iterating over it. Used on /proc, so these helpers need a
// Linux-style procfs.
std::size_t entriesOf(const char* folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}
// Each entry under /proc/self/task is one thread of this process. Comparing counts before and
// after a test shows whether detection threads were joined or ended.
std::size_t threadCount()
{
    return entriesOf("/proc/self/task");
}
// One entry per open descriptor, so descriptors a watcher leaves open raise this count.
std::size_t openFileCount()
{
    return entriesOf("/proc/self/fd");
}

// One callback invocation as recorded: the id, whether the device arrived or left, and the thread
// that ran the callback.
struct Report
{
    VarnelDeviceID id;
    bool arrived = false;
    std::thread::id thread{};
    // Equality ignores the thread, so expected lists can be written with a default thread id.
    // Tests that care about the thread check it separately.
    friend bool operator==(const Report& a, const Report& b) { return a.id == b.id && a.arrived == b.arrived; }
};

// Prints a report as +vendor:product:serial or -vendor:product:serial in hex, so gtest failure
// messages stay readable.
std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << (r.arrived ? '+' : '-') << std::hex << r.id.vendorId << ':' << r.id.productId << ':' << r.id.serial;
}

// Collects reports from any thread. The callback appends under the mutex, because it runs on the
// detection or owner thread while the test reads.
class Reports
{
public:
    VRN::DeviceChangeCallback callback()
    {
        // Captures this, so the Reports object must outlive every watcher that holds this
        // callback.
        return [this](const VarnelDeviceID& id, bool arrived) {
            std::lock_guard lock(mutex);
            list.push_back({id, arrived, std::this_thread::get_id()});
        };
    }
    // Returns a copy taken under the lock, so callers can inspect it while more reports arrive.
    std::vector<Report> get() const
    {
        std::lock_guard lock(mutex);
        return list;
    }
    std::size_t size() const { return get().size(); }
    // Polls until at least count reports exist. A timeout is recorded as a failure, but the
    // current list is still returned, so the caller's comparison shows what did arrive.
    std::vector<Report> waitFor(std::size_t count) const
    {
        EXPECT_TRUE(eventually([&] { return size() >= count; })) << "reports: " << size();
        return get();
    }

private:
    mutable std::mutex mutex;
    std::vector<Report> list;
};

// The owner's thread seen as a message thread: queued tasks run when the test runs them.
class OwnerQueue
{
public:
    void post(std::function<void()> task)
    {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }
    VRN::OwnerThreadPoster poster()
    {
        // Also captures this, so the queue must outlive any watcher that uses this poster.
        return [this](std::function<void()> task) { post(std::move(task)); };
    }
    std::size_t pending() const
    {
        std::lock_guard lock(mutex);
        return tasks.size();
    }
    // Runs every queued task, also those queued meanwhile.
    void runPending()
    {
        for (;;)
        {
            // The task is moved out and the lock released before it is called. A task can then
            // post more tasks without blocking on this mutex.
            std::function<void()> task;
            {
                std::lock_guard lock(mutex);
                if (tasks.empty())
                    return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }
    // Runs the tasks queued now, not those they cause.
    void runQueued()
    {
        // Swapping takes exactly the current batch, and anything the batch posts waits for the
        // next call. This lets a test observe one hand-over at a time.
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            now.swap(tasks);
        }
        for (auto& task : now)
            task();
    }
    // Queues the task and waits until the owner has run it (a blocking hand-over).
    void callAndWait(std::function<void()> task)
    {
        // The promise is shared by the queued task and this caller, and shared_ptr keeps it alive
        // while the task sits in the queue. Until some run method executes the task, ran.wait()
        // blocks, which is the situation the deadlock tests build.
        auto done = std::make_shared<std::promise<void>>();
        auto ran = done->get_future();
        post([task = std::move(task), done] {
            task();
            done->set_value();
        });
        ran.wait();
    }

private:
    mutable std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

// Ends the process when a step does not return: a deadlock must fail, not hang.
class DeadlockGuard
{
public:
    // The watcher thread polls until the destructor sets finished. If eventually gives up first,
    // the process exits with status 3 instead of hanging, so the guard's scope marks the timed
    // step.
    explicit DeadlockGuard(const char* step)
        : watcher([this, step] {
              if (!eventually([this] { return finished.load(); }))
              {
                  std::fprintf(stderr, "deadlock in: %s\n", step);
                  // _Exit skips destructors and atexit handlers, which could themselves block on
                  // the stuck objects.
                  std::_Exit(3);
              }
          })
    {
    }
    ~DeadlockGuard()
    {
        finished = true;
        watcher.join();
    }

private:
    // Declared before watcher, so it is initialised before the thread that reads it starts.
    std::atomic<bool> finished{false};
    std::thread watcher;
};

// A notification loop that delivers a fixed list of notifications, then waits to be stopped.
class ScriptedLoop final : public DeviceNotificationLoop
{
public:
    using Script = std::vector<std::pair<DeviceInterfaceEvent, std::wstring>>;
    ScriptedLoop(DeviceInterfaceHandler h, Script s) : handler(std::move(h)), script(std::move(s)) {}

    // Delivers each scripted notification in order on the thread that calls run, then blocks until
    // stop(). Returning early would look like the loop ending on its own.
    void run() override
    {
        for (const auto& [event, path] : script)
            handler(event, path);
        std::unique_lock lock(mutex);
        // The predicate covers spurious wake-ups and a stop() that comes before run reaches the
        // wait, since stopping is set under the same mutex.
        wake.wait(lock, [this] { return stopping; });
    }
    void stop() noexcept override
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
    }

private:
    DeviceInterfaceHandler handler;
    Script script;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

// Each loop this factory makes gets its own copy of the script, so the factory can be called more
// than once.
VRN::NotificationLoopFactory scripted(ScriptedLoop::Script script)
{
    return [script](DeviceInterfaceHandler handler) -> std::unique_ptr<DeviceNotificationLoop> {
        return std::make_unique<ScriptedLoop>(std::move(handler), script);
    };
}

// Builds a path of the form \\?\USB#VID_E4B9&PID_0004#pl0a0b0c followed by the class suffix. The
// expected reports show vendor, product and serial being parsed out of this shape.
std::wstring interfacePath(const wchar_t* vendorProduct, const wchar_t* serial)
{
    return std::wstring(L"\\\\?\\USB#") + vendorProduct + L"#" + serial + kInterfaceClass;
}

// ---- reports from scripted notifications ----

struct FilterCase
{
    const char* name;
    VRN::UsbIdList ids;
    std::vector<Report> expected;
};

class HotPlugFiltering : public ::testing::TestWithParam<FilterCase>
{
};

// The same eight notifications go through each id list. Only parsed USB paths whose id the list
// accepts may reach the callback, in notification order.
TEST_P(HotPlugFiltering, ReportsParsedIdsThatTheListAccepts)
{
    using enum DeviceInterfaceEvent;
    const ScriptedLoop::Script script{
        {arrival, interfacePath(L"VID_E4B9&PID_0004", L"pl0a0b0c")},
        {arrival, interfacePath(L"VID_046D&PID_C52B", L"5&2a3c&0&1")},         // other vendor
        {arrival, L"\\\\?\\HID#VID_E4B9&PID_0004#pl000002" + kInterfaceClass}, // not a USB device path
        {arrival, L"\\\\?\\USB#VID_E4B9&PID_0004"},                            // no serial
        {arrival, interfacePath(L"VID_E4B9&PID_0006", L"mb000003")},
        {removal, interfacePath(L"VID_E4B9&PID_0004", L"pl0a0b0c")},
        {arrival, interfacePath(L"VID_E4B9&PID_000B", L"mk0000000004")},
        {removal, interfacePath(L"VID_046D&PID_C52B", L"5&2a3c&0&1")},
    };
    Reports reports;
    {
        UsbDetectionThread watcher(reports.callback(), GetParam().ids, {}, scripted(script));
        EXPECT_TRUE(watcher.isWatching());
        // When nothing is expected there is nothing to wait for. The end of the scope stops the
        // watcher, and the check after it proves no report came.
        if (!GetParam().expected.empty())
            reports.waitFor(GetParam().expected.size());
    }
    // The watcher is gone and every notification was delivered before it stopped.
    EXPECT_EQ(reports.get(), GetParam().expected);
}

// The expected ids carry the script's serials in upper case, for example pl0a0b0c becomes
// PL0A0B0C.
const VarnelDeviceID kPello{0xE4B9, 0x0004, "PL0A0B0C"};
const VarnelDeviceID kMobile{0xE4B9, 0x0006, "MB000003"};
const VarnelDeviceID kMarskDfu{0xE4B9, 0x000B, "MK0000000004"};

// The lambda turns each case name into the test name suffix. OtherVendorOnly accepts any product
// of vendor 0x1234, which no scripted path carries, so it expects no report.
INSTANTIATE_TEST_SUITE_P(
    Lists, HotPlugFiltering,
    ::testing::Values(FilterCase{"AnyProductOfTheVendor",
                                 VRN::AnyVarnelDeviceIds,
                                 {{kPello, true}, {kMobile, true}, {kPello, false}, {kMarskDfu, true}}},
                      FilterCase{"Pello", VRN::PelloDeviceIds, {{kPello, true}, {kPello, false}}},
                      FilterCase{"Marsk", VRN::MarskDeviceIds, {{kMarskDfu, true}}},
                      FilterCase{"OtherVendorOnly", {VRN::makeUsbId(0x1234, VRN::kAnyProduct)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HotPlugWatcher, WithoutNotificationsItLogsAndRunsWithoutDetection)
{
    DiscoveryLogCapture log;
    // The baseline is taken before construction. Equality afterwards shows no thread was left
    // running when the loop factory throws.
    const std::size_t threads = threadCount();
    Reports reports;
    {
        DeadlockGuard guard("creating a watcher whose loop cannot be made");
        // The factory throws instead of making a loop. The constructor must still return,
        // isWatching must be false, and the exception text must appear in the logged line.
        UsbDetectionThread watcher(reports.callback(), VRN::AnyVarnelDeviceIds, {},
                                   [](DeviceInterfaceHandler) -> std::unique_ptr<DeviceNotificationLoop> {
                                       throw std::runtime_error("CreateWindowEx() failed [Error: 5]");
                                   });
        EXPECT_FALSE(watcher.isWatching());
    }
    EXPECT_EQ(threadCount(), threads);
    EXPECT_TRUE(log.contains("error: USB hot-plug detection is not available: CreateWindowEx() failed [Error: 5]"));
}

TEST(HotPlugWatcher, AThrowingCallbackIsLoggedAndLaterReportsStillCome)
{
    using enum DeviceInterfaceEvent;
    DiscoveryLogCapture log;
    Reports reports;
    auto record = reports.callback();
    bool first = true;
    {
        UsbDetectionThread watcher(
            [&](const VarnelDeviceID& id, bool arrived) {
                // exchange returns true once and clears the flag, so only the first call throws.
                // The second device, serial b2, must still be reported, as B2.
                if (std::exchange(first, false))
                    throw std::runtime_error("boom");
                record(id, arrived);
            },
            VRN::AnyVarnelDeviceIds, {},
            scripted({{arrival, interfacePath(L"VID_E4B9&PID_0004", L"a1")},
                      {arrival, interfacePath(L"VID_E4B9&PID_0004", L"b2")}}));
        reports.waitFor(1);
    }
    EXPECT_EQ(reports.get(), (std::vector<Report>{{{0xE4B9, 0x0004, "B2"}, true, {}}}));
    EXPECT_TRUE(log.contains("error: USB device change handler failed: boom"));
}

// ---- end to end on the emulated bus ----

class HotPlugOnBus : public EmulatedBusTest
{
protected:
    void SetUp() override
    {
        EmulatedBusTest::SetUp();
        // Taken after the bus is set up, so threads the emulated bus starts itself are not counted
        // as leftovers.
        baselineThreads = threadCount();
    }
    // Detection threads left to finish a hand-over end by themselves.
    void expectNoThreadLeft(OwnerQueue* owner = nullptr)
    {
        // With an owner, pending tasks run on each poll, because a detection thread blocked in
        // callAndWait can only finish after its task runs.
        EXPECT_TRUE(eventually([&] {
            if (owner != nullptr)
                owner->runPending();
            return threadCount() == baselineThreads;
        })) << threadCount()
            << " threads, " << baselineThreads << " before";
    }

    std::size_t baselineThreads = 0;
};

struct PlugCase
{
    DeviceSpec spec;
    VarnelDeviceID expected;
};

TEST_F(HotPlugOnBus, PlugAndUnplugReportTheParsedId)
{
    // Each case plugs and then unplugs one device. The expected product id follows the model, DFU
    // mode or an explicit productId. A device not listed by the driver must still be reported.
    const std::vector<PlugCase> cases{
        {{.model = Model::pello, .serial = "pl0a0b0c"}, {0xE4B9, 0x0004, "PL0A0B0C"}},
        {{.model = Model::pello, .serial = "PL000002", .productId = 0x0002}, {0xE4B9, 0x0002, "PL000002"}},
        {{.model = Model::marsk, .serial = "mk0000000003"}, {0xE4B9, 0x0005, "MK0000000003"}},
        {{.model = Model::marsk, .serial = "MK0000000004", .dfuMode = true}, {0xE4B9, 0x000B, "MK0000000004"}},
        {{.model = Model::marskMobile, .serial = "MB000005"}, {0xE4B9, 0x0006, "MB000005"}},
        {{.model = Model::pello, .serial = "PL000006", .listedByDriver = false}, {0xE4B9, 0x0004, "PL000006"}},
    };
    Reports reports;
    auto watcher = UsbDetectionThread::create(reports.callback());
    ASSERT_TRUE(watcher->isWatching());
    std::vector<Report> expected;
    for (const auto& c : cases)
    {
        const int id = bus().plug(c.spec);
        bus().unplug(id);
        expected.push_back({c.expected, true, {}});
        expected.push_back({c.expected, false, {}});
    }
    const auto got = reports.waitFor(expected.size());
    EXPECT_EQ(got, expected);
    // This watcher has no poster, and its reports arrive on a thread other than the test's.
    for (const auto& report : got)
        EXPECT_NE(report.thread, std::this_thread::get_id()) << "reported on the detection thread";
    // After destruction, expectNoThreadLeft polls until the thread count is back at the baseline.
    watcher.reset();
    expectNoThreadLeft();
}

TEST_F(HotPlugOnBus, UnparsablePathsAndUnlistedModelsAreNotReported)
{
    Reports reports;
    // Only Pello ids are accepted. The marsk plug is dropped by the list and the long-serial pello
    // plug by parsing.
    UsbDetectionThread watcher(reports.callback(), VRN::PelloDeviceIds);
    bus().plug({.model = Model::marsk, .serial = "MK0000000001"});
    // The interface path is cut before the serial's closing sign and cannot be parsed.
    bus().plug({.model = Model::pello, .serial = std::string(104, 'A')});
    bus().plug({.model = Model::pello, .serial = "PL000003"});
    // Notifications come in order: once the last one is reported the others were seen.
    EXPECT_EQ(reports.waitFor(1), (std::vector<Report>{{{0xE4B9, 0x0004, "PL000003"}, true, {}}}));
}

TEST_F(HotPlugOnBus, DestroyingRightAfterCreatingEndsTheThread)
{
    Reports reports;
    // A hundred rounds of create-then-destroy with no traffic. The count is then checked at once,
    // without polling, so every thread must already be gone.
    for (int i = 0; i < 100; ++i)
    {
        auto watcher = UsbDetectionThread::create(reports.callback());
        EXPECT_TRUE(watcher->isWatching());
    }
    EXPECT_EQ(threadCount(), baselineThreads);
}

TEST_F(HotPlugOnBus, DestroyingOnTheOwnerWhileABlockingHandOverWaitsForItDoesNotDeadlock)
{
    OwnerQueue owner; // this test's thread plays the message thread
    Reports reports;
    auto record = reports.callback();
    // The callback blocks the detection thread until the test's thread runs the queued task.
    auto watcher = UsbDetectionThread::create([&](const VarnelDeviceID& id, bool arrived) {
        owner.callAndWait([&record, id, arrived] { record(id, arrived); });
    });
    bus().plug({.model = Model::pello, .serial = "PL000001"});
    // One queued task means the detection thread is now blocked inside callAndWait for the first
    // plug.
    ASSERT_TRUE(eventually([&] { return owner.pending() == 1; }));

    {
        DeadlockGuard guard("destroying the watcher while its callback waits for the owner");
        // The destructor runs on the very thread that must run the queue. If it waited for the
        // blocked detection thread it would wait forever, which the guard turns into exit status
        // 3.
        watcher.reset();
    }
    // The report already handed over is handled when the owner runs its queue; the
    // detection thread then ends by itself. Nothing is reported afterwards.
    expectNoThreadLeft(&owner);
    // Plugged after the watcher is gone, and runPending then still leaves PL000001 as the only
    // report.
    bus().plug({.model = Model::pello, .serial = "PL000002"});
    owner.runPending();
    EXPECT_EQ(reports.get(), (std::vector<Report>{{{0xE4B9, 0x0004, "PL000001"}, true, {}}}));
}

TEST_F(HotPlugOnBus, PostedReportsRunOnTheOwnerOneAtATimeAndNeverAfterDestruction)
{
    OwnerQueue owner;
    Reports reports;
    // With a poster, each report is queued on the owner instead of being reported on the detection
    // thread.
    auto watcher = UsbDetectionThread::create(reports.callback(), owner.poster());
    bus().plug({.model = Model::pello, .serial = "PL000001"});
    bus().plug({.model = Model::pello, .serial = "PL000002"});

    // The second report is handed over only after the first was handled.
    for (const char* serial : {"PL000001", "PL000002"})
    {
        // Each round waits for exactly one pending task. serial[7] is the last digit, so no report
        // exists before the first run and exactly one before the second.
        ASSERT_TRUE(eventually([&] { return owner.pending() == 1; }));
        EXPECT_EQ(reports.size(), serial[7] == '1' ? 0u : 1u);
        owner.runQueued();
    }
    const auto got = reports.get();
    EXPECT_EQ(
        got, (std::vector<Report>{{{0xE4B9, 0x0004, "PL000001"}, true, {}}, {{0xE4B9, 0x0004, "PL000002"}, true, {}}}));
    // Posted reports run on the thread that called runQueued, which is the test's thread.
    for (const auto& report : got)
        EXPECT_EQ(report.thread, std::this_thread::get_id());

    bus().plug({.model = Model::pello, .serial = "PL000003"});
    ASSERT_TRUE(eventually([&] { return owner.pending() == 1; }));
    {
        DeadlockGuard guard("destroying the watcher while a posted report waits");
        // Reset while PL000003's task is still queued. The thread count is checked right after
        // without polling, so the detection thread must already have been joined.
        watcher.reset();
    }
    EXPECT_EQ(threadCount(), baselineThreads) << "joined, not left behind";
    owner.runPending();
    EXPECT_EQ(reports.size(), 2u) << "a report posted before destruction does not run after it";
}

TEST_F(HotPlugOnBus, TheCallbackMayDestroyItsWatcher)
{
    // Holding the mutex across create means the callback's reset comes only after the assignment
    // to watcher has finished.
    std::mutex mutex;
    std::unique_ptr<UsbDetectionThread> watcher;
    std::atomic<int> calls{0};
    {
        std::lock_guard lock(mutex);
        watcher = UsbDetectionThread::create([&](const VarnelDeviceID&, bool) {
            ++calls;
            std::lock_guard lock(mutex);
            // Destroys the watcher from its own callback, on the thread the watcher started.
            watcher.reset();
        });
    }
    bus().plug({.model = Model::pello});
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(mutex);
        return watcher == nullptr;
    }));
    // A second plug after self-destruction must reach no callback, which calls == 1 confirms once
    // the thread has ended.
    bus().plug({.model = Model::pello});
    expectNoThreadLeft();
    EXPECT_EQ(calls, 1);
}

// Rapid hot-plug traffic while watchers of every kind come and go, some of them destroyed
// while a report waits for the owner: afterwards no thread, file or bus sink is left.
TEST_F(HotPlugOnBus, RapidEventsWhileWatchersComeAndGoLeaveNothingBehind)
{
    // Taken before any watcher exists, so every descriptor a watcher opens must be closed by the
    // end.
    const std::size_t baselineFiles = openFileCount();
    OwnerQueue owner;
    std::atomic<int> reported{0};
    auto count = [&](const VarnelDeviceID&, bool) { ++reported; };

    // 500 plug-and-unplug pairs make the 1000 events. At 10 events per watcher, at least 100
    // watchers must be created.
    constexpr int kEvents = 1000;
    constexpr int kEventsPerWatcher = 10;
    std::atomic<bool> plugging{true};
    std::atomic<int> watchers{0};
    std::thread plugger([&] {
        for (int i = 0; i < kEvents / 2; ++i)
        {
            // Keep the traffic spread over many watcher lifetimes.
            if (i % (kEventsPerWatcher / 2) == 0)
                eventually([&] { return watchers > i / (kEventsPerWatcher / 2); });
            bus().unplug(bus().plug({.model = i % 2 == 0 ? Model::pello : Model::marsk}));
        }
        plugging = false;
    });

    {
        DeadlockGuard guard("watchers created and destroyed during hot-plug traffic");
        while (plugging)
        {
            std::unique_ptr<UsbDetectionThread> watcher;
            // Rotates the three kinds: plain callback, callback that blocks on the owner, and
            // callback posted to the owner.
            switch (watchers++ % 3)
            {
                case 0: watcher = UsbDetectionThread::create(count); break;
                case 1: // blocks on the owner, as a message-thread hand-over does
                    watcher = UsbDetectionThread::create([&](const VarnelDeviceID& id, bool arrived) {
                        owner.callAndWait([&, id, arrived] { count(id, arrived); });
                    });
                    break;
                default: watcher = UsbDetectionThread::create(count, owner.poster()); break;
            }
            // Runs the owner queue only on every other iteration, so some watchers are destroyed
            // while a blocked or posted task still waits.
            if (watchers % 2 == 0)
                owner.runPending();
            std::this_thread::yield();
            // Reset on the test's thread, which is the owner, so a callAndWait waiting here is not
            // released before destruction.
            watcher.reset();
        }
    }
    plugger.join();
    // Pending tasks are run on each poll so blocked detection threads can end; the thread count
    // must then be back at the baseline.
    expectNoThreadLeft(&owner);
    owner.runPending();
    EXPECT_EQ(openFileCount(), baselineFiles);
    EXPECT_GE(watchers, kEvents / kEventsPerWatcher);

    // The bus still reports to a new watcher, and only to it.
    const int before = reported;
    Reports reports;
    {
        auto watcher = UsbDetectionThread::create(reports.callback());
        bus().plug({.model = Model::pello, .serial = "PL999999"});
        reports.waitFor(1);
    }
    // The counting callbacks of destroyed watchers must not fire for PL999999; only the new
    // watcher's Reports sees it.
    EXPECT_EQ(reported, before);
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
