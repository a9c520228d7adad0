/*
 * Implements the two measurement pages on a shared base. Start resets the clipping flags, starts
 * the countdown ring, writes the device's action parameter and begins a MeasurementRun with a poll
 * timer. Each tick reads the measured group's progress and asks the run for a verdict. On finished
 * the page reads the result and moves on or shows a message; a timeout or invalid progress ends
 * the run with a failure message. Value changes between polls give the run progress notes and
 * drive the clipping message, which counts only while the ring runs. endRun and leaveFrame both
 * stop the timer and the run.
 */
#include "ui/wizards/PelloAutoSetupMeasurementPages.h"

#include "app/toolkit/Fonts.h"
#include "model/ActionLeaf.h"
#include "model/StateIds.h"
#include "ui/wizards/PelloWizardImages.h"

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;
namespace art = wizardImages::names;

// The ring is a 151-pixel square placed 135 pixels below the content top, or at the content's
// bottom when the area is shorter than that.
constexpr int ringSide = 151;
constexpr int ringBelowContentTop = 135;
constexpr int startWidth = 160;
constexpr int startHeight = 30;
// Only the gain page passes this as the first field of its Rules; the noise page passes 0.
constexpr int skippedPolls = 5; // the gain page's first second
constexpr int failedResult = 1; // the device's AutosetupResult::Failure

ref::PropertyPath measurementPath(const juce::Identifier& group, const juce::Identifier& name)
{
    return ref::PropertyPath(group, name);
}

juce::uint32 milliseconds(double seconds)
{
    // Truncates toward zero: the gain page's 2.6 + 9.4 = 12.0 seconds gives 12000 ms.
    return static_cast<juce::uint32>(seconds * 1000.0);
}

MillisecondClock clockOf(const AutoSetupBaseComponent* frame)
{
    // A null frame falls back to the system clock, so a page can still be built without a frame.
    return frame != nullptr ? frame->getClock() : systemMillisecondClock();
}

DeviceRoot* polledPageOf(const AutoSetupBaseComponent* frame)
{
    // A null frame gives the run a null device root.
    return frame != nullptr ? frame->getDeviceRoot() : nullptr;
}
} // namespace

// ---- MeasurementPage ----

MeasurementPage::MeasurementPage(AutoSetupBaseComponent* frame, MultiRes background, const juce::String& title,
                                 const juce::String& subtitle, ref::PropertyPathList paths,
                                 std::unique_ptr<CountdownRing> ring)
    : AutoSetupPanel(frame, std::move(background), title, subtitle), ref::ListeningPropertyBinder(std::move(paths)),
      run(clockOf(frame), polledPageOf(frame)), countdown(std::move(ring)),
      startButton(VarnelTextButton::Style::action, juce::String(), regularFont(13.0f))
{
    // The ring must not be null: it is dereferenced here and in every later use.
    addAndMakeVisible(*countdown);
    addAndMakeVisible(startButton);
    startButton.setFont(boldFont(15.0f));
    startButton.setButtonText(juce::translate("Start measure"));
    // The lambda calls the derived page's startMeasurement, which is only reached by a click after
    // construction has finished.
    startButton.onClick = [this] { startMeasurement(); };
}

MeasurementPage::~MeasurementPage()
{
    // Stopping the timer here means no timerCallback can run while the page's members are being
    // destroyed.
    stopTimer();
}

void MeasurementPage::leaveFrame()
{
    // The poll and the run stop before the base clears the frame pointer, so no verdict is handled
    // after the page has left the frame.
    stopTimer();
    run.stop();
    AutoSetupPanel::leaveFrame();
}

void MeasurementPage::resized()
{
    const auto area = layoutContent();
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();
    countdown->setBounds(x + (w - ringSide) / 2, y + juce::jmin(h, ringBelowContentTop), ringSide, ringSide);
    const int rem = h - juce::jmin(h, ringBelowContentTop);
    const int bh = juce::jmin(rem, startHeight);
    // The button sits at the bottom of the content when there is room. With h = 200 the ring is at
    // y+135, rem = 65, bh = 30, and the button lands at y+170. With h = 150, rem = 15 and bh = 15,
    // so the button lands at y+150-7-15 = y+128.
    startButton.setBounds(x + (w - startWidth) / 2, y + h + (bh - startHeight) / 2 - bh, startWidth, startHeight);
}

void MeasurementPage::startRing()
{
    countdown->start();
}

void MeasurementPage::beginRun(const MeasurementRun::Rules& rules)
{
    run.start(rules);
    // The run starts before the timer, so the first poll already sees the new Rules.
    startTimer(MeasurementRun::pollIntervalMs);
    // Still clickable: a click while the ring runs is ignored by startMeasurement.
    startButton.applyStyle(VarnelTextButton::Style::busy);
}

void MeasurementPage::endRun()
{
    // The timer stops first, so no poll runs between stopping the run and restoring the button.
    stopTimer();
    run.stop();
    // The busy style sets colours the action style leaves alone: start again from the defaults.
    startButton.getColours() = {};
    startButton.applyStyle(VarnelTextButton::Style::action);
}

void MeasurementPage::noteProgressChange(juce::Value& value)
{
    // Only the measured group's progress counts; the other group's progress and all other bound
    // values are ignored here.
    if (const auto* bound = boundPathOf(value);
        bound != nullptr && *bound == measurementPath(measuredGroup(), ids::AutoSetupProgress))
        run.noteProgress(static_cast<double>(value.getValue()));
}

void MeasurementPage::failRun(MeasurementRun::Verdict verdict)
{
    endRun();
    // A timeout gets its own text; every other verdict passed here gets the invalid-progress text.
    showMessage(verdict == MeasurementRun::Verdict::timedOut ? measurementTimedOutText() : invalidProgressText());
}

// ---- page 4 ----

AutoSetupSoundTestPanel::AutoSetupSoundTestPanel(AutoSetupBaseComponent* frame)
    : MeasurementPage(
        frame, wizardImages::image(art::soundTestPage), juce::translate("Let's test your sound!"),
        juce::translate("Perform for 10 seconds"),
        {ref::PropertyPath(), measurementPath(ids::Microphone, ids::AutoGain),
         measurementPath(ids::Instrument, ids::AutoGain), measurementPath(ids::Microphone, ids::AutoGainMicPlusInst),
         measurementPath(ids::Microphone, ids::AutoSetupProgress),
         measurementPath(ids::Instrument, ids::AutoSetupProgress),
         measurementPath(ids::Microphone, ids::AutoSetupResult), measurementPath(ids::Instrument, ids::AutoSetupResult),
         measurementPath(ids::Microphone, ids::Clipping), measurementPath(ids::Instrument, ids::Clipping)},
        std::make_unique<RoundCountdownTimerWidgetWithIntialDelay>(ringCountSeconds, ringDelaySeconds, clockOf(frame)))
{
    // Only the both target replaces the subtitle; the others keep the one passed to the base.
    if (target() == ApplyTarget::both)
        setSubtitle(juce::translate("Perform with your mic and instrument for 10 seconds"));
}

void AutoSetupSoundTestPanel::startMeasurement()
{
    // A click while the ring runs does nothing, so a run is never restarted midway.
    if (getCountdown().isRunning())
        return;
    clippingSeen = false;
    // The watch is disarmed before the Clipping resets below, so those writes report nothing.
    clippingWatchArmed = false;
    clearMessage();
    startRing();
    // Each target clears its own Clipping flag before running its action. Both clears both flags
    // and runs the microphone group's AutoGainMicPlusInst action for the pair.
    switch (target())
    {
        case ApplyTarget::microphone:
            ref::setBool(*this, measurementPath(ids::Microphone, ids::Clipping), false);
            ref::runAction(*this, measurementPath(ids::Microphone, ids::AutoGain));
            break;
        case ApplyTarget::instrument:
            ref::setBool(*this, measurementPath(ids::Instrument, ids::Clipping), false);
            ref::runAction(*this, measurementPath(ids::Instrument, ids::AutoGain));
            break;
        case ApplyTarget::both:
            ref::setBool(*this, measurementPath(ids::Microphone, ids::Clipping), false);
            ref::setBool(*this, measurementPath(ids::Instrument, ids::Clipping), false);
            ref::runAction(*this, measurementPath(ids::Microphone, ids::AutoGainMicPlusInst));
            break;
    }
    // Rules of 5 skipped polls and a deadline of 12000 ms plus MeasurementRun::graceMs.
    beginRun({skippedPolls, milliseconds(ringDelaySeconds + ringCountSeconds) + MeasurementRun::graceMs});
}

void AutoSetupSoundTestPanel::timerCallback()
{
    const double progress = ref::getDouble(*this, measurementPath(measuredGroup(), ids::AutoSetupProgress));
    // During the skipped polls the progress is only noted, not judged, so the run sees movement
    // without ending early.
    if (run.skipPoll())
    {
        run.noteProgress(progress);
        return;
    }
    const auto verdict = run.judge(progress);
    // The earlier run's 100 the device may still show arms nothing.
    if (!clippingWatchArmed && run.hasStarted() && progress >= clippingWatchFrom)
        clippingWatchArmed = true;
    switch (verdict)
    {
        case MeasurementRun::Verdict::waiting: return;
        case MeasurementRun::Verdict::finished:
            // The run ends before the result is read, so navigating away cannot meet a
            // still-running poll.
            endRun();
            handleResult(ref::getInt(*this, measurementPath(measuredGroup(), ids::AutoSetupResult)));
            return;
        case MeasurementRun::Verdict::timedOut:
        case MeasurementRun::Verdict::invalidProgress: failRun(verdict); return;
    }
}

void AutoSetupSoundTestPanel::handleResult(int result)
{
    // Any result other than 1 counts as success. Both jumps from page 4 straight to the summary,
    // page 10; the single targets go to the preamp page, 5.
    if (result != failedResult)
    {
        // Clipping seen on the way does not hold the wizard; its message stays on the bar.
        goTo(target() == ApplyTarget::both ? WizardPage::summary : WizardPage::preamp);
        return;
    }
    // On failure a clipping message already shown stays, instead of the no-signal text.
    if (!clippingSeen)
        showMessage(juce::translate("No signal detected! Please repeat measurement."));
}

void AutoSetupSoundTestPanel::onValueChanged(juce::Value& value)
{
    // Progress notes are taken before the watch check, so they flow even while clipping is not yet
    // watched.
    noteProgressChange(value);
    const auto* bound = boundPathOf(value);
    if (bound == nullptr || !clippingWatchArmed)
        return;
    const bool microphone = *bound == measurementPath(ids::Microphone, ids::Clipping);
    const bool instrument = *bound == measurementPath(ids::Instrument, ids::Clipping);
    // The microphone target counts only Microphone clipping, the instrument target only Instrument
    // clipping, and both counts either.
    const bool counts = target() == ApplyTarget::microphone   ? microphone
                        : target() == ApplyTarget::instrument ? instrument
                                                              : microphone || instrument;
    if (counts)
        reportClipping();
}

void AutoSetupSoundTestPanel::reportClipping()
{
    // Once the ring has stopped, clipping changes are ignored.
    if (!getCountdown().isRunning())
        return;
    clippingSeen = true;
    showMessage(juce::translate("Clipping detected! Please repeat measurement."));
}

// ---- page 8 ----

AutoSetupAmbientNoiseTestPanel::AutoSetupAmbientNoiseTestPanel(AutoSetupBaseComponent* frame)
    : MeasurementPage(frame, wizardImages::image(art::noiseTestPage), juce::translate("Now test your ambient noise"),
                      juce::translate("Stay quiet and record your environment for 5 seconds"),
                      {ref::PropertyPath(), measurementPath(ids::Microphone, ids::Clipping),
                       measurementPath(ids::Instrument, ids::Clipping),
                       measurementPath(ids::Microphone, ids::DenoiseMeasurement),
                       measurementPath(ids::Instrument, ids::DenoiseMeasurement),
                       measurementPath(ids::Microphone, ids::AutoSetupProgress),
                       measurementPath(ids::Instrument, ids::AutoSetupProgress),
                       measurementPath(ids::Microphone, ids::AutoSetupResult),
                       measurementPath(ids::Instrument, ids::AutoSetupResult)},
                      std::make_unique<RoundCountdownTimerWidget>(ringSeconds, clockOf(frame)))
{
}

void AutoSetupAmbientNoiseTestPanel::startMeasurement()
{
    // A click while the ring runs does nothing.
    if (getCountdown().isRunning())
        return;
    // This page has no arming step: clipping counts for as long as the ring runs.
    clippingSeen = false;
    clearMessage();
    // The ring first: the instrument's clipping reset below counts as clipping when the input
    // clipped at this moment.
    startRing();
    // The microphone target runs the Microphone group's DenoiseMeasurement. Instrument and both
    // run the Instrument group's and then reset Instrument clipping.
    if (target() == ApplyTarget::microphone)
    {
        ref::runAction(*this, measurementPath(ids::Microphone, ids::DenoiseMeasurement));
    }
    else
    {
        ref::runAction(*this, measurementPath(ids::Instrument, ids::DenoiseMeasurement));
        ref::setBool(*this, measurementPath(ids::Instrument, ids::Clipping), false);
    }
    // No skipped polls; the deadline is 5000 ms plus MeasurementRun::graceMs.
    beginRun({0, milliseconds(ringSeconds) + MeasurementRun::graceMs});
}

void AutoSetupAmbientNoiseTestPanel::timerCallback()
{
    // Unlike page 4, the progress is read as an int.
    const int progress = ref::getInt(*this, measurementPath(measuredGroup(), ids::AutoSetupProgress));
    switch (const auto verdict = run.judge(progress))
    {
        case MeasurementRun::Verdict::waiting: return;
        case MeasurementRun::Verdict::finished:
            endRun();
            handleResult(ref::getInt(*this, measurementPath(measuredGroup(), ids::AutoSetupResult)));
            return;
        case MeasurementRun::Verdict::timedOut:
        case MeasurementRun::Verdict::invalidProgress: failRun(verdict); return;
    }
}

void AutoSetupAmbientNoiseTestPanel::handleResult(int result)
{
    // endRun also runs here, so a direct call to handleResult stops the poll as well.
    endRun();
    if (clippingSeen)
        return; // the clipping message stays and the page waits for a new start
    if (result != failedResult)
        next();
    else
        showMessage(juce::translate("Background noise too loud! Please repeat measurement."));
}

void AutoSetupAmbientNoiseTestPanel::onValueChanged(juce::Value& value)
{
    noteProgressChange(value);
    const auto* bound = boundPathOf(value);
    if (bound == nullptr)
        return;
    // The microphone target watches Microphone clipping; instrument and both watch Instrument
    // clipping.
    const auto& clipping = target() == ApplyTarget::microphone ? measurementPath(ids::Microphone, ids::Clipping)
                                                               : measurementPath(ids::Instrument, ids::Clipping);
    // Any change of the watched value counts, including a write of false, as the note in
    // startMeasurement relies on.
    if (*bound == clipping)
        reportClipping();
}

void AutoSetupAmbientNoiseTestPanel::reportClipping()
{
    // Outside a running ring the change is ignored and clippingSeen keeps its value.
    if (!getCountdown().isRunning())
        return;
    clippingSeen = true;
    showMessage(juce::translate("Clipping detected! Please repeat the adjustation."));
}
} // namespace varnel::component::pello
