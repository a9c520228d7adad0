// The PELLO's auto-setup wizard over the emulated PELLO, and the command words every
// measurement path brings to the device (the stand-alone windows included): which page follows
// which click, Back, what each page writes, the measurement pages' outcomes on the test's clock,
// the summary, and the ways a wizard ends.
#include "PelloWizardTestSupport.h"
#include "app/toolkit/Fonts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
namespace ids = tree::ids;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using enum api::Command;

struct CommandPath
{
    const char* name;
    const char* actions;
    std::vector<api::Command> commands;
};

// The one table of what the device hears on every road through the measurements: a window
// opened, the measurements' starts, the window closed.
constexpr auto opened = MeasurementWindowOpened;
constexpr auto closed = MeasurementWindowClosed;
const CommandPath kCommandPaths[] = {
    {"auto-gain window, microphone", "a0", {opened, AutoGainMicrophone, closed}},
    {"auto-gain window, instrument", "a1", {opened, AutoGainInstrument, closed}},
    {"denoise window, microphone", "d0", {opened, DenoiseMicrophone, closed}},
    {"denoise window, instrument", "d1", {opened, DenoiseInstrument, closed}},
    {"wizard, quick setup of both", "W c2 m f", {opened, AutoGainMicPlusInst, closed}},
    {"wizard, microphone with denoise",
     "W c0 c0 c0 m c0 c0 c0 m c0 f",
     {opened, AutoGainMicrophone, DenoiseMicrophone, closed}},
    {"wizard, microphone without denoise", "W c0 c0 c0 m c0 c0 c1 c0 f", {opened, AutoGainMicrophone, closed}},
    {"wizard, instrument with denoise",
     "W c1 c0 m c0 c0 c0 m c0 f",
     {opened, AutoGainInstrument, DenoiseInstrument, closed}},
    {"wizard, instrument without denoise", "W c1 c0 m c0 c0 c1 c0 f", {opened, AutoGainInstrument, closed}},
    {"wizard closed on its first page", "W x", {opened, closed}},
    {"wizard closed during the gain measurement", "W c2 x", {opened, closed}},
};

TEST_F(WizardRun, CommandWordsOfEveryPath)
{
    script({.statusReads = 60});
    for (const auto& path : kCommandPaths)
    {
        SCOPED_TRACE(path.name);
        commands();
        act(path.actions);
        EXPECT_THAT(commands(), ElementsAreArray(path.commands));
        EXPECT_EQ(page->autoSetupWindow, nullptr);
        EXPECT_EQ(page->autoGainWindow, nullptr);
        EXPECT_EQ(page->denoiseWindow, nullptr);
        EXPECT_FALSE(page->getMeasurementBanner().isVisible());
        EXPECT_TRUE(page->getInputsCaption().getAutosetupButton().isEnabled());
        if (page->getInputStrip(0).button(InputWidget::denoise).getToggleState())
            clickNow(page->getInputStrip(0).button(InputWidget::denoise));
        if (page->getInputStrip(1).button(InputWidget::denoise).getToggleState())
            clickNow(page->getInputStrip(1).button(InputWidget::denoise));
        tick();
    }
}

struct PageSequence
{
    const char* name;
    const char* actions;
    std::vector<int> pages; // after each action
};

const PageSequence kSequences[] = {
    {"microphone and back", "W c0 c1 c0 b b b", {0, 1, 2, 4, 2, 1, 0}},
    {"instrument and back", "W c1 c0 b b", {0, 3, 4, 3, 0}},
    {"quick setup and back", "W c2 m b b", {0, 4, 10, 4, 0}},
    {"microphone to the summary", "W c0 c0 c0 m c2 c1 c0 m c1", {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
    {"denoise off skips its measurement", "W c1 c0 m c0 c0 c1 b", {0, 3, 4, 5, 6, 7, 9, 7}},
    {"every clipguard choice leads to the summary", "W c1 c1 m c0 c1 c1 c1 b c0", {0, 3, 4, 5, 6, 7, 9, 10, 9, 10}},
    {"back on the first page stays there", "W b", {0, 0}},
};

TEST_F(WizardRun, PageSequencesWithBack)
{
    script({.statusReads = 60});
    for (const auto& sequence : kSequences)
    {
        SCOPED_TRACE(sequence.name);
        std::vector<int> pages;
        act(sequence.actions, &pages);
        EXPECT_THAT(pages, ElementsAreArray(sequence.pages));
        EXPECT_EQ(wizard()->getBackButton().isVisible(), pageIndex() != 0);
        page->autoSetupWindow->closeButtonPressed();
        settle();
        tick();
    }
}

struct ChoiceWrite
{
    const char* name;
    const char* actions; // ends on the page whose choice is checked
    const juce::Identifier* group;
    const juce::Identifier* leaf;
    bool expected;
};

TEST_F(WizardRun, EachChoiceWritesItsParameterAtOnce)
{
    script({.statusReads = 60});
    const ChoiceWrite writes[] = {
        {"+48V ON", "W c0 c0", &ids::Microphone, &ids::PhantomPower, true},
        {"+48V OFF", "W c0 c1", &ids::Microphone, &ids::PhantomPower, false},
        {"microphone low-cut ON", "W c0 c0 c0", &ids::Microphone, &ids::HighPassFilter, true},
        {"instrument low-cut ON", "W c1 c0", &ids::Instrument, &ids::HighPassFilter, true},
        {"instrument Vivid", "W c1 c1 m c2", &ids::Instrument, &ids::VividPreampType, true},
        {"microphone compressor ON", "W c0 c1 c1 m c0 c0", &ids::Microphone, &ids::Compress, true},
        {"instrument denoise OFF", "W c1 c1 m c0 c1 c1", &ids::Instrument, &ids::Denoise, false},
        {"instrument clipguard ON", "W c1 c1 m c0 c1 c1 c0", &ids::Instrument, &ids::ClipGain, true},
    };
    for (const auto& w : writes)
    {
        SCOPED_TRACE(w.name);
        act(w.actions);
        tick(2);
        EXPECT_EQ(static_cast<bool>(leafOf(*page, *w.group, *w.leaf).getValue().getValue()), w.expected);
        page->autoSetupWindow->closeButtonPressed();
        settle();
        tick();
    }
}

TEST_F(WizardRun, ChoosingAnInputSwitchesOffTheDenoiseAndCompressorOfWhatWillBeMeasured)
{
    for (const auto* group : {&ids::Microphone, &ids::Instrument})
    {
        leafOf(*page, *group, ids::Denoise).getValue() = true;
        leafOf(*page, *group, ids::Compress).getValue() = true;
    }
    tick(2);
    act("W c0");
    tick(2);
    EXPECT_FALSE(static_cast<bool>(leafOf(*page, ids::Microphone, ids::Denoise).getValue().getValue()));
    EXPECT_FALSE(static_cast<bool>(leafOf(*page, ids::Microphone, ids::Compress).getValue().getValue()));
    EXPECT_TRUE(static_cast<bool>(leafOf(*page, ids::Instrument, ids::Denoise).getValue().getValue()));
    act("b c2");
    tick(2);
    EXPECT_FALSE(static_cast<bool>(leafOf(*page, ids::Instrument, ids::Denoise).getValue().getValue()));
    EXPECT_FALSE(static_cast<bool>(leafOf(*page, ids::Instrument, ids::Compress).getValue().getValue()));
}

TEST_F(WizardRun, LowCutPagesWarnOfTheUnmuteOfTheirInput)
{
    act("W c0 c0");
    auto* lowCut = dynamic_cast<component::pello::AutoSetupLowCutPanel*>(wizard()->getPage());
    ASSERT_NE(lowCut, nullptr);
    EXPECT_EQ(lowCut->getWarningLabel().getText(), "Attention! Microphone will be unmuted if currently muted.");
    EXPECT_EQ(lowCut->getWarningLabel().getBounds(), juce::Rectangle<int>(0, 522, 945, 47));
    act("b b c1");
    lowCut = dynamic_cast<component::pello::AutoSetupLowCutPanel*>(wizard()->getPage());
    ASSERT_NE(lowCut, nullptr);
    EXPECT_EQ(lowCut->getWarningLabel().getText(), "Attention! Instrument will be unmuted if currently muted.");
}

// ---- measurement pages ----

struct GainOutcome
{
    const char* name;
    standin::PelloMeasurementScript script;
    int pageAfter;
    const char* message;
};

TEST_F(WizardRun, GainMeasurementOutcomes)
{
    const GainOutcome outcomes[] = {
        {"success", {.statusReads = 60}, 5, ""},
        {"no signal", {.statusReads = 60, .resultFlags = 0}, 4, "No signal detected! Please repeat measurement."},
        {"clipping then success",
         {.statusReads = 120, .clipAtPercent = 70},
         5,
         "Clipping detected! Please repeat measurement."},
        {"clipping then failure",
         {.statusReads = 120, .resultFlags = 0, .clipAtPercent = 70},
         4,
         "Clipping detected! Please repeat measurement."},
        {"clipping before progress 22",
         {.statusReads = 300, .resultFlags = 0, .clipAtPercent = 10},
         4,
         "No signal detected! Please repeat measurement."},
        {"never reaching 100",
         {.statusReads = 60, .stallAtPercent = 40},
         4,
         "The measurement did not finish. Please check the connection and repeat measurement."},
        {"progress above 100",
         {.statusReads = 60, .progress = {10, 20, 30, 40, 50, 60, 70, 150}},
         4,
         "The device reported an invalid measurement progress. Please repeat measurement."},
    };
    for (const auto& o : outcomes)
    {
        SCOPED_TRACE(o.name);
        script(o.script);
        act("W c1 c0 m");
        EXPECT_EQ(pageIndex(), o.pageAfter);
        EXPECT_EQ(message(), juce::String(o.message));
        if (o.pageAfter == 4)
        {
            auto& shown = measurementPage();
            EXPECT_FALSE(shown.getRun().isRunning());
            EXPECT_FALSE(shown.isTimerRunning());
            const component::VarnelTextButton fresh(component::VarnelTextButton::Style::action, "Start measure",
                                                    component::boldFont(15.0f));
            const auto& colours = shown.getStartButton().getColours();
            EXPECT_EQ(colours.fill, fresh.buttonColours().fill) << "the Start button looks ready again";
            EXPECT_EQ(colours.outline, fresh.buttonColours().outline);
            EXPECT_EQ(colours.text, fresh.buttonColours().text);
            letRingRunOut();
            script({.statusReads = 60});
            act("m"); // a new start clears the message and measures again
            EXPECT_EQ(pageIndex(), 5);
            EXPECT_EQ(message(), juce::String());
        }
        page->autoSetupWindow->closeButtonPressed();
        settle();
        tick();
    }
}

// Mended: the stand-in PELLO counted a clip every few seconds, so the noise measurement failed
// at every try. The device as it is plugged (moving meters, measurements at its own pace) lets a
// user finish every path.
TEST_F(WizardRun, EveryPathFinishesOnTheDeviceAsPlugged)
{
    bus.setMetersMoving(busId, true);
    const PageSequence paths[] = {
        {"microphone", "W c0 c0 c0 m c0 c0 c0 m c0", {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"instrument", "W c1 c0 m c1 c1 c0 m c1", {0, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"both inputs", "W c2 m", {0, 4, 10}},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.name);
        std::vector<int> pages;
        act(path.actions, &pages);
        EXPECT_THAT(pages, ElementsAreArray(path.pages));
        EXPECT_EQ(message(), juce::String());
        ASSERT_EQ(pageIndex(), 10);
        act("f");
        EXPECT_EQ(page->autoSetupWindow, nullptr);
        EXPECT_FALSE(page->getMeasurementBanner().isVisible());
    }
}

TEST_F(WizardRun, QuickSetupMeasuresBothAndReadsTheMicrophonesProgress)
{
    script({.statusReads = 60});
    act("W c2");
    EXPECT_EQ(measurementPage().getSubtitleLabel().getText(), "Perform with your mic and instrument for 10 seconds");
    act("m");
    EXPECT_EQ(pageIndex(), 10);
    act("b");
    EXPECT_EQ(pageIndex(), 4);
    EXPECT_FALSE(measurementPage().getCountdown().isRunning()) << "a new page with an idle ring";
}

TEST_F(WizardRun, PressingStartTwiceWhileTheRingRunsStartsOneMeasurement)
{
    script({.statusReads = 60});
    act("W c2");
    commands();
    auto& shown = measurementPage();
    clickNow(shown.getStartButton());
    step(shown, shown.getCountdown());
    clickNow(shown.getStartButton());
    step(shown, shown.getCountdown());
    EXPECT_THAT(commands(), ElementsAre(AutoGainMicPlusInst));
}

// Mended: the device shows the earlier run's progress of 100 and its result until the start
// reaches it. The gain page skipped only its first second and the noise page took a 100 at its
// first poll as a failure, so a device slow to start gave the earlier run's result, or a failure
// at every start. A result now counts once the device has shown this run under way.
TEST_F(WizardRun, AResultCountsOnlyOnceTheDeviceShowsThisRunUnderWay)
{
    struct Place
    {
        const char* name;
        const char* toThePage; // empty: a stand-alone window
        const char* measure;
        int pageAfter; // after a success
    };
    const Place places[] = {
        {"gain page", "W c1 c0", "m", 5},
        {"noise page", "W c0 c0 c0 m c0 c0 c0", "m", 9},
        {"auto-gain window", "", "a0", -1},
        {"denoise window", "", "d1", -1},
    };
    const std::uint32_t delays[] = {800, 1200, 5000};
    for (const auto& place : places)
        for (const auto delay : delays)
        {
            SCOPED_TRACE(std::string(place.name) + ", start after " + std::to_string(delay) + " ms");
            const bool window = *place.toThePage == '\0';
            script({.statusReads = 60});
            act(place.toThePage);
            // The run before failed: the device shows its 100 and failure until the next start.
            script({.statusReads = 60, .resultFlags = 0});
            act(place.measure);
            ASSERT_EQ(bus.memory(busId, addressOf(statusId))[offsetof(api::iface_status_t, autosetup_progress)], 100);
            if (window)
            {
                juce::Component* open = page->autoGainWindow.getComponent();
                if (open == nullptr)
                    open = page->denoiseWindow.getComponent();
                ASSERT_NE(open, nullptr);
                clickNow(dynamic_cast<MeasurementMainComponent*>(
                             static_cast<juce::ResizableWindow*>(open)->getContentComponent())
                             ->getMeasurement()
                             .getCloseButton());
                settle();
            }
            else
            {
                ASSERT_EQ(pageIndex(), place.pageAfter == 5 ? 4 : 8);
                letRingRunOut();
            }
            autoGainReports = 0;
            denoiseReports.clear();
            script({.statusReads = 60, .startDelayMs = delay});
            act(place.measure);
            if (window)
            {
                EXPECT_EQ(autoGainReports + static_cast<int>(denoiseReports.size()), 1) << "this run's success";
                EXPECT_THAT(denoiseReports, ::testing::Each(true));
                EXPECT_EQ(page->autoGainWindow, nullptr) << "closed by its success";
                EXPECT_EQ(page->denoiseWindow, nullptr);
                if (page->getInputStrip(1).button(InputWidget::denoise).getToggleState())
                    clickNow(page->getInputStrip(1).button(InputWidget::denoise)); // off again
            }
            else
            {
                EXPECT_EQ(pageIndex(), place.pageAfter) << "this run's success";
                EXPECT_EQ(message(), juce::String());
                page->autoSetupWindow->closeButtonPressed();
                settle();
            }
            tick();
        }
}

// The device's status written by the test before each of the page's polls, every measurement
// place's 200 ms poll run after each tenth: the device takes every start (it hears the start
// word) but shows only what the test writes, as a device slow to take a start would.
class HandWrittenStatus : public WizardRun
{
protected:
    static constexpr std::uint32_t neverMs = 0xFFFFFFFFu;
    static constexpr std::uint8_t succeeded = 0x40;
    static constexpr std::uint8_t failed = 0;

    // One of the page's polls with this progress and these result flags on the device.
    void poll(int progress, std::uint8_t flags)
    {
        changeOnHardware(statusId, offsetof(api::iface_status_t, autosetup_progress),
                         static_cast<std::uint8_t>(progress));
        changeOnHardware(statusId, offsetof(api::iface_status_t, autosetup_result_flags), flags);
        tick();
        if (++polls % pagePollsPerStep != 0)
            return;
        now += static_cast<juce::uint32>(MeasurementRun::pollIntervalMs);
        harvest();
        if (auto* window = openWindow())
        {
            auto& m = window->getMeasurement();
            if (m.getCountdown().isRunning())
                m.getCountdown().timerCallback();
            m.timerCallback();
        }
        else if (auto* shown = wizard() != nullptr ? dynamic_cast<MeasurementPage*>(wizard()->getPage()) : nullptr)
        {
            if (shown->getCountdown().isRunning())
                shown->getCountdown().timerCallback();
            shown->timerCallback();
        }
    }

    // The content of the open stand-alone window; null when none is open.
    MeasurementMainComponent* openWindow()
    {
        juce::ResizableWindow* window = page->autoGainWindow.getComponent();
        if (window == nullptr)
            window = page->denoiseWindow.getComponent();
        return window != nullptr ? dynamic_cast<MeasurementMainComponent*>(window->getContentComponent()) : nullptr;
    }

    int polls = 0;
};

// Mended: the page reads the device's status before it sends the start word, so the first poll
// after Start shows the device as it was. A run left through Back (or a window replaced) while
// the device still ran it: its progress in that poll counted as this run under way, and its 100,
// still shown while the device took the new start, as this run's success. Only the polls after
// the one that sent the start word count now.
TEST_F(HandWrittenStatus, ReadingsUpToThePollThatSentTheStartAreNotThisRuns)
{
    struct Place
    {
        const char* name;
        const char* toThePage;      // the wizard up to the measurement page; empty: a window
        const char* again;          // from the page, Back and the way to the page again
        std::function<void()> open; // a window's start (which replaces the window of its kind)
        const char* failure;        // this run's failure
    };
    const Place places[] = {
        {"gain page", "W c1 c0", "b c0", nullptr, "No signal detected! Please repeat measurement."},
        {"noise page", "W c0 c0 c0 m c0 c0 c0", "b c0", nullptr,
         "Background noise too loud! Please repeat measurement."},
        {"auto-gain window", "", "", [this] { clickNow(page->getInputStrip(0).button(InputWidget::autogain)); },
         "No signal detected! Please repeat measurement."},
        {"denoise window", "", "",
         [this] {
             // The other strip's window of the kind goes first.
             const int strip = page->denoiseWindow.isOpen() ? 0 : 1;
             clickNow(page->getInputStrip(strip).button(InputWidget::denoise));
         },
         "Background noise too loud! Please repeat measurement."},
    };
    struct Arrival
    {
        const char* name;
        bool inTheStartPoll; // else the start poll still shows the earlier run under way
        int polls;           // how long the device shows the earlier run's 100
    };
    const Arrival arrivals[] = {
        {"its 100 in the start poll, for 0.3 s", true, 15},
        {"its 100 in the poll after the start poll, for 0.3 s", false, 15},
        {"its 100 in the start poll, for 1.5 s", true, 75},
        {"its 100 in the poll after the start poll, for 1.5 s", false, 75},
    };
    for (const auto& place : places)
        for (const auto& arrival : arrivals)
        {
            SCOPED_TRACE(std::string(place.name) + ", " + arrival.name);
            const bool window = place.open != nullptr;
            script({.statusReads = 60});
            act(place.toThePage);
            script({.startDelayMs = neverMs});
            const int measuredPage = pageIndex();
            // The earlier run, under way, then left.
            if (window)
                place.open();
            else
                clickNow(measurementPage().getStartButton());
            for (int progress = 2; progress <= 26; progress += 2)
                poll(progress, failed);
            if (window)
            {
                place.open();
            }
            else
            {
                act(place.again);
                ASSERT_EQ(pageIndex(), measuredPage);
                clickNow(measurementPage().getStartButton());
            }
            autoGainReports = 0; // the earlier window's end
            denoiseReports.clear();
            // This run: the start poll, the earlier run's 100, then this run, which fails.
            auto* content = openWindow();
            std::vector<std::pair<int, std::uint8_t>> readings;
            if (!arrival.inTheStartPoll)
                readings.emplace_back(30, failed);
            readings.insert(readings.end(), static_cast<std::size_t>(arrival.polls), {100, succeeded});
            for (int progress = 0; progress <= 100; progress += 2)
                readings.emplace_back(progress, failed);
            readings.insert(readings.end(), 600, {100, failed}); // 12 s: past the deadline
            for (const auto& [progress, flags] : readings)
            {
                if (window ? content->getMeasurement().hasReported()
                                 || content->getMeasurement().getCloseButton().isVisible()
                           : pageIndex() != measuredPage || !measurementPage().getRun().isRunning())
                    break;
                poll(progress, flags);
            }
            if (window)
            {
                EXPECT_EQ(openWindow(), content) << "no success closed it";
                EXPECT_EQ(autoGainReports, 0);
                EXPECT_TRUE(denoiseReports.empty());
                EXPECT_EQ(content->getInfoBar().getText().getText(), place.failure);
                clickNow(content->getMeasurement().getCloseButton());
            }
            else
            {
                EXPECT_EQ(pageIndex(), measuredPage) << "no success moved the wizard on";
                EXPECT_EQ(message(), place.failure);
                page->autoSetupWindow->closeButtonPressed();
            }
            settle();
            tick();
        }
}

TEST_F(WizardRun, NoiseMeasurementWithClippingStaysEvenOnSuccess)
{
    script({.statusReads = 60});
    act("W c1 c0 m c0 c0 c0");
    ASSERT_EQ(pageIndex(), 8);
    script({.statusReads = 80, .clipAtPercent = 30});
    act("m");
    EXPECT_EQ(pageIndex(), 8);
    EXPECT_EQ(message(), "Clipping detected! Please repeat the adjustation.");
    EXPECT_FALSE(measurementPage().getRun().isRunning());
}

// Mended: the wizard cleared its message whenever it showed another page. A message stays while
// the user moves between pages (Back, Next, the choice pages) until a measurement starts.
TEST_F(WizardRun, AMessageStaysWhileTheUserMovesBetweenPages)
{
    const juce::String noSignal = "No signal detected! Please repeat measurement.";
    script({.statusReads = 60, .resultFlags = 0});
    act("W c1 c0 m");
    ASSERT_EQ(pageIndex(), 4);
    ASSERT_EQ(message(), noSignal);
    const std::pair<const char*, int> moves[] = {{"b", 3}, {"c0", 4}, {"b", 3}, {"b", 0}, {"c1", 3}, {"c0", 4}};
    for (const auto& [move, pageAfter] : moves)
    {
        act(move);
        ASSERT_EQ(pageIndex(), pageAfter) << move;
        EXPECT_EQ(message(), noSignal) << "after " << move << ", on page " << pageAfter;
    }
    script({.statusReads = 60});
    auto* shown = &measurementPage();
    clickNow(shown->getStartButton());
    EXPECT_EQ(message(), juce::String()) << "cleared as the measurement starts";
    EXPECT_FALSE(wizard()->getInfoBar().isVisible());
    for (int i = 0; i < measurementSteps && wizard()->getPage() == shown && shown->getRun().isRunning(); ++i)
        step(*shown, shown->getCountdown());
    EXPECT_EQ(pageIndex(), 5);
    EXPECT_EQ(message(), juce::String());
}

// Mended: a gain found on a clipping signal moved on to the next page without a word of the
// clipping. The clipping message goes on with the wizard, to page 5 or, for both inputs, to the
// summary, and on through the pages after, until the next measurement starts.
TEST_F(WizardRun, AGainFoundOnAClippingSignalMovesOnWithTheClippingMessage)
{
    const juce::String clipping = "Clipping detected! Please repeat measurement.";
    struct Road
    {
        const char* name;
        const char* toTheGainPage;
        int pageAfter;          // the gain measurement's success
        const char* onwards;    // from there to the next measurement page
        std::vector<int> pages; // after each of those moves
    };
    const Road roads[] = {
        {"microphone", "W c0 c1 c0", 5, "c1 c0 c0", {6, 7, 8}},
        {"instrument", "W c1 c0", 5, "c0 c0 c0", {6, 7, 8}},
        {"both inputs", "W c2", 10, "b", {4}},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.name);
        script({.statusReads = 60});
        act(road.toTheGainPage);
        script({.statusReads = 120, .clipAtPercent = 70});
        act("m");
        EXPECT_EQ(pageIndex(), road.pageAfter) << "the measurement succeeded";
        EXPECT_EQ(message(), clipping);
        std::istringstream moves(road.onwards);
        std::string move;
        for (const int expected : road.pages)
        {
            moves >> move;
            act(move);
            ASSERT_EQ(pageIndex(), expected) << move;
            EXPECT_EQ(message(), clipping) << "on page " << expected;
        }
        script({.statusReads = 60});
        clickNow(measurementPage().getStartButton());
        EXPECT_EQ(message(), juce::String()) << "cleared as the next measurement starts";
        page->autoSetupWindow->closeButtonPressed();
        settle();
        tick();
    }
}

// Mended: the noise page reset the instrument's clipping before its ring started, so a clip at
// the moment of Start went unseen. The ring starts first: an instrument that clipped at that
// moment is reported at once (the microphone's clipping is not reset there), and the page stays
// even when the result is good.
TEST_F(WizardRun, NoisePageReportsTheInstrumentClippingAtTheMomentOfStart)
{
    script({.statusReads = 60});
    for (const bool instrument : {true, false})
    {
        SCOPED_TRACE(instrument ? "instrument" : "microphone");
        act(instrument ? "W c1 c0 m c0 c0 c0" : "W c0 c0 c0 m c0 c0 c0");
        ASSERT_EQ(pageIndex(), 8);
        const auto clips =
            instrument ? offsetof(api::iface_status_t, inst_clip_count) : offsetof(api::iface_status_t, mic_clip_count);
        const auto status = bus.memory(busId, addressOf(statusId));
        changeOnHardware(statusId, clips, static_cast<std::uint16_t>((status[clips] | (status[clips + 1] << 8)) + 1));
        tick(); // the clip shows in this poll
        ASSERT_TRUE(static_cast<bool>(
            leafOf(*page, instrument ? ids::Instrument : ids::Microphone, ids::Clipping).getValue().getValue()));
        clickNow(measurementPage().getStartButton());
        EXPECT_EQ(message(),
                  instrument ? juce::String("Clipping detected! Please repeat the adjustation.") : juce::String())
            << "at once";
        if (instrument)
        {
            act("m");
            EXPECT_EQ(pageIndex(), 8) << "the measurement succeeded, but the input clipped";
            EXPECT_EQ(message(), "Clipping detected! Please repeat the adjustation.");
        }
        page->autoSetupWindow->closeButtonPressed();
        settle();
        tick();
    }
}

// Mended: a progress that went back during the measurement of both inputs ended a good run with
// "invalid progress"; only the deadline ends a run now.
TEST_F(WizardRun, QuickSetupWhoseProgressDipsStillSucceeds)
{
    std::vector<std::uint8_t> dipping;
    for (int p = 1; p <= 80; ++p) // one per status read: well past the first second
        dipping.push_back(static_cast<std::uint8_t>(p));
    for (int p = 40; p <= 100; ++p) // the second input's share restarts lower
        dipping.push_back(static_cast<std::uint8_t>(p));
    script({.progress = dipping});
    act("W c2 m");
    EXPECT_EQ(pageIndex(), 10);
    EXPECT_EQ(message(), juce::String());
}

TEST_F(WizardRun, BackDuringAMeasurementStopsThePage)
{
    script({.statusReads = 200});
    act("W c2");
    auto* shown = &measurementPage();
    clickNow(shown->getStartButton());
    step(*shown, shown->getCountdown());
    juce::Component::SafePointer<juce::Component> left(shown);
    act("b");
    EXPECT_EQ(pageIndex(), 0);
    settle();
    EXPECT_EQ(left, nullptr);
    EXPECT_NO_THROW(tick(20));
}

// ---- the summary ----

TEST_F(WizardRun, MicrophoneSummaryShowsSevenRows)
{
    script({.statusReads = 60});
    // +48V on, low-cut off, Warm, compressor on, denoise off, clipguard on.
    act("W c0 c0 c1 m c1 c0 c1 c0");
    ASSERT_EQ(pageIndex(), 10);
    using Row = AutoSetupConfirmationPanel::Row;
    auto& s = summary();
    EXPECT_TRUE(s.getCheck(Row::phantomPower)->getToggleState());
    EXPECT_FALSE(s.getCheck(Row::lowCut)->getToggleState());
    EXPECT_TRUE(s.getCheck(Row::compressor)->getToggleState());
    EXPECT_FALSE(s.getCheck(Row::denoise)->getToggleState());
    EXPECT_TRUE(s.getCheck(Row::clipguard)->getToggleState());
    EXPECT_EQ(s.getValue(Row::microphoneGain)->getText(), "40 dB") << "the gain the device chose";
    EXPECT_EQ(s.getValue(Row::preamp)->getText(), "Warm");
    const std::pair<Row, int> rows[] = {{Row::phantomPower, 126}, {Row::lowCut, 173},  {Row::microphoneGain, 220},
                                        {Row::preamp, 267},       {Row::denoise, 314}, {Row::compressor, 361},
                                        {Row::clipguard, 408}};
    for (const auto& [row, y] : rows)
    {
        EXPECT_EQ(s.getRowLabel(row).getBounds(), juce::Rectangle<int>(147, y, 557, 47)) << static_cast<int>(row);
        if (auto* check = s.getCheck(row))
        {
            EXPECT_EQ(check->getBounds(), juce::Rectangle<int>(742, y + 12, 23, 23));
        }
    }
    EXPECT_TRUE(s.getRowLabel(Row::instrumentGain).getBounds().isEmpty());
    EXPECT_EQ(s.getFinishButton().getBounds(), juce::Rectangle<int>(392, 465, 160, 30));
}

TEST_F(WizardRun, InstrumentSummaryHasNoPhantomRowAndFollowsTheGain)
{
    script({.statusReads = 60});
    act("W c1 c0 m c0 c0 c1 c1");
    ASSERT_EQ(pageIndex(), 10);
    using Row = AutoSetupConfirmationPanel::Row;
    auto& s = summary();
    EXPECT_TRUE(s.getRowLabel(Row::phantomPower).getBounds().isEmpty());
    EXPECT_EQ(s.getRowLabel(Row::lowCut).getY(), 126);
    EXPECT_EQ(s.getValue(Row::instrumentGain)->getText(), "30 dB");
    EXPECT_EQ(s.getValue(Row::preamp)->getText(), "Clean");
    changeSettingOnHardware(offsetof(api::iface_settings_t, inst.gain), static_cast<std::int16_t>(42.5 * 256));
    tick(2);
    EXPECT_EQ(s.getValue(Row::instrumentGain)->getText(), "42 dB") << "halves go to the even neighbour";
}

TEST_F(WizardRun, QuickSetupSummaryShowsTheTwoGainsOnRowsThreeAndFour)
{
    script({.statusReads = 60});
    act("W c2 m");
    ASSERT_EQ(pageIndex(), 10);
    using Row = AutoSetupConfirmationPanel::Row;
    auto& s = summary();
    EXPECT_EQ(s.getRowLabel(Row::microphoneGain).getText(), "Microphone gain level");
    EXPECT_EQ(s.getRowLabel(Row::instrumentGain).getText(), "Instrument gain level");
    EXPECT_EQ(s.getRowLabel(Row::microphoneGain).getY(), 220);
    EXPECT_EQ(s.getRowLabel(Row::instrumentGain).getY(), 267);
    EXPECT_EQ(s.getValue(Row::microphoneGain)->getText(), "40 dB");
    EXPECT_EQ(s.getValue(Row::instrumentGain)->getText(), "30 dB");
    EXPECT_FALSE(s.getCheck(Row::lowCut)->isShowing());
}

TEST(PelloSummaryGainText, RoundsToTheNearestWholeDbHalvesToEven)
{
    const std::pair<double, const char*> cases[] = {
        {41.4, "41 dB"}, {41.6, "42 dB"}, {42.5, "42 dB"}, {43.5, "44 dB"}, {0.0, "0 dB"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(AutoSetupConfirmationPanel::gainText(value), text) << value;
}

// ---- how a wizard ends ----

// Mended: a second wizard used to start before the first one's end was sent, so the device
// heard "closed" after the new wizard had opened and the banner went while it was open.
TEST_F(WizardRun, ANewWizardEndsTheOpenOneFirst)
{
    act("W c0");
    commands();
    juce::Component::SafePointer<juce::Component> first(page->autoSetupWindow.getComponent());
    page->getInputsCaption().onAutosetupClicked();
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(page->autoSetupWindow, nullptr);
    EXPECT_EQ(pageIndex(), 0);
    tick(3);
    EXPECT_THAT(commands(), ElementsAre(MeasurementWindowClosed, MeasurementWindowOpened));
    EXPECT_TRUE(page->getMeasurementBanner().isVisible());
    EXPECT_FALSE(page->getInputsCaption().getAutosetupButton().isEnabled());
}

TEST_F(WizardRun, TheWindowsEndLeavesWindowClosedForTheNextPoll)
{
    act("W c0 c0");
    commands();
    page->autoSetupWindow->closeButtonPressed();
    EXPECT_THAT(commands(), ::testing::IsEmpty());
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
    EXPECT_TRUE(page->getInputsCaption().getAutosetupButton().isEnabled());
    tick();
    EXPECT_THAT(commands(), ElementsAre(MeasurementWindowClosed));
}

TEST_F(WizardRun, ThePageGoingTakesTheWizardWithIt)
{
    script({.statusReads = 200});
    act("W c2");
    clickNow(measurementPage().getStartButton());
    juce::Component::SafePointer<juce::Component> window(page->autoSetupWindow.getComponent());
    page.reset();
    EXPECT_EQ(window, nullptr);
    settle();
}

TEST_F(WizardRun, TheWindowIsTitledAndSizedByItsFrame)
{
    act("W");
    EXPECT_EQ(page->autoSetupWindow->getName(), "Autosetup wizard");
    EXPECT_EQ(wizard()->getBounds().getWidth(), 945);
    EXPECT_EQ(wizard()->getBounds().getHeight(), 593);
    EXPECT_FALSE(wizard()->getBackButton().isVisible());
    EXPECT_EQ(wizard()->getInfoBar().getBounds(), juce::Rectangle<int>(10, 569, 935, 23));
    act("c0");
    EXPECT_EQ(wizard()->getBackButton().getPosition(), juce::Point<int>(30, 37));
    EXPECT_EQ(wizard()->getBackButton().getHeight(), 26);
    EXPECT_GE(wizard()->getBackButton().getWidth(), 80);
}
} // namespace
} // namespace varnel::testing
