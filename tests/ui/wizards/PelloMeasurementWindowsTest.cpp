// The stand-alone auto-gain and denoise windows over the emulated PELLO: what the device
// receives, what the window shows, when it closes, what the strip is told, and the faults a
// device or its connection can bring (unplugged, failing transfers, impossible progress).
#include "PelloWizardTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
namespace ids = tree::ids;
using component::pello::AutoGainMainComponent;
using component::pello::DenoiseMainComponent;
using component::pello::InputWidget;
using component::pello::MeasurementMainComponent;
using ::testing::ElementsAre;
using enum api::Command;

// measure() takes this as its default cap, so a run whose window neither closes nor shows Close
// still ends the loop and the test goes on to check the bar instead of hanging.
constexpr int stepsBeyondTheLimit = 130; // 26 s: more than any ring plus the grace time

// The bar's texts are compared whole with what warningOf returns, so any change of wording in the
// windows has to be made here and in the case tables below, which spell the same texts out.
const juce::String noSignal = "No signal detected! Please repeat measurement.";
const juce::String clipping = "Clipping detected! Please repeat measurement.";
const juce::String tooLoud = "Background noise too loud! Please repeat measurement.";
const juce::String timedOut = "The measurement did not finish. Please check the connection and repeat measurement.";
const juce::String invalid = "The device reported an invalid measurement progress. Please repeat measurement.";

// Each test runs once per input: the parameter is the strip index, 0 for the microphone and 1 for
// the instrument, as gainCommand, noiseCommand, denoiseOnDevice and the instance names map it.
class StandAloneWindows : public PelloWizardTest, public ::testing::WithParamInterface<int>
{
protected:
    int channel() const { return GetParam(); }
    component::pello::InputChannelPanel& strip() { return page->getInputStrip(channel()); }

    // Gives null both when no autogain window is open and when its content is not a
    // MeasurementMainComponent, so callers can assert on the result before using it.
    MeasurementMainComponent* autoGainContent()
    {
        return page->autoGainWindow != nullptr
                   ? dynamic_cast<MeasurementMainComponent*>(page->autoGainWindow->getContentComponent())
                   : nullptr;
    }
    // The same lookup for the denoise window.
    MeasurementMainComponent* denoiseContent()
    {
        return page->denoiseWindow != nullptr
                   ? dynamic_cast<MeasurementMainComponent*>(page->denoiseWindow->getContentComponent())
                   : nullptr;
    }

    // Steps the open measurement until it ends (window closing or Close shown) or the steps run out.
    void measure(MeasurementMainComponent* content, int maxSteps = stepsBeyondTheLimit)
    {
        // An ASSERT inside a void helper returns only from measure itself, so the calling test
        // carries on and fails on its own later checks.
        ASSERT_NE(content, nullptr);
        auto& m = content->getMeasurement();
        // The loop stops on the first of three: the measurement has reported (a success closes the
        // window by itself), Close is visible (a failure waits for the user), or maxSteps passes
        // have each stepped the measurement and its countdown.
        for (int i = 0; i < maxSteps && !m.hasReported() && !m.getCloseButton().isVisible(); ++i)
            step(m, m.getCountdown());
    }

    juce::String warningOf(MeasurementMainComponent* content)
    {
        // A hidden bar yields an empty string, which is what the successful cases expect from
        // their empty warning.
        return content->getInfoBar().isVisible() ? content->getInfoBar().getText().getText() : juce::String();
    }

    api::Command gainCommand() const { return channel() == 0 ? AutoGainMicrophone : AutoGainInstrument; }
    api::Command noiseCommand() const { return channel() == 0 ? DenoiseMicrophone : DenoiseInstrument; }
    bool denoiseOnDevice()
    {
        // Any nonzero expander value counts as on.
        return (channel() == 0 ? deviceSettings().mic.expander_enabled : deviceSettings().inst.expander_enabled) != 0;
    }
};

// Progress of one status read after another: a ramp from 1 to `to` over `reads` reads, then `next`.
std::vector<std::uint8_t> rampThen(int reads, int to, std::uint8_t next)
{
    // Integer division spreads the ramp: rampThen(4, 10, x) gives 2, 5, 7, 10 and then x;
    // rampThen(70, 70, 120) gives 1 to 70 and then 120. With reads 0 the loop does not run and
    // only next is returned.
    std::vector<std::uint8_t> values;
    for (int i = 1; i <= reads; ++i)
        values.push_back(static_cast<std::uint8_t>(i * to / reads));
    values.push_back(next);
    return values;
}

// One scripted run of the emulated device and what the window must make of it.
struct OutcomeCase
{
    // Used as the SCOPED_TRACE label, since all cases run inside one test.
    const char* name;
    // Handed to script() before the button is clicked, so the device follows it for that run.
    standin::PelloMeasurementScript script;
    bool succeeds;       // the window closes by itself and reports success
    const char* warning; // the bar when the measurement has ended
};

// A case can succeed and still leave a warning: with clipAtPercent 60 the bar shows clipping while
// the window closes itself. A clip at 5 percent comes before the watch and leaves only the
// no-signal text. Progress stuck at 5 ends as a timeout, while 120 held to the end ends as invalid
// progress.
const OutcomeCase kAutoGainCases[] = {
    {"success", {.statusReads = 120}, true, ""},
    {"success within limits", {.statusReads = 120, .resultFlags = 0x20}, true, ""},
    {"no signal", {.statusReads = 120, .resultFlags = 0}, false, "No signal detected! Please repeat measurement."},
    {"clipping then success",
     {.statusReads = 120, .clipAtPercent = 60},
     true,
     "Clipping detected! Please repeat measurement."},
    {"clipping then failure",
     {.statusReads = 120, .resultFlags = 0, .clipAtPercent = 60},
     false,
     "Clipping detected! Please repeat measurement."},
    {"clipping before the watch is armed",
     {.statusReads = 300, .resultFlags = 0, .clipAtPercent = 5},
     false,
     "No signal detected! Please repeat measurement."},
    {"never reaching 100",
     {.statusReads = 120, .stallAtPercent = 70},
     false,
     "The measurement did not finish. Please check the connection and repeat measurement."},
    {"progress above 100",
     {.progress = rampThen(70, 70, 120)},
     false,
     "The device reported an invalid measurement progress. Please repeat measurement."},
    {"progress going backwards and stopping there",
     {.progress = rampThen(70, 70, 5)},
     false,
     "The measurement did not finish. Please check the connection and repeat measurement."},
    {"progress above 100, then 100", {.progress = {10, 40, 70, 120, 120, 100}}, true, ""},
    {"progress dipping, then 100", {.progress = {10, 40, 70, 30, 60, 100}}, true, ""},
};

// Denoise fails with its own text, about background noise, where autogain reports no signal.
const OutcomeCase kDenoiseCases[] = {
    {"success", {.statusReads = 80}, true, ""},
    {"noise too loud",
     {.statusReads = 80, .resultFlags = 0},
     false,
     "Background noise too loud! Please repeat measurement."},
    {"never reaching 100",
     {.statusReads = 80, .stallAtPercent = 99},
     false,
     "The measurement did not finish. Please check the connection and repeat measurement."},
    {"progress above 100",
     {.progress = rampThen(70, 70, 101)},
     false,
     "The device reported an invalid measurement progress. Please repeat measurement."},
    {"progress dipping, then 100", {.progress = {10, 40, 70, 30, 60, 100}}, true, ""},
};

TEST_P(StandAloneWindows, AutoGainOutcomes)
{
    // All cases share one page, so each case first replaces the script, resets the counter and
    // empties the command log.
    for (const auto& c : kAutoGainCases)
    {
        SCOPED_TRACE(c.name);
        script(c.script);
        autoGainReports = 0;
        // Called and discarded so the ElementsAre check at the end sees only this case's commands.
        commands();
        clickNow(strip().button(InputWidget::autogain));
        auto* content = autoGainContent();
        ASSERT_NE(content, nullptr);
        // The banner over the inputs is up as soon as the window opens.
        EXPECT_TRUE(page->getMeasurementBanner().isVisible());
        EXPECT_FALSE(content->getMeasurement().getCloseButton().isVisible()) << "no Close while measuring";
        measure(content);
        EXPECT_EQ(warningOf(content), juce::String(c.warning));
        // On success the window reports by itself; on failure the strip hears nothing until Close
        // is clicked, and the banner stays up meanwhile.
        if (c.succeeds)
        {
            EXPECT_EQ(autoGainReports, 1);
        }
        else
        {
            EXPECT_EQ(autoGainReports, 0) << "the strip hears of it when Close is pressed";
            EXPECT_TRUE(content->getMeasurement().getCloseButton().isVisible());
            EXPECT_TRUE(page->getMeasurementBanner().isVisible());
            clickNow(content->getMeasurement().getCloseButton());
            EXPECT_EQ(autoGainReports, 1);
        }
        // The window is deleted through the message loop, so the pointer and banner are checked
        // only after settle().
        settle();
        EXPECT_EQ(page->autoGainWindow, nullptr);
        EXPECT_FALSE(page->getMeasurementBanner().isVisible());
        // Exactly three commands, in this order: the window's opening, its channel's measurement,
        // and the closing.
        EXPECT_THAT(commands(), ElementsAre(MeasurementWindowOpened, gainCommand(), MeasurementWindowClosed));
    }
}

TEST_P(StandAloneWindows, DenoiseOutcomesAndWhatTheStripKeeps)
{
    for (const auto& c : kDenoiseCases)
    {
        SCOPED_TRACE(c.name);
        script(c.script);
        // denoiseReports holds one entry per report, so ElementsAre(c.succeeds) asks for exactly
        // one report carrying the outcome.
        denoiseReports.clear();
        commands();
        clickNow(strip().button(InputWidget::denoise));
        auto* content = denoiseContent();
        ASSERT_NE(content, nullptr);
        measure(content);
        EXPECT_EQ(warningOf(content), juce::String(c.warning));
        if (!c.succeeds)
        {
            EXPECT_TRUE(denoiseReports.empty());
            clickNow(content->getMeasurement().getCloseButton());
        }
        EXPECT_THAT(denoiseReports, ElementsAre(c.succeeds));
        settle();
        // A further poll lets the page read the device before the strip's toggle and the device's
        // expander are compared.
        tick();
        EXPECT_EQ(page->denoiseWindow, nullptr);
        EXPECT_FALSE(page->getMeasurementBanner().isVisible());
        // Both follow the result: on after a success, off after any failure.
        EXPECT_EQ(strip().button(InputWidget::denoise).getToggleState(), c.succeeds);
        EXPECT_EQ(denoiseOnDevice(), c.succeeds);
        EXPECT_THAT(commands(), ElementsAre(MeasurementWindowOpened, noiseCommand(), MeasurementWindowClosed));
        if (c.succeeds)
            clickNow(strip().button(InputWidget::denoise)); // off again for the next case
        // Lets the page act on that click before the next case opens a window.
        tick();
    }
}

TEST_P(StandAloneWindows, TheDenoiseWindowUnmutesTheInputAndShowsItsTexts)
{
    // The input is muted on the hardware first and a tick lets the page read it, so the later
    // check proves that opening the window unmuted it.
    changeSettingOnHardware(channel() == 0 ? offsetof(api::iface_settings_t, mic.mute)
                                           : offsetof(api::iface_settings_t, inst.mute),
                            std::uint8_t{1});
    tick();
    clickNow(strip().button(InputWidget::denoise));
    auto& m = denoiseContent()->getMeasurement();
    EXPECT_EQ(m.getTitle().getText(), "Now test your ambient sound!");
    EXPECT_EQ(m.getSubtitle().getText(), "Stay quiet and record your environment for 5 seconds");
    // The countdown runs right after the click, with no further step.
    EXPECT_TRUE(m.getCountdown().isRunning());
    tick();
    EXPECT_EQ(channel() == 0 ? deviceSettings().mic.mute : deviceSettings().inst.mute, 0);
    EXPECT_EQ(page->denoiseWindow->getName(), "Denoise");
}

TEST_P(StandAloneWindows, TheAutoGainWindowHasNoTitleOnlyItsSubtitle)
{
    clickNow(strip().button(InputWidget::autogain));
    auto& m = autoGainContent()->getMeasurement();
    EXPECT_TRUE(m.getTitle().getText().isEmpty());
    EXPECT_EQ(m.getSubtitle().getText(), "Perform for 10 seconds");
    EXPECT_EQ(page->autoGainWindow->getName(), "Autogain");
    // The parts are centred on the 945 wide window: the countdown's middle is 397 + 151 / 2 =
    // 472.5, half of 945, and Close spans 392 to 552, middle 472. The info bar ends at 569 + 23 =
    // 592, the last row of the 593 high window.
    EXPECT_EQ(m.getBounds(), juce::Rectangle<int>(0, 0, 945, 593));
    EXPECT_EQ(m.getCountdown().getBounds(), juce::Rectangle<int>(397, 235, 151, 151));
    EXPECT_EQ(m.getCloseButton().getBounds(), juce::Rectangle<int>(392, 465, 160, 30));
    EXPECT_EQ(autoGainContent()->getInfoBar().getBounds(), juce::Rectangle<int>(10, 569, 935, 23));
}

// Mended: a 100 the device still shows from the run before (it resets the progress only when
// the new start arrives) is not taken for this run's.
TEST_P(StandAloneWindows, AStale100FromTheRunBeforeIsNotThisRunsResult)
{
    // The first run ends on 100 with success, so the device still shows both when the second
    // starts.
    script({.statusReads = 60});
    clickNow(strip().button(InputWidget::autogain));
    measure(autoGainContent());
    settle();
    ASSERT_EQ(autoGainReports, 1);
    // If the second run took those stale reads as its own it would succeed and raise the count to
    // 2; with resultFlags 0 it must end in no signal, and a failure reports nothing before Close.
    script({.statusReads = 60, .resultFlags = 0, .staleReads = 40}); // still 100 and success for 0.8 s
    clickNow(strip().button(InputWidget::autogain));
    auto* content = autoGainContent();
    measure(content);
    EXPECT_EQ(warningOf(content), noSignal);
    EXPECT_EQ(autoGainReports, 1);
}

TEST_P(StandAloneWindows, UnpluggedMidMeasurementEndsWithAMessageAndClose)
{
    script({.statusReads = 200});
    clickNow(strip().button(InputWidget::autogain));
    auto* content = autoGainContent();
    auto& m = content->getMeasurement();
    // Eight steps put the measurement under way before the device goes, so it ends by the time
    // limit, not at its start.
    for (int i = 0; i < 8; ++i)
        step(m, m.getCountdown());
    bus.unplug(busId);
    measure(content);
    EXPECT_EQ(warningOf(content), timedOut);
    // Close and the later polls must not throw with the device gone.
    EXPECT_NO_THROW(clickNow(m.getCloseButton()));
    settle();
    EXPECT_EQ(page->autoGainWindow, nullptr);
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
    EXPECT_NO_THROW(tick(3));
}

TEST_P(StandAloneWindows, FailingStatusReadsEndWithAMessageAndTheCloseCommand)
{
    script({.statusReads = 60});
    clickNow(strip().button(InputWidget::denoise));
    // Every status read fails, so no progress ever arrives and the run ends on the time limit.
    bus.injectFault(standin::Function::AudioControlRequestGet, {}, addressOf(statusId));
    auto* content = denoiseContent();
    measure(content);
    EXPECT_EQ(warningOf(content), timedOut);
    clickNow(content->getMeasurement().getCloseButton());
    EXPECT_THAT(denoiseReports, ElementsAre(false));
    // Faults are cleared before settling so the closing command's write can reach the device.
    bus.clearFaults();
    settle();
    tick();
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
    const auto words = commands();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), MeasurementWindowClosed) << "the device is back in its normal mode";
}

TEST_P(StandAloneWindows, AFailingTriggerWriteNeverStartsTheMeasurementAndEndsWithAMessage)
{
    // The write that starts the measurement fails, so the device never hears the opening or the
    // gain command and the log later holds only the closing.
    bus.injectFault(standin::Function::AudioControlRequestSet, {}, addressOf(triggersId));
    clickNow(strip().button(InputWidget::autogain));
    auto* content = autoGainContent();
    measure(content);
    EXPECT_EQ(warningOf(content), timedOut);
    clickNow(content->getMeasurement().getCloseButton());
    settle();
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
    bus.clearFaults();
    tick();
    EXPECT_THAT(commands(), ElementsAre(MeasurementWindowClosed))
        << "the closing command goes once the writes get through";
}

// Mended: the page used to delete its open windows without their ends, so the device never
// heard the closing command and denoise stayed on.
TEST_P(StandAloneWindows, ThePageGoingTakesItsOpenWindowsWithTheirEnds)
{
    // Autogain on this channel and denoise on the other are open at the same time.
    clickNow(strip().button(InputWidget::autogain));
    clickNow(page->getInputStrip(1 - channel()).button(InputWidget::denoise));
    juce::Component::SafePointer<juce::Component> gain(page->autoGainWindow.getComponent());
    juce::Component::SafePointer<juce::Component> noise(page->denoiseWindow.getComponent());
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(noise, nullptr);
    commands();
    // Deleting the page must delete both windows, as the SafePointers going null show.
    page.reset();
    EXPECT_EQ(gain, nullptr);
    EXPECT_EQ(noise, nullptr);
    // Each window still reports once: autogain though it never measured, denoise as failed, and
    // the device hears one closing command per window.
    EXPECT_EQ(autoGainReports, 1);
    EXPECT_THAT(denoiseReports, ElementsAre(false));
    EXPECT_THAT(commands(), ElementsAre(MeasurementWindowClosed, MeasurementWindowClosed));
    const auto settings = deviceSettings();
    EXPECT_EQ(channel() == 0 ? settings.inst.expander_enabled : settings.mic.expander_enabled, 0)
        << "a denoise that did not run is off on the device";
    // Drains the messages the deleted windows left behind.
    settle();
}

TEST_P(StandAloneWindows, AWindowClosingAfterItsReportCannotReportTwice)
{
    // resultFlags 0 makes the run fail, so the report comes only from Close.
    script({.statusReads = 120, .resultFlags = 0});
    clickNow(strip().button(InputWidget::autogain));
    auto* content = autoGainContent();
    measure(content);
    auto& close = content->getMeasurement().getCloseButton();
    clickNow(close);
    // The second click must neither report again nor send another closing command.
    clickNow(close); // a second click before the message loop deleted the window
    EXPECT_EQ(autoGainReports, 1);
    settle();
    EXPECT_THAT(commands(), ElementsAre(MeasurementWindowOpened, gainCommand(), MeasurementWindowClosed));
}

// Names the two instances after their inputs.
INSTANTIATE_TEST_SUITE_P(BothInputs, StandAloneWindows, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Microphone" : "Instrument"; });
} // namespace
} // namespace varnel::testing
