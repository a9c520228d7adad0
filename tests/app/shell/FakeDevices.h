#pragma once
// A device directory and page factory over a pretend USB bus, for tests of
// the main component and window: the test says which devices are present,
// which page classes exist, and sends hot-plug reports from a thread of the
// watcher's own, as the real watcher does.

#include "app/shell/DeviceDirectory.h"
#include "app/shell/DevicePage.h"
#include "app/shell/MainComponent.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace varnel::testing
{
inline std::string nameOf(DeviceKind kind)
{
    return kind == DeviceKind::marsk ? "marsk" : kind == DeviceKind::pello ? "pello" : "none";
}

struct FakeBus
{
    std::map<DeviceKind, int> present{{DeviceKind::marsk, 0}, {DeviceKind::pello, 0}};
    std::set<DeviceKind> pageClasses{DeviceKind::marsk, DeviceKind::pello};
    bool dfuMode = false;

    // What happened, in order: "scan marsk", "page pello", "stop marsk", ...
    std::vector<std::string> log;
    std::map<DeviceKind, int> livePages;
    std::map<DeviceKind, int> listSize;
    int liveWatchers = 0;
    HotPlugCallback callback;
    // The kernel's id of the thread that sends (or sent) the latest report, 0 before any.
    std::atomic<int> reportingThread{0};
    bool lastPageBuiltOnMessageThread = false;
    bool lastPageApplicationMode = false;
    VRN::VarnelDevice* lastPageDevice = nullptr;

    void clearLog() { log.clear(); }
};

class StubPage final : public juce::Component
{
public:
    StubPage(FakeBus& fakeBus, DeviceKind pageKind, PixelSize size) : bus(fakeBus), kind(pageKind)
    {
        ++bus.livePages[kind];
        setSize(size.width, size.height);
    }
    ~StubPage() override { --bus.livePages[kind]; }
    void stopPolling() { bus.log.push_back("stop " + nameOf(kind)); }

private:
    FakeBus& bus;
    DeviceKind kind;
};

class FakeWatcher final : public HotPlugWatcher
{
public:
    explicit FakeWatcher(FakeBus& fakeBus) : bus(fakeBus) { ++bus.liveWatchers; }
    ~FakeWatcher() override
    {
        for (auto& thread : threads)
            thread.join();
        bus.callback = nullptr;
        --bus.liveWatchers;
    }

    // Sends one report from a thread of the watcher; the report's thread is
    // joined when the watcher is destroyed.
    void report(std::uint16_t productId, bool arrived, std::atomic<bool>* returned = nullptr)
    {
        auto callback = bus.callback;
        bus.reportingThread = 0;
        threads.emplace_back([callback, productId, arrived, returned, &reporting = bus.reportingThread] {
            reporting = kernelThreadId();
            callback(productId, arrived);
            if (returned != nullptr)
                *returned = true;
        });
    }

private:
    FakeBus& bus;
    std::vector<std::thread> threads;
};

class FakeDirectory final : public DeviceDirectory
{
public:
    explicit FakeDirectory(FakeBus& fakeBus) : bus(fakeBus) {}

    int scan(DeviceKind kind) override
    {
        // A page holds a device of its kind's list: that list must not be rebuilt under it.
        EXPECT_EQ(bus.livePages[kind], 0) << "list of " << nameOf(kind) << " rebuilt under its page";
        bus.log.push_back("scan " + nameOf(kind));
        return bus.listSize[kind] = bus.present[kind];
    }

    DeviceForPage firstDevice(DeviceKind kind) override
    {
        if (bus.listSize[kind] == 0)
            return {};
        // The tests' pages never touch the device; any distinct address will do.
        static char devices[2];
        return {reinterpret_cast<VRN::VarnelDevice*>(&devices[kind == DeviceKind::marsk ? 0 : 1]), !bus.dfuMode};
    }

    std::unique_ptr<HotPlugWatcher> startWatcher(HotPlugCallback callback) override
    {
        bus.callback = std::move(callback);
        auto watcher = std::make_unique<FakeWatcher>(bus);
        lastWatcher = watcher.get();
        return watcher;
    }

    FakeWatcher* lastWatcher = nullptr;

private:
    FakeBus& bus;
};

// Another directory, with its scans logged and checked like the fake's.
class RecordingDirectory final : public DeviceDirectory
{
public:
    RecordingDirectory(FakeBus& fakeBus, std::unique_ptr<DeviceDirectory> recorded)
        : bus(fakeBus), inner(std::move(recorded))
    {
    }

    int scan(DeviceKind kind) override
    {
        EXPECT_EQ(bus.livePages[kind], 0) << "list of " << nameOf(kind) << " rebuilt under its page";
        bus.log.push_back("scan " + nameOf(kind));
        return bus.listSize[kind] = inner->scan(kind);
    }
    DeviceForPage firstDevice(DeviceKind kind) override { return inner->firstDevice(kind); }
    // The watcher's reports pass through here; each names its thread in the bus first.
    std::unique_ptr<HotPlugWatcher> startWatcher(HotPlugCallback callback) override
    {
        return inner->startWatcher(
            [&reporting = bus.reportingThread, callback = std::move(callback)](std::uint16_t productId, bool arrived) {
                reporting = kernelThreadId();
                callback(productId, arrived);
            });
    }

private:
    FakeBus& bus;
    std::unique_ptr<DeviceDirectory> inner;
};

class StubPages final : public DevicePageFactory
{
public:
    explicit StubPages(FakeBus& fakeBus) : bus(fakeBus) {}

    std::unique_ptr<DevicePage> build(DeviceKind kind, const DeviceForPage& device) override
    {
        if (bus.pageClasses.count(kind) == 0 || device.device == nullptr)
            return nullptr;
        bus.log.push_back("page " + nameOf(kind));
        bus.lastPageBuiltOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        bus.lastPageApplicationMode = device.applicationMode;
        bus.lastPageDevice = device.device;
        const auto size = kind == DeviceKind::marsk ? MainComponent::marskPageSize : MainComponent::pelloPageSize;
        return std::make_unique<HeldDevicePage<StubPage>>(std::make_unique<StubPage>(bus, kind, size));
    }

private:
    FakeBus& bus;
};

// A wait after arrivals that outlasts any test: a test ends it (MainComponent::endArrivalWait)
// when it wants the arrivals looked at.
inline constexpr int waitEndedByTheTestMs = 10 * 60 * 1000;

// Services over the bus, with the given wait after arrivals.
inline MainComponent::Services fakeServices(FakeBus& bus, FakeDirectory** directory = nullptr,
                                            int arrivalWaitMs = waitEndedByTheTestMs)
{
    auto devices = std::make_unique<FakeDirectory>(bus);
    if (directory != nullptr)
        *directory = devices.get();
    return {std::move(devices), std::make_unique<StubPages>(bus), arrivalWaitMs};
}
} // namespace varnel::testing
