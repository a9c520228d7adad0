// The message thread never waits: while a device arrives (the program's own device lists,
// hot-plug watcher and pages) and while an update check talks to a server that stalls or
// trickles, the message thread is never blocked for more than 100 ms between two calls of a
// 5 ms timer on it, beyond what the machine's scheduling alone does to a thread of the process.
// A wait there (the time a device is given to come up, a query, a lock) is blocked time as long
// as the wait; the work of building a page is not, however long a slow machine takes for it
// (the benchmarks measure that).
#if !defined(_WIN32)

#include "app/shell/DeviceDirectory.h"
#include "app/shell/MainComponent.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "app/update/UpdateTestServer.h"
#include "app/update/UpdateTestSupport.h"
#include "platform/standin/StandinBus.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "ui/DevicePages.h"
#include "ui/marsk/MarskPageTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace varnel::testing
{
namespace
{
// Blocked time is the same on an instrumented build: only work runs slower there.
constexpr juce::uint32 allowedBlockedMs = 100;

// ---- the watch itself ----

// Something done on the message thread between two heartbeats.
struct Planted
{
    const char* what;
    std::function<void()> run;
    bool holds; // whether it is a wait that holds the message thread
};

void sleepFor(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

// A read that blocks until another thread writes, 300 ms later.
void blockingRead()
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        sleepFor(std::chrono::milliseconds(300));
        const char byte = 1;
        EXPECT_EQ(::write(ends[1], &byte, 1), 1);
    });
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 1);
    writer.join();
    ::close(ends[0]);
    ::close(ends[1]);
}

// Waiting 300 ms for a lock another thread holds.
void lockHeldElsewhere()
{
    std::mutex lock;
    std::atomic<bool> taken{false};
    std::thread holder([&] {
        const std::lock_guard held(lock);
        taken = true;
        sleepFor(std::chrono::milliseconds(300));
    });
    while (!taken.load())
        std::this_thread::yield();
    {
        const std::lock_guard waited(lock);
    }
    holder.join();
}

// 300 ms of the thread's own processor time, however long the machine takes to give it that.
void work()
{
    const auto start = ThreadTimes::ofThisThread().onProcessorNs;
    volatile std::uint64_t sum = 0;
    while (ThreadTimes::ofThisThread().onProcessorNs - start < 300'000'000u)
        for (int i = 0; i < 10000; ++i)
            sum = sum + static_cast<std::uint64_t>(i) * 7u;
}

TEST(MessageThreadWatch, JudgesWaitingNotWorking)
{
    const Planted cases[] = {
        {"a 1 s sleep", [] { sleepFor(std::chrono::seconds(1)); }, true},
        {"a 300 ms blocking read", blockingRead, true},
        {"a 300 ms wait for a lock", lockHeldElsewhere, true},
        {"300 ms of work", work, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SchedulingProbe probe;
        Heartbeat heartbeat;
        ASSERT_TRUE(pumpUntil([&] { return heartbeat.beats() > 2; }));
        c.run();
        ASSERT_TRUE(heartbeat.awaitNextBeat());
        const auto verdict = messageThreadNotHeld(heartbeat, probe, allowedBlockedMs);
        EXPECT_EQ(static_cast<bool>(verdict), !c.holds) << verdict.message();
    }
}

// ---- device arrivals ----

class ArrivalGapTest : public ::testing::Test
{
public: // the cases' steps use it
    ArrivalGapTest() : bus(standin::bus())
    {
        bus.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        setBoolSetting(keys::onboardingDidNotRunYet, false);
    }
    ~ArrivalGapTest() override
    {
        component.reset();
        bus.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // The program's devices, watcher and pages; the wait after an arrival is shortened, as
    // how long it is does not change how it is waited for.
    void start()
    {
        component = std::make_unique<MainComponent>(
            nullptr, MainComponent::Services{makeDeviceDirectory(), makeDevicePageFactory(), 300});
    }

    int plug(standin::Model model, const char* serial)
    {
        standin::DeviceSpec spec;
        spec.model = model;
        spec.serial = serial;
        const int id = bus.plug(spec);
        bus.setMetersMoving(id, false);
        return id;
    }

    standin::IStandinBus& bus;
    KVLookAndFeel lookAndFeel;
    std::unique_ptr<MainComponent> component;
};

TEST_F(ArrivalGapTest, NoArrivalHoldsTheMessageThread)
{
    struct Case
    {
        const char* what;
        std::function<void(ArrivalGapTest&)> before; // plugged before start
        std::function<void(ArrivalGapTest&)> act;
        std::function<bool(const MainComponent&)> done;
    };
    const Case cases[] = {
        {"a MARSK arrives while nothing is shown", [](ArrivalGapTest&) {},
         [](ArrivalGapTest& t) { t.plug(standin::Model::marsk, "MK0000AA0001"); },
         [](const MainComponent& c) { return c.getShownDevice() == DeviceKind::marsk; }},
        {"a PELLO arrives while the MARSK is shown",
         [](ArrivalGapTest& t) { t.plug(standin::Model::marsk, "MK0000AA0001"); },
         [](ArrivalGapTest& t) { t.plug(standin::Model::pello, "PL0001"); },
         [](const MainComponent& c) { return c.countOf(DeviceKind::pello) == 1; }},
        {"the shown PELLO restarts after a USB mode switch",
         [](ArrivalGapTest& t) { t.plug(standin::Model::pello, "PL0001"); },
         [](ArrivalGapTest& t) {
             ASSERT_TRUE(t.bus.unplug(*t.bus.findBySerial("PL0001")));
             ASSERT_TRUE(pumpUntil([&] { return t.component->getShownDevice() == DeviceKind::none; }));
             t.plug(standin::Model::pello, "PL0001");
         },
         [](const MainComponent& c) { return c.getShownDevice() == DeviceKind::pello; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bus.reset();
        c.before(*this);
        start();
        SchedulingProbe probe;
        Heartbeat heartbeat;
        ASSERT_TRUE(pumpUntil([&] { return heartbeat.beats() > 2; }));
        c.act(*this);
        ASSERT_TRUE(pumpUntil([&] { return c.done(*component) && component->getPendingArrivals().empty(); }));
        ASSERT_TRUE(heartbeat.awaitNextBeat());
        EXPECT_TRUE(messageThreadNotHeld(heartbeat, probe, allowedBlockedMs));
        std::printf("[ gap      ] %s: longest blocked %u ms, longest gap %u ms (a plain thread's pause: %u ms)\n",
                    c.what, heartbeat.longestBlockedMs(), heartbeat.longestGapMs(), probe.longestGapMs());
        component.reset();
    }
}

// ---- update checks ----

class UpdateCheckGapTest : public marskpage::MarskPageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        server.setQuery(update::applicationDeviceId, R"({"ID":"a","MD5":"0","version":"5.2.1"})");
        server.setQuery(update::marskFirmwareDeviceId, R"({"ID":"f","MD5":"0","version":"2.2.9"})");
    }

    ShortUpdateLimits limits;
    UpdateTestServer server;
};

TEST_F(UpdateCheckGapTest, NoCheckHoldsTheMessageThread)
{
    using Behaviour = UpdateTestServer::Behaviour;
    enum class Start
    {
        updateFirmwareButton, // on the banner of a device with old firmware
        automaticCheck        // 1500 ticks after the page opened
    };
    struct Case
    {
        const char* what;
        Start start;
        const char* entry; // of the server that misbehaves
        Behaviour behaviour;
    };
    const Case cases[] = {
        {"Update firmware, stalling server", Start::updateFirmwareButton, "query-KV3-win", Behaviour::stall},
        {"Update firmware, trickling server", Start::updateFirmwareButton, "query-KV3-win", Behaviour::trickle},
        {"automatic check, stalling server", Start::automaticCheck, "query-Marsk", Behaviour::stall},
        {"automatic check, trickling server", Start::automaticCheck, "query-Marsk", Behaviour::trickle},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char* entry : {"query-KV3-win", "query-Marsk"})
            server.remove(juce::String(entry) + ".behaviour");
        server.setBehaviour(c.entry, c.behaviour);
        setBoolSetting(keys::automaticUpdates, c.start == Start::automaticCheck);
        standin::DeviceSpec spec;
        if (c.start == Start::updateFirmwareButton)
            spec.firmware = standin::FirmwareVersion{2, 2, 4};
        plugAndOpen(spec);
        makePage(true, server.siteRoot());
        if (c.start == Start::automaticCheck)
            tick(component::marsk::MarskComponent::updateCheckTicks
                 - 1); // the test's own ticks, before the measurement

        SchedulingProbe probe;
        Heartbeat heartbeat;
        ASSERT_TRUE(pumpUntil([&] { return heartbeat.beats() > 2; }));
        if (c.start == Start::updateFirmwareButton)
            page->getUpdateFirmwareButton().triggerClick();
        else
            tick(); // the check falls due
        ASSERT_TRUE(pumpUntil([&] { return page->getUpdateFlag().load(); }));
        // The misbehaving server makes the check fail within the (shortened) time limits.
        ASSERT_TRUE(pumpUntil([&] { return !page->getUpdateFlag().load(); }));
        EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
        EXPECT_TRUE(page->getUpdateChecker().lastCheckFailed());
        ASSERT_TRUE(heartbeat.awaitNextBeat());
        EXPECT_TRUE(messageThreadNotHeld(heartbeat, probe, allowedBlockedMs));
        std::printf("[ gap      ] %s: longest blocked %u ms, longest gap %u ms (a plain thread's pause: %u ms)\n",
                    c.what, heartbeat.longestBlockedMs(), heartbeat.longestGapMs(), probe.longestGapMs());
        closePage();
    }
}
} // namespace
} // namespace varnel::testing

#endif
