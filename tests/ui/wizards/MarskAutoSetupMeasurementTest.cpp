// The gain and noise measurements against the emulated MARSK's calibrations: what the page
// makes of each answer (and of none), the gain put back on failure, and the device left as
// before Start when a measurement is abandoned.
#include "MarskAutoSetupTestSupport.h"

#include "app/Glyphs.h"

#include <functional>

namespace varnel::testing::marskwizard
{
namespace
{
using component::marsk::AutoSetupAmbientNoiseTestPanel;
using component::marsk::AutoSetupSoundTestPanel;
using standin::CalibrationBehaviour;

constexpr double gainBefore = 33.0;
constexpr double gainFound = 41.0;
const char* const noResponse = "No calibration response received. Please repeat.";
const char* const noSignal = "No signal detected! Please repeat measurement.";
const char* const clipping = "Clipping detected! Please repeat measurement.";

class MarskAutoSetupMeasurement : public MarskAutoSetupTest
{
public:
    void restartPage()
    {
        page.reset();
        standin::bus().reset();
        page = std::make_unique<WizardHostPage>(clock);
    }

    // The wizard on Input 1 at the gain measurement, the device's gain at gainBefore.
    void atSoundTest(bool advanced)
    {
        page->setGainOnHardware(0, gainBefore);
        page->tick();
        open(input1);
        frame().advancedFlag() = advanced;
        frame().goTo(4);
        page->tick();
    }

    AutoSetupSoundTestPanel& soundTest() { return dynamic_cast<AutoSetupSoundTestPanel&>(shownPage()); }

    // The driver function fails for that message, `times` calls or until cleared (-1).
    void injectFault(standin::Function function, std::uint16_t address, int times = -1)
    {
        standin::bus().injectFault(function, {tusb::kStatusFailed, false, times}, address);
    }
};

struct Outcome
{
    const char* name;
    CalibrationBehaviour device;
    bool advanced = false;
    std::function<void(WizardHostPage&)> beforeStart = {};
    std::function<void(MarskAutoSetupMeasurement&)> afterStart = {};
    std::function<void(MarskAutoSetupMeasurement&)> nearTheEnd = {}; // 200 ms before it
    int page = 4;
    const char* message = nullptr; // none
    double gain = gainBefore;      // on the device afterwards
};

TEST_F(MarskAutoSetupMeasurement, TheGainMeasurementDecidesByTheDevicesAnswerToThisRun)
{
    using F = standin::Function;
    CalibrationBehaviour success;
    success.durationMs = 6000;
    success.foundGainDb = gainFound;
    const auto with = [&](auto change) {
        auto behaviour = success;
        change(behaviour);
        return behaviour;
    };
    const auto staleStatus = [](std::uint8_t status) {
        return [status](WizardHostPage& p) { p.setStatusOnHardware(0, status); };
    };
    const auto failing = [](F function, std::uint16_t address, int times = -1) {
        return [=](MarskAutoSetupMeasurement& t) { t.injectFault(function, address, times); };
    };
    const auto silent = with([](auto& b) { b.answers = false; });
    // clang-format off
    const Outcome outcomes[] = {
        {.name = "success on the basic path", .device = success, .page = 8, .gain = gainFound},
        {.name = "success on the advanced path", .device = success, .advanced = true, .page = 5, .gain = gainFound},
        {.name = "an answer within one poll", .device = with([](auto& b) { b.durationMs = 0; }), .page = 8,
         .gain = gainFound},
        {.name = "success again after an earlier success", .device = success, .beforeStart = staleStatus(1),
         .page = 8, .gain = gainFound},
        {.name = "no signal", .device = with([](auto& b) { b.result = 241; }), .message = noSignal},
        {.name = "no answer", .device = silent, .message = noResponse},
        {.name = "no answer, success left from an earlier run", .device = silent, .advanced = true,
         .beforeStart = staleStatus(1), .message = noResponse},
        {.name = "no answer, no signal left from an earlier run", .device = silent, .beforeStart = staleStatus(241),
         .message = noResponse},
        {.name = "clipping during the measurement", .device = with([](auto& b) { b.clipping = true; }),
         .message = clipping},
        {.name = "an answer after the countdown", .device = with([](auto& b) { b.durationMs = 20000; }),
         .message = noResponse},
        {.name = "a status byte the firmware does not list", .device = with([](auto& b) { b.result = 7; }),
         .message = noResponse},
        {.name = "the calibration command fails on the bus, then goes out", .device = success,
         .afterStart = failing(F::AudioControlRequestSet, dspEventAddress, 2), .page = 8, .gain = gainFound},
        {.name = "the calibration command never goes out", .device = success,
         .afterStart = failing(F::AudioControlRequestSet, dspEventAddress), .message = noResponse},
        {.name = "the status reads fail at the end", .device = success,
         .nearTheEnd = failing(F::AudioControlRequestGet, statusAddress, 20), .page = 8, .gain = gainFound},
        {.name = "the status reads fail at the end, no answer before", .device = with([](auto& b) { b.durationMs = 14900; }),
         .nearTheEnd = failing(F::AudioControlRequestGet, statusAddress, 20), .message = noResponse},
    };
    // clang-format on
    for (const auto& outcome : outcomes)
    {
        SCOPED_TRACE(outcome.name);
        restartPage();
        calibrationAnswers(outcome.device);
        if (outcome.beforeStart)
            outcome.beforeStart(*page);
        atSoundTest(outcome.advanced);
        EXPECT_TRUE(page->mutedOnDevice(0)) << "muted on arrival";

        click("Start measure");
        EXPECT_EQ(soundTest().getSavedVolume(), gainBefore);
        if (outcome.afterStart)
            outcome.afterStart(*this);
        run(14800);
        if (outcome.nearTheEnd)
            outcome.nearTheEnd(*this);
        run(100);
        EXPECT_EQ(pageIndex(), 4) << "decided before the countdown ran out";
        run(200);
        standin::bus().clearFaults();
        run(100);

        EXPECT_EQ(pageIndex(), outcome.page);
        EXPECT_EQ(message(), outcome.message == nullptr ? juce::String() : juce::String(outcome.message));
        EXPECT_EQ(page->gainOnDevice(0), outcome.gain);
        EXPECT_FALSE(page->mutedOnDevice(0)) << "unmuted by Start";
        EXPECT_EQ(page->gainOnDevice(1), 20.0) << "Input 2 untouched";

        page->windows.close();
        run(12000); // a late answer of the device changes no gain the wizard decided on
        EXPECT_EQ(page->gainOnDevice(0), outcome.gain);
    }
}

TEST_F(MarskAutoSetupMeasurement, StartSwitchesProcessingOffAndIgnoresASecondClick)
{
    page->leaf("Main/Input1/Compressor/Active").getValue() = true;
    page->leaf("Main/Input1/Expander/Active").getValue() = true;
    page->leaf("Main/Input1/Equalizer/Active").getValue() = true;
    page->tick();
    open(input1);
    frame().goTo(4);
    click(glyphs::leftArrow + " Back"); // left at once: the processing stays off, the input muted
    page->tick();
    const auto settings = page->memory(settingsAddress);
    for (auto offset :
         {offsetof(api::iface_settings_t, dsp.in_compressor), offsetof(api::iface_settings_t, dsp.in_expander),
          offsetof(api::iface_settings_t, dsp.in_equalizer)})
        EXPECT_EQ(settings[offset], 0) << offset;
    EXPECT_TRUE(page->mutedOnDevice(0));

    frame().goTo(4);
    calibrationAnswers({.durationMs = 6000, .foundGainDb = gainFound});
    click("Start measure");
    run(3000);
    component::VarnelTextButton busy(component::VarnelTextButton::Style::busy, {}, {});
    EXPECT_EQ(soundTest().getStartButton().getColours().fill, busy.getColours().fill) << "the busy look";
    page->setGainOnHardware(0, 50.0);
    page->tick();
    click("Start measure"); // ignored: the gain to restore stays the one before the first Start
    EXPECT_EQ(soundTest().getSavedVolume(), 20.0);
    run(12200);
    EXPECT_EQ(pageIndex(), 8);
}

TEST_F(MarskAutoSetupMeasurement, ClosingTheWizardMidMeasurementLeavesTheDeviceAsBeforeStart)
{
    struct Leaving
    {
        const char* name;
        std::function<void(MarskAutoSetupMeasurement&)> leave;
    };
    const Leaving ways[] = {
        {"the window's close button", [](auto& t) { t.page->windows.getWindow()->closeButtonPressed(); }},
        {"Back", [](auto& t) { t.click(glyphs::leftArrow + " Back"); }},
        {"a new wizard from the other input", [](auto& t) { t.open(t.input2, "Input 2"); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        restartPage();
        // The device finishes late: its answer comes after the wizard has gone.
        calibrationAnswers({.durationMs = 9000, .foundGainDb = gainFound});
        atSoundTest(false);
        page->leaf("Main/Input1/Mute").getValue() = false; // unmuted by hand before Start
        page->tick();
        click("Start measure");
        run(4000);
        EXPECT_EQ(page->gainOnDevice(0), 20.0);
        juce::Component::SafePointer<juce::Component> measuring = &shownPage();

        way.leave(*this);
        run(100);
        EXPECT_EQ(page->gainOnDevice(0), gainBefore);
        EXPECT_FALSE(page->mutedOnDevice(0));
        pumpUntil([&] { return measuring == nullptr; });
        EXPECT_EQ(measuring, nullptr);

        // The device ends its calibration on its own and sets the gain it found; the page puts
        // the gain back once more.
        run(6000);
        EXPECT_EQ(page->value("Main/Input1/CalibrationStatus"), juce::var(1));
        EXPECT_EQ(page->gainOnDevice(0), gainBefore);
        EXPECT_FALSE(page->mutedOnDevice(0));
        page->windows.close();
    }
}

TEST_F(MarskAutoSetupMeasurement, ANewMeasurementTakesOverFromOneLeftRunning)
{
    calibrationAnswers({.durationMs = 9000, .foundGainDb = gainFound});
    atSoundTest(false);
    click("Start measure");
    run(2000);
    page->windows.getWindow()->closeButtonPressed();
    EXPECT_TRUE(page->windows.keepsAfterCalibration());

    open(input1);
    frame().goTo(4);
    calibrationAnswers({.durationMs = 3000, .foundGainDb = 45.0});
    click("Start measure");
    EXPECT_FALSE(page->windows.keepsAfterCalibration());
    run(15100);
    EXPECT_EQ(pageIndex(), 8);
    EXPECT_EQ(page->gainOnDevice(0), 45.0) << "the new run's gain stays";
}

// Mended: the watch left by a wizard closed mid-measurement wrote its gain and mute again at every
// later calibration end of the input, over a gain the user had set by hand since.
TEST_F(MarskAutoSetupMeasurement, TheWatchAfterAClosedWizardActsOnTheOneAnswerItWaitsForOnly)
{
    calibrationAnswers({.durationMs = 9000, .foundGainDb = gainFound});
    atSoundTest(false);
    click("Start measure");
    run(4000);
    page->windows.getWindow()->closeButtonPressed();
    run(6000); // the device answers and sets the gain it found; the watch puts gain back
    ASSERT_EQ(page->value("Main/Input1/CalibrationStatus"), juce::var(1));
    ASSERT_EQ(page->gainOnDevice(0), gainBefore);
    EXPECT_FALSE(page->windows.keepsAfterCalibration()) << "its answer came";

    page->leaf("Main/Input1/Volume").getValue() = 27.0; // the user's own gain
    run(100);
    ASSERT_EQ(page->gainOnDevice(0), 27.0);
    // A later calibration of the input ends (started on the hardware): nothing of the wizard's.
    page->setStatusOnHardware(0, 0);
    run(100);
    page->setStatusOnHardware(0, 1);
    run(100);
    EXPECT_EQ(page->gainOnDevice(0), 27.0);
}

TEST_F(MarskAutoSetupMeasurement, TheWatchAfterAClosedWizardEndsAfterTheLongestTheDeviceTakes)
{
    calibrationAnswers({.durationMs = 600000, .foundGainDb = gainFound}); // no answer in time
    atSoundTest(false);
    click("Start measure");
    run(4000);
    page->windows.getWindow()->closeButtonPressed();
    EXPECT_TRUE(page->windows.keepsAfterCalibration());
    run(component::marsk::AutoSetupWindowHolder::lateAnswerMs + 1000);
    EXPECT_FALSE(page->windows.keepsAfterCalibration());

    page->leaf("Main/Input1/Volume").getValue() = 27.0;
    run(100);
    page->setStatusOnHardware(0, 1); // far too late to answer the wizard's calibration
    run(100);
    EXPECT_EQ(page->gainOnDevice(0), 27.0);
}

// Mended: the watch kept the input strip it was made below, which goes with the page.
TEST_F(MarskAutoSetupMeasurement, TheWatchAfterAClosedWizardEndsWithItsInputStrip)
{
    auto strip = std::make_unique<InputStrip>(ids::Input1);
    calibrationAnswers({.durationMs = 9000, .foundGainDb = gainFound});
    page->setGainOnHardware(0, gainBefore);
    page->tick();
    open(*strip);
    frame().goTo(4);
    page->tick();
    click("Start measure");
    run(4000);
    page->windows.getWindow()->closeButtonPressed();
    ASSERT_TRUE(page->windows.keepsAfterCalibration());

    strip.reset();
    EXPECT_FALSE(page->windows.keepsAfterCalibration());
    run(6000); // the device answers: nothing below the strip that went acts on it
    EXPECT_EQ(page->gainOnDevice(0), gainFound);
}

TEST_F(MarskAutoSetupMeasurement, TheDeviceUnpluggedMidMeasurementEndsWithAMessageAndNoCrash)
{
    calibrationAnswers({.durationMs = 6000, .foundGainDb = gainFound});
    atSoundTest(false);
    click("Start measure");
    run(2000);
    standin::bus().unplug(page->busId);
    run(13200); // the page polls a device that is gone until the main component learns of it
    EXPECT_EQ(pageIndex(), 4);
    EXPECT_EQ(message(), noResponse);

    // The main component deletes the page mid-measurement; nothing touches it afterwards.
    click("Start measure");
    run(1000);
    juce::Component::SafePointer<AutoSetupWindow> window = page->windows.getWindow();
    page.reset();
    EXPECT_EQ(window, nullptr);
    deliverQueuedMessages();
}

TEST_F(MarskAutoSetupMeasurement, TheNoiseMeasurementOnlyWatchesForClipping)
{
    struct Case
    {
        const char* name;
        CalibrationBehaviour device;
        bool clippingAtStart;
        int page;
        const char* message;
    };
    const char* const noiseClipping = "Clipping detected! Please repeat the adjustation.";
    const Case cases[] = {
        {"quiet", {.durationMs = 4000}, false, 8, nullptr},
        {"no answer changes nothing", {.answers = false}, false, 8, nullptr},
        {"clipping during it", {.durationMs = 4000, .clipping = true}, false, 7, noiseClipping},
        {"clipping still shown at Start", {.durationMs = 4000}, true, 7, noiseClipping},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        restartPage();
        calibrationAnswers(c.device);
        open(input1);
        frame().goTo(7);
        page->forgetCalls();
        // The command sent at Start is looked for after ten seconds of polling: the log keeps them.
        standin::bus().setCallLogLimit(50000);
        if (c.clippingAtStart)
            page->leaf("Main/Input1/Clipping").getValue() = true;
        click("Start measure");
        if (c.clippingAtStart)
        {
            EXPECT_EQ(message(), noiseClipping) << "at once";
        }
        run(9900);
        EXPECT_EQ(pageIndex(), 7);
        run(200);
        EXPECT_EQ(pageIndex(), c.page);
        EXPECT_EQ(message(), c.message == nullptr ? juce::String() : juce::String(c.message));
        bool commandSent = false;
        for (const auto& call : standin::bus().callLog())
            if (call.function == standin::Function::AudioControlRequestSet && call.args[4] == (dspEventAddress & 0xFF))
                commandSent = commandSent || call.data.at(0) == 2;
        EXPECT_TRUE(commandSent) << "noise-level calibration of input 1";
        page->windows.close();
    }
}

TEST_F(MarskAutoSetupMeasurement, ANewStartClearsTheMessageOfTheLastRun)
{
    calibrationAnswers({.result = 241, .durationMs = 1000});
    atSoundTest(false);
    click("Start measure");
    run(15100);
    EXPECT_EQ(message(), noSignal);
    calibrationAnswers({.durationMs = 1000, .foundGainDb = gainFound});
    click("Start measure");
    EXPECT_EQ(message(), juce::String());
    run(15100);
    EXPECT_EQ(pageIndex(), 8);
    EXPECT_EQ(page->gainOnDevice(0), gainFound);
}

TEST_F(MarskAutoSetupMeasurement, AClippingMessageClosedBeforeTheEndIsFollowedByNoResponse)
{
    calibrationAnswers({.durationMs = 2000, .clipping = true});
    atSoundTest(false);
    click("Start measure");
    run(5000);
    EXPECT_EQ(message(), clipping);
    clickNow(frame().getInformationBar().getCloseButton());
    run(10100);
    EXPECT_EQ(pageIndex(), 4);
    EXPECT_EQ(message(), noResponse);
    EXPECT_EQ(page->gainOnDevice(0), gainBefore);
}
} // namespace
} // namespace varnel::testing::marskwizard
