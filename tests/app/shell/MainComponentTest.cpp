/*
 * Tests MainComponent, which shows one device page or a fallback label and scales it, against a
 * fake bus that logs scans, page builds and stops and counts live pages and watchers. Each test
 * sets how many devices of each kind the bus reports, builds the component through start, then
 * drives hot-plug reports, ends of the arrival wait, removals and showDevice calls. It then checks
 * the log, the shown page, the counts and the size. Arrivals are only queued until endArrivalWait
 * runs or the wait's timer fires, while removals are acted on during the report itself.
 */
#include "FakeDevices.h"
#include "support/MessageLoop.h"
#include "app/shell/MainComponent.h"
#include "app/toolkit/KVLookAndFeel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace varnel
{
namespace
{
using ::testing::ElementsAre;
using testing::FakeBus;
using testing::FakeDirectory;
using ::testing::IsEmpty;

// Product ids handed to hotPlugEventCode. Only the id reaches the component; the DeviceKind passed
// to report and plug only adjusts the fake bus's count.
constexpr std::uint16_t marskId = 0x0005;
// Reported in the tests without raising bus.present, so a marsk scan finds nothing; while the
// pello page is shown the tests still expect it counted as a marsk.
constexpr std::uint16_t marskMobileId = 0x0006;
constexpr std::uint16_t pelloId = 0x0004;

class MainComponentTest : public ::testing::Test
{
protected:
    // The default look and feel is set before any component exists so every component built in a
    // test takes it.
    MainComponentTest() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
    ~MainComponentTest() override
    {
        // The component goes first, so it is gone before the default look and feel it uses is
        // cleared.
        component.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // Clearing the log after construction leaves only what later calls do; StartWithDevices builds
    // the component itself because it checks the startup scans.
    MainComponent& start(int marsks, int pellos, int arrivalWaitMs = testing::waitEndedByTheTestMs)
    {
        bus.present[DeviceKind::marsk] = marsks;
        bus.present[DeviceKind::pello] = pellos;
        component = std::make_unique<MainComponent>(nullptr, testing::fakeServices(bus, &directory, arrivalWaitMs));
        bus.clearLog();
        return *component;
    }

    // Outer size of the component, which is the content size times the scale, e.g. a 600 x 300
    // label at scale 2 gives 1200 x 600.
    PixelSize size() const { return {component->getWidth(), component->getHeight()}; }

    // The device is plugged in or out and its report handed over; an arrival
    // waits for its wait to end.
    void report(DeviceKind kind, int change, std::uint16_t productId)
    {
        // The bus count changes before the component hears of it, so any scan the report triggers
        // already sees the new number of devices.
        bus.present[kind] += change;
        component->handleHotPlugEvent(hotPlugEventCode(productId, change > 0));
    }

    // The device is plugged in or out and its report handled, an arrival's
    // wait ended.
    void plug(DeviceKind kind, int change, std::uint16_t productId)
    {
        report(kind, change, productId);
        // Only arrivals wait; a removal has already been handled inside handleHotPlugEvent, so
        // there is no wait to end.
        if (change > 0)
            component->endArrivalWait();
    }

    // The label must fill the whole component while the content size stays labelSize; expectedSize
    // differs from labelSize only when a scale other than 1 is kept.
    void expectLabel(PixelSize expectedSize)
    {
        EXPECT_EQ(component->getShownDevice(), DeviceKind::none);
        EXPECT_EQ(component->getShownPage(), nullptr);
        EXPECT_TRUE(component->getLabel().isVisible());
        EXPECT_EQ(component->getLabel().getBounds(), component->getLocalBounds());
        EXPECT_EQ(component->getContentSize(), MainComponent::labelSize);
        EXPECT_EQ(size(), expectedSize);
    }

    // The live-page counts prove that exactly one page exists and that switching kinds released
    // the page of the other kind.
    void expectPage(DeviceKind kind, PixelSize expectedSize)
    {
        EXPECT_EQ(component->getShownDevice(), kind);
        ASSERT_NE(component->getShownPage(), nullptr);
        EXPECT_EQ(component->getShownPage()->getParentComponent(), component.get());
        EXPECT_TRUE(component->getShownPage()->isVisible());
        EXPECT_FALSE(component->getLabel().isVisible());
        EXPECT_EQ(component->getContentSize(),
                  kind == DeviceKind::marsk ? MainComponent::marskPageSize : MainComponent::pelloPageSize);
        EXPECT_EQ(size(), expectedSize);
        // Counted by the fake's page objects, so a page that was hidden but not destroyed would
        // fail here.
        EXPECT_EQ(bus.livePages[kind], 1);
        EXPECT_EQ(bus.livePages[otherKind(kind)], 0);
    }

    // Declared before component so it is destroyed after it.
    KVLookAndFeel lookAndFeel;
    FakeBus bus;
    // Filled in by fakeServices through its address; the threading tests reach the fake watcher
    // through it.
    FakeDirectory* directory = nullptr;
    std::unique_ptr<MainComponent> component;
};

// With no device present the label shows at 600 x 300 and one USB watcher is already running.
TEST_F(MainComponentTest, WithoutDevicesTheLabelIsShown)
{
    start(0, 0);
    expectLabel({600, 300});
    EXPECT_EQ(component->getLabel().getText(), "No VARNEL device connected!");
    EXPECT_EQ(component->getLabel().getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(component->getConnectedDevices(), 0);
    EXPECT_TRUE(component->isWatchingUsb());
    EXPECT_EQ(bus.liveWatchers, 1);
}

// connected is a bit set, not a device count: a marsk adds 2 and a pello adds 1, so one marsk
// gives 2, one pello 1, and both kinds 3 however many of each are present.
struct PageStartCase
{
    int marsks;
    int pellos;
    DeviceKind shown;
    int connected;
};

class StartWithDevices : public MainComponentTest, public ::testing::WithParamInterface<PageStartCase>
{
};

// Whichever kinds are present, the marsk page is preferred; a pello page only shows when no marsk
// is found.
TEST_P(StartWithDevices, TheSixChannelPageWins)
{
    const auto& c = GetParam();
    bus.present[DeviceKind::marsk] = c.marsks;
    bus.present[DeviceKind::pello] = c.pellos;
    component = std::make_unique<MainComponent>(nullptr, testing::fakeServices(bus, &directory));

    EXPECT_EQ(component->getShownDevice(), c.shown);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), c.marsks);
    EXPECT_EQ(component->countOf(DeviceKind::pello), c.pellos);
    EXPECT_EQ(component->getConnectedDevices(), c.connected);
    // At startup the pello is scanned before the marsk even when the marsk page is the one shown.
    EXPECT_EQ(bus.log.front(), "scan pello");
    EXPECT_EQ(bus.log.at(1), "scan marsk");
    // The five cases cover each kind alone, both kinds, several of each and none.
    if (c.shown == DeviceKind::none)
        expectLabel({600, 300});
    else
        expectPage(c.shown, c.shown == DeviceKind::marsk ? MainComponent::marskPageSize : MainComponent::pelloPageSize);
}

INSTANTIATE_TEST_SUITE_P(Devices, StartWithDevices,
                         ::testing::Values(PageStartCase{1, 0, DeviceKind::marsk, 2},
                                           PageStartCase{0, 1, DeviceKind::pello, 1},
                                           PageStartCase{1, 1, DeviceKind::marsk, 3},
                                           PageStartCase{2, 3, DeviceKind::marsk, 3},
                                           PageStartCase{0, 0, DeviceKind::none, 0}));

// With dfuMode set the fake device reports firmware download mode, and the page must be built with
// application mode off.
TEST_F(MainComponentTest, PageOfADeviceInFirmwareDownloadModeIsBuiltWithoutApplicationMode)
{
    bus.dfuMode = true;
    start(1, 0);
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
    EXPECT_FALSE(bus.lastPageApplicationMode);
}

// With no page class nothing can be built, so the label stays, yet both kinds are still counted (2
// + 1 = 3).
TEST_F(MainComponentTest, WithoutAPageClassTheLabelStaysWhileDevicesAreCounted)
{
    bus.pageClasses.clear();
    start(1, 1);
    expectLabel({600, 300});
    EXPECT_EQ(component->getConnectedDevices(), 3);
}

// A missing page class makes the marsk lose its precedence to the pello.
TEST_F(MainComponentTest, WithoutTheMarskPageClassThePelloPageIsShown)
{
    bus.pageClasses = {DeviceKind::pello};
    start(1, 1);
    expectPage(DeviceKind::pello, MainComponent::pelloPageSize);
}

// A real 50 ms wait: the arrival is only queued, and pumping the message loop until the timer
// fires brings the scan and the page.
TEST_F(MainComponentTest, ArrivalIsLookedAtWhenTheWaitsTimerEndsNotWhileTheReportIsHandled)
{
    start(0, 0, 50);
    report(DeviceKind::marsk, +1, marskId);
    // handleHotPlugEvent alone must not scan; the arrival sits in the pending list until the wait
    // ends.
    EXPECT_THAT(bus.log, IsEmpty()) << "the device is given time to come up";
    EXPECT_THAT(component->getPendingArrivals(), ElementsAre(DeviceKind::marsk));
    expectLabel({600, 300});

    ASSERT_TRUE(testing::pumpUntil([&] { return component->getShownDevice() == DeviceKind::marsk; }));
    EXPECT_THAT(bus.log, ElementsAre("scan marsk", "page marsk"));
    EXPECT_THAT(component->getPendingArrivals(), IsEmpty());
    expectPage(DeviceKind::marsk, MainComponent::marskPageSize);
}

// A page built from the label state starts at its own size, scale 1.
TEST_F(MainComponentTest, ArrivalWhileNothingIsShownBuildsThePageAtItsNativeSizeAfterTheWait)
{
    start(0, 0);
    plug(DeviceKind::marsk, +1, marskId);
    EXPECT_THAT(bus.log, ElementsAre("scan marsk", "page marsk"));
    expectPage(DeviceKind::marsk, MainComponent::marskPageSize);
    EXPECT_FLOAT_EQ(component->getScale(), 1.0f);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 1);
}

TEST_F(MainComponentTest, PelloArrivalWhileNothingIsShownBuildsThePelloPage)
{
    start(0, 0);
    // Another product id than pelloId; the expected log shows it leads to a pello scan as well.
    plug(DeviceKind::pello, +1, 0x0002);
    EXPECT_THAT(bus.log, ElementsAre("scan pello", "page pello"));
    expectPage(DeviceKind::pello, MainComponent::pelloPageSize);
}

TEST_F(MainComponentTest, ArrivalOfAMarskInMobileModeWhileNothingIsShownFindsNothing)
{
    start(0, 0);
    // Called directly instead of through plug so bus.present stays 0 and the marsk scan comes back
    // empty.
    component->handleHotPlugEvent(hotPlugEventCode(marskMobileId, true));
    component->endArrivalWait();
    EXPECT_THAT(bus.log, ElementsAre("scan marsk"));
    expectLabel({600, 300});
    EXPECT_EQ(component->getConnectedDevices(), 0);
}

// While a page is shown, arrivals only raise the counts: no scan, and the same page object stays.
TEST_F(MainComponentTest, ArrivalWhileAPageIsShownOnlyCounts)
{
    start(1, 0);
    auto* page = component->getShownPage();
    plug(DeviceKind::pello, +1, pelloId);
    plug(DeviceKind::marsk, +1, marskId);
    EXPECT_THAT(bus.log, IsEmpty());
    EXPECT_EQ(component->getShownPage(), page);
    EXPECT_EQ(component->countOf(DeviceKind::pello), 1);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 2);
    EXPECT_EQ(component->getConnectedDevices(), 3);
}

// Three reports in one wait: one endArrivalWait scans only the oldest kind (pello) once, that scan
// counts both pellos, and the marsk arrival is counted without a scan.
TEST_F(MainComponentTest, ArrivalsWithinOneWaitAreLookedAtTogetherOldestFirst)
{
    start(0, 0);
    report(DeviceKind::pello, +1, pelloId);
    report(DeviceKind::marsk, +1, marskId);
    report(DeviceKind::pello, +1, pelloId);
    EXPECT_THAT(bus.log, IsEmpty());
    component->endArrivalWait();
    // The first arrival's kind is shown; its list, rebuilt once, counted both PELLOs.
    EXPECT_THAT(bus.log, ElementsAre("scan pello", "page pello"));
    expectPage(DeviceKind::pello, MainComponent::pelloPageSize);
    EXPECT_EQ(component->countOf(DeviceKind::pello), 2);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 1);
    EXPECT_THAT(component->getPendingArrivals(), IsEmpty());
}

// Removals are followed at once, also while arrivals wait: no page stays on a device that
// is gone, and a device that came and went within the wait is not counted.
TEST_F(MainComponentTest, RemovalsDuringTheWaitAreFollowedAtOnce)
{
    // One hot-plug report: which fake count changes, by how much and which product id is sent.
    struct Step
    {
        DeviceKind kind;
        int change;
        std::uint16_t productId;
    };
    // Expected log and shown kind right after the steps, then after the wait ends, plus the final
    // counts.
    struct Case
    {
        const char* what;
        int marsks, pellos; // at start
        std::vector<Step> steps;
        std::vector<std::string> logDuringWait;
        DeviceKind shownDuringWait;
        std::vector<std::string> logAtTheEnd;
        DeviceKind shownAtTheEnd;
        int marskCount, pelloCount;
    };
    // E.g. the restarting pello: the removal stops its page and rescans pello then marsk, both
    // empty, so the label shows; ending the wait scans pello again and builds its page.
    const Case cases[] = {
        {"a MARSK comes and goes while nothing is shown",
         0,
         0,
         {{DeviceKind::marsk, +1, marskId}, {DeviceKind::marsk, -1, marskId}},
         {},
         DeviceKind::none,
         {},
         DeviceKind::none,
         0,
         0},
        {"a MARSK comes and goes while the PELLO is shown",
         0,
         1,
         {{DeviceKind::marsk, +1, marskId}, {DeviceKind::marsk, -1, marskId}},
         {},
         DeviceKind::pello,
         {},
         DeviceKind::pello,
         0,
         1},
        {"the shown PELLO restarts (a USB mode switch)",
         0,
         1,
         {{DeviceKind::pello, -1, pelloId}, {DeviceKind::pello, +1, pelloId}},
         {"stop pello", "scan pello", "scan marsk"},
         DeviceKind::none,
         {"scan pello", "page pello"},
         DeviceKind::pello,
         0,
         1},
        {"a second PELLO arrives and the shown one leaves",
         0,
         1,
         {{DeviceKind::pello, +1, pelloId}, {DeviceKind::pello, -1, pelloId}},
         {"stop pello", "scan marsk"},
         DeviceKind::none,
         {"scan pello", "page pello"},
         DeviceKind::pello,
         0,
         1},
        {"a PELLO arrives and the shown MARSK leaves, a PELLO around",
         1,
         1,
         {{DeviceKind::pello, +1, pelloId}, {DeviceKind::marsk, -1, marskId}},
         {"stop marsk", "scan marsk"},
         DeviceKind::none,
         {"scan pello", "page pello"},
         DeviceKind::pello,
         0,
         2},
        {"a second MARSK arrives and the shown one leaves, a PELLO around",
         1,
         1,
         {{DeviceKind::marsk, +1, marskId}, {DeviceKind::marsk, -1, marskId}},
         {"stop marsk", "scan pello", "page pello"},
         DeviceKind::pello,
         {},
         DeviceKind::pello,
         1,
         1},
    };
    // One fixture serves every case; start replaces the component and clears the log, and
    // SCOPED_TRACE names the failing case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        start(c.marsks, c.pellos);
        for (const auto& step : c.steps)
            report(step.kind, step.change, step.productId);
        EXPECT_THAT(bus.log, ::testing::ElementsAreArray(c.logDuringWait));
        EXPECT_EQ(component->getShownDevice(), c.shownDuringWait);
        // During the wait at most one page is alive, and none when the label is shown.
        EXPECT_EQ(bus.livePages[DeviceKind::marsk] + bus.livePages[DeviceKind::pello],
                  c.shownDuringWait == DeviceKind::none ? 0 : 1);

        // Clearing the log here separates what the removals did from what ending the wait does.
        bus.clearLog();
        component->endArrivalWait();
        EXPECT_THAT(bus.log, ::testing::ElementsAreArray(c.logAtTheEnd));
        EXPECT_EQ(component->getShownDevice(), c.shownAtTheEnd);
        EXPECT_EQ(component->countOf(DeviceKind::marsk), c.marskCount);
        EXPECT_EQ(component->countOf(DeviceKind::pello), c.pelloCount);
        component.reset();
    }
}

// The mobile id arriving next to a shown pello still adds a marsk to the count while the pello
// page stays.
TEST_F(MainComponentTest, MobileArrivalWhileThePelloPageIsShownCountsAsSixChannel)
{
    start(0, 1);
    component->handleHotPlugEvent(hotPlugEventCode(marskMobileId, true));
    component->endArrivalWait();
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 1);
    EXPECT_EQ(component->getShownDevice(), DeviceKind::pello);
}

// The removed kind is scanned first (no marsk left), then the other kind, whose page is built;
// connected drops to the pello's 1.
TEST_F(MainComponentTest, RemovalOfTheShownMarskFallsBackToThePello)
{
    start(1, 1);
    plug(DeviceKind::marsk, -1, marskId);
    EXPECT_THAT(bus.log, ElementsAre("stop marsk", "scan marsk", "scan pello", "page pello"));
    expectPage(DeviceKind::pello, MainComponent::pelloPageSize);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 0);
    EXPECT_EQ(component->getConnectedDevices(), 1);
}

// The marsk was only counted on arrival, so it is first looked for when the shown pello leaves.
TEST_F(MainComponentTest, RemovalOfTheShownPelloFallsBackToTheMarsk)
{
    start(0, 1);
    plug(DeviceKind::marsk, +1, marskId); // counted only
    plug(DeviceKind::pello, -1, pelloId);
    EXPECT_THAT(bus.log, ElementsAre("stop pello", "scan pello", "scan marsk", "page marsk"));
    expectPage(DeviceKind::marsk, MainComponent::marskPageSize);
}

// 773 x 396 is the pello page's own size, so doubling both dimensions gives scale 2, and the label
// then keeps that scale: 600 x 300 becomes 1200 x 600.
TEST_F(MainComponentTest, RemovalOfTheLastDeviceShowsTheLabelAtTheCurrentScale)
{
    start(0, 1);
    component->setSize(773 * 2, 396 * 2);
    ASSERT_FLOAT_EQ(component->getScale(), 2.0f);
    plug(DeviceKind::pello, -1, pelloId);
    EXPECT_THAT(bus.log, ElementsAre("stop pello", "scan pello", "scan marsk"));
    expectLabel({1200, 600});
}

// Even with a marsk left, the shown page is stopped and rebuilt on the remaining device rather
// than kept.
TEST_F(MainComponentTest, UnpluggingTheMarskThatIsNotShownKeepsTheOtherMarskShown)
{
    start(2, 0);
    plug(DeviceKind::marsk, -1, marskId);
    // Rebuilt on new device objects: the removed kind is looked for first.
    EXPECT_THAT(bus.log, ElementsAre("stop marsk", "scan marsk", "page marsk"));
    expectPage(DeviceKind::marsk, MainComponent::marskPageSize);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 1);
}

// The remaining pello wins over the counted marsk because the removed kind is looked for first.
TEST_F(MainComponentTest, UnpluggingOneOfTwoPellosWithAMarskAroundKeepsAPelloShown)
{
    start(0, 2);
    plug(DeviceKind::marsk, +1, marskId);
    plug(DeviceKind::pello, -1, pelloId);
    EXPECT_EQ(component->getShownDevice(), DeviceKind::pello);
    EXPECT_EQ(component->countOf(DeviceKind::pello), 1);
    EXPECT_EQ(component->countOf(DeviceKind::marsk), 1);
}

// Counts are the component's own tally, not bus.present: the removal leaves pello at 0, then +1,
// +1, -1 gives 1 while the bus holds 3.
TEST_F(MainComponentTest, RemovalOfTheOtherKindOnlyLowersItsCountNeverBelowZero)
{
    start(1, 0);
    plug(DeviceKind::pello, -1, pelloId);
    EXPECT_EQ(component->countOf(DeviceKind::pello), 0);
    bus.present[DeviceKind::pello] = 2;
    plug(DeviceKind::pello, +1, pelloId);
    plug(DeviceKind::pello, +1, pelloId);
    plug(DeviceKind::pello, -1, pelloId);
    EXPECT_EQ(component->countOf(DeviceKind::pello), 1);
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
    EXPECT_THAT(bus.log, IsEmpty());
}

// With nothing shown a removal only changes counts; no stop and no scan happen.
TEST_F(MainComponentTest, RemovalWhileNothingIsShownChangesNothing)
{
    bus.pageClasses.clear();
    start(1, 0);
    plug(DeviceKind::marsk, -1, marskId);
    EXPECT_THAT(bus.log, IsEmpty());
    expectLabel({600, 300});
}

// The scan runs before the old page is stopped, so if nothing is found the shown page can stay;
// each page keeps the scale it was last shown at.
TEST_F(MainComponentTest, ShowDeviceSwitchesPagesAndRestoresTheirSizes)
{
    start(0, 1);
    plug(DeviceKind::marsk, +1, marskId);
    // 1546 x 792 is 773 x 396 doubled, giving scale 2.
    component->setSize(1546, 792); // the PELLO page at twice its size
    bus.clearLog();

    component->showDevice(DeviceKind::marsk);
    EXPECT_THAT(bus.log, ElementsAre("scan marsk", "stop pello", "page marsk"));
    expectPage(DeviceKind::marsk, MainComponent::marskPageSize);
    EXPECT_FLOAT_EQ(component->getScale(), 1.0f);

    bus.clearLog();
    component->showDevice(DeviceKind::pello);
    EXPECT_THAT(bus.log, ElementsAre("scan pello", "stop marsk", "page pello"));
    expectPage(DeviceKind::pello, (PixelSize{1546, 792}));
    EXPECT_FLOAT_EQ(component->getScale(), 2.0f);
}

// showDevice rescans the asked kind; finding no marsk, it keeps the pello page and the rescan
// drops the stale marsk bit, 3 becoming 1.
TEST_F(MainComponentTest, ShowDeviceOfACountedMobileMarskKeepsThePelloPage)
{
    start(0, 1);
    component->handleHotPlugEvent(hotPlugEventCode(marskMobileId, true));
    component->endArrivalWait();
    ASSERT_EQ(component->getConnectedDevices(), 3);
    auto* page = component->getShownPage();
    bus.clearLog();

    component->showDevice(DeviceKind::marsk);
    EXPECT_THAT(bus.log, ElementsAre("scan marsk"));
    EXPECT_EQ(component->getShownPage(), page);
    expectPage(DeviceKind::pello, MainComponent::pelloPageSize);
    EXPECT_EQ(component->getConnectedDevices(), 1); // the stale count is gone
}

// When the asked kind is gone and nothing is found, the label shows at 600 x 300 whatever size the
// window had.
TEST_F(MainComponentTest, ShowDeviceWithNothingFoundShowsTheLabelAtItsNormalSize)
{
    bus.pageClasses = {DeviceKind::pello};
    start(1, 0);
    component->setSize(900, 450);
    bus.present[DeviceKind::marsk] = 0;
    component->showDevice(DeviceKind::marsk);
    expectLabel({600, 300});
    EXPECT_EQ(component->getConnectedDevices(), 0);
}

// The marsk page is 1304 x 730: first only the height changes (1095 / 730 = 1.5), then only the
// width (652 / 1304 = 0.5), and the page's transform follows.
TEST_F(MainComponentTest, ScaleFollowsTheDimensionTheUserChanged)
{
    start(1, 0);
    component->setSize(1304, 1095);
    EXPECT_FLOAT_EQ(component->getScale(), 1.5f);
    EXPECT_EQ(component->getShownPage()->getTransform(), juce::AffineTransform::scale(1.5f));
    component->setSize(652, 1095);
    EXPECT_FLOAT_EQ(component->getScale(), 0.5f);
    EXPECT_EQ(component->getShownPage()->getTransform(), juce::AffineTransform::scale(0.5f));
}

// Without a page the label grows with the component instead of being scaled.
TEST_F(MainComponentTest, LabelFillsTheComponentWhenNothingIsShown)
{
    start(0, 0);
    component->setSize(1000, 500);
    expectLabel({1000, 500});
}

// Any hot-plug report, here an arrival that is only counted, must end modal state of open dialogs.
TEST_F(MainComponentTest, AHotPlugReportClosesModalWindows)
{
    start(1, 0);
    juce::Component dialog;
    dialog.enterModalState(false);
    ASSERT_TRUE(dialog.isCurrentlyModal());
    plug(DeviceKind::pello, +1, pelloId);
    EXPECT_FALSE(dialog.isCurrentlyModal());
}

// The fake watcher calls from its own thread and sets returned once its call comes back; the
// arrival must then be queued, and the page built, on the message thread.
TEST_F(MainComponentTest, ReportsFromTheWatcherThreadAreHandledOnTheMessageThread)
{
    start(0, 0);
    ASSERT_NE(directory->lastWatcher, nullptr);
    std::atomic<bool> returned{false};
    bus.present[DeviceKind::pello] = 1;
    directory->lastWatcher->report(pelloId, true, &returned);

    ASSERT_TRUE(testing::pumpUntil([&] { return returned.load(); }));
    EXPECT_THAT(component->getPendingArrivals(), ElementsAre(DeviceKind::pello));
    component->endArrivalWait();
    EXPECT_TRUE(bus.lastPageBuiltOnMessageThread);
    expectPage(DeviceKind::pello, MainComponent::pelloPageSize);
}

// Runs `action` on this (the message) thread and fails the whole run when it
// does not return in time, instead of hanging.
template <typename Action>
void mustReturnSoon(Action action)
{
    // The watchdog aborts the process when action blocks, because a hung test would never reach
    // its expectations; it is joined before finished goes out of scope.
    std::promise<void> done;
    auto finished = done.get_future();
    std::thread watchdog([&finished] {
        if (finished.wait_for(testing::reactionDeadline) != std::future_status::ready)
        {
            std::fprintf(stderr, "hung while a hot-plug report was being handed over\n");
            std::abort();
        }
    });
    action();
    done.set_value();
    watchdog.join();
}

// The watcher's thread sends a report that the message thread does not take: the report's
// thread waits for it.
void reportInFlight(FakeBus& bus, FakeDirectory& directory, std::atomic<bool>& returned)
{
    // The message loop is not pumped, so the watcher's thread stays blocked handing the report
    // over, and returned stays false.
    directory.lastWatcher->report(marskId, true, &returned);
    EXPECT_TRUE(testing::waitUntilThreadBlocks(bus.reportingThread));
    ASSERT_FALSE(returned.load());
}

// Stopping detection must release the blocked watcher thread, drop the report and destroy the
// watcher.
TEST_F(MainComponentTest, StoppingTheWatcherWhileAReportIsHandedOverDoesNotHang)
{
    start(0, 0);
    std::atomic<bool> returned{false};
    reportInFlight(bus, *directory, returned);

    mustReturnSoon([&] { component->stopUsbDetection(); });
    EXPECT_TRUE(returned.load());
    EXPECT_FALSE(component->isWatchingUsb());
    EXPECT_EQ(bus.liveWatchers, 0);

    // The dropped report is not handled later either.
    bus.present[DeviceKind::marsk] = 1;
    // Even with a marsk now present, delivering the queued job must not scan or build a page.
    testing::deliverQueuedMessages();
    EXPECT_THAT(bus.log, IsEmpty());
    expectLabel({600, 300});
}

// Destroying the component has to release the blocked watcher thread the same way as stopping
// detection.
TEST_F(MainComponentTest, DeletingTheComponentWhileAReportIsHandedOverDoesNotHang)
{
    start(0, 0);
    std::atomic<bool> returned{false};
    reportInFlight(bus, *directory, returned);
    mustReturnSoon([&] { component.reset(); });
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(bus.liveWatchers, 0);
    testing::deliverQueuedMessages(); // the queued job finds the handover closed
    EXPECT_THAT(bus.log, IsEmpty());
}

// A second stop with no watcher running is tolerated, and starting again leaves exactly one
// watcher, which delivers reports as before.
TEST_F(MainComponentTest, WatcherCanBeStoppedAndStartedAgain)
{
    start(0, 0);
    component->stopUsbDetection();
    EXPECT_FALSE(component->isWatchingUsb());
    component->stopUsbDetection();
    component->startUsbDetection();
    EXPECT_TRUE(component->isWatchingUsb());
    EXPECT_EQ(bus.liveWatchers, 1);

    std::atomic<bool> returned{false};
    bus.present[DeviceKind::marsk] = 1;
    directory->lastWatcher->report(marskId, true, &returned);
    ASSERT_TRUE(testing::pumpUntil([&] { return returned.load(); }));
    component->endArrivalWait();
    EXPECT_EQ(component->getShownDevice(), DeviceKind::marsk);
}

// A 1 ms wait: the queued arrival's timer ends only after the component is destroyed.
TEST_F(MainComponentTest, DestructionReleasesPagesAndStopsTheWatcher)
{
    start(1, 1, 1);
    report(DeviceKind::pello, +1, pelloId); // its wait ends after the component
    component.reset();
    // What the component had posted is delivered now: none of it may build a page afterwards.
    ASSERT_TRUE(testing::deliverQueuedMessages());
    EXPECT_EQ(bus.livePages[DeviceKind::marsk], 0);
    EXPECT_EQ(bus.livePages[DeviceKind::pello], 0);
    EXPECT_EQ(bus.liveWatchers, 0);
}
} // namespace
} // namespace varnel
