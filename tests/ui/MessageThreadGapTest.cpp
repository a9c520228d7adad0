// The message thread never waits: while a device arrives (the program's own device lists,
// hot-plug watcher and pages) and while an update check talks to a server that stalls or
// trickles, a 5 ms timer on the message thread keeps being called, never more than 100 ms
// apart beyond what the machine's scheduling alone does to a thread of the process. A wait
// there (the time a device is given to come up, a query) shows as a gap as long as the wait.
#if !defined(_WIN32)

#include "app/shell/DeviceDirectory.h"
#include "app/shell/MainComponent.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "app/update/UpdateTestServer.h"
#include "app/update/UpdateTestSupport.h"
#include "platform/standin/StandinBus.h"
#include "support/InstrumentedBuild.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "ui/DevicePages.h"
#include "ui/marsk/MarskPageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace varnel::testing
{
namespace
{
constexpr juce::uint32 longestAllowedGapMs = 100 * instrumentedSlowdown;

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
             ASSERT_TRUE(pumpUntil([&] { return t.component->getShownDevice() == DeviceKind::none; }, 10000));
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
        ASSERT_TRUE(pumpUntil([&] { return heartbeat.beats() > 2; }, 10000));
        c.act(*this);
        ASSERT_TRUE(pumpUntil([&] { return c.done(*component) && component->getPendingArrivals().empty(); }, 10000));
        ASSERT_TRUE(heartbeat.awaitNextBeat());
        EXPECT_LT(heartbeat.longestGapMs(), longestAllowedGapMs + probe.longestGapMs())
            << "a plain thread's longest pause: " << probe.longestGapMs() << " ms";
        std::printf("[ gap      ] %s: longest gap %u ms (a plain thread's: %u ms)\n", c.what, heartbeat.longestGapMs(),
                    probe.longestGapMs());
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
        ASSERT_TRUE(pumpUntil([&] { return heartbeat.beats() > 2; }, 10000));
        if (c.start == Start::updateFirmwareButton)
            page->getUpdateFirmwareButton().triggerClick();
        else
            tick(); // the check falls due
        ASSERT_TRUE(pumpUntil([&] { return page->getUpdateFlag().load(); }, 10000));
        // The misbehaving server makes the check fail within the (shortened) time limits.
        ASSERT_TRUE(pumpUntil([&] { return !page->getUpdateFlag().load(); }, 20000));
        EXPECT_EQ(page->getUpdateChecker().getRemoteUpdateWindow(), nullptr);
        EXPECT_TRUE(page->getUpdateChecker().lastCheckFailed());
        ASSERT_TRUE(heartbeat.awaitNextBeat());
        EXPECT_LT(heartbeat.longestGapMs(), longestAllowedGapMs + probe.longestGapMs())
            << "a plain thread's longest pause: " << probe.longestGapMs() << " ms";
        std::printf("[ gap      ] %s: longest gap %u ms (a plain thread's: %u ms)\n", c.what, heartbeat.longestGapMs(),
                    probe.longestGapMs());
        closePage();
    }
}
} // namespace
} // namespace varnel::testing

#endif
