/*
 * Runs the two measurement pages. Each pairs a countdown ring with a Start button, starts the
 * device's calibration by running an action property, and follows bound properties through
 * onValueChanged while the countdown runs. The gain page saves volume and mute and sets a fixed
 * start gain. When the countdown ends, it counts the status only if the device changed it during
 * the run, and on failure it puts the volume back and has the holder keep it after a late answer.
 * The noise page only watches for clipping. Both give up once when left, and after that Start does
 * nothing.
 */
#include "ui/wizards/MarskAutoSetupMeasurementPages.h"

#include "app/toolkit/Fonts.h"
#include "model/ActionLeaf.h"
#include "model/StateIds.h"
#include "ui/wizards/MarskAutoSetupFrame.h"
#include "ui/wizards/MarskAutoSetupImages.h"
#include "ui/wizards/MarskAutoSetupPages.h"
#include "ui/wizards/MarskAutoSetupWindow.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace images = autoSetupImages;

constexpr int ringSide = 151;
constexpr int ringTop = 135;
constexpr int startButtonWidth = 160;
constexpr int startButtonHeight = 30;
// Only the low byte of the status is compared with CalibrationStatus.
constexpr int statusByteMask = 0xFF;

ref::PropertyPath mutePath()
{
    return {ids::Mute};
}

ref::PropertyPath expanderActivePath()
{
    return {ids::Expander, ids::Active};
}

ref::PropertyPath compressorActivePath()
{
    return {ids::Compressor, ids::Active};
}

ref::PropertyPath equalizerActivePath()
{
    return {ids::Equalizer, ids::Active};
}

ref::PropertyPath calibrationStatusPath()
{
    return {ids::CalibrationStatus};
}

ref::PropertyPath startGainCalibrationPath()
{
    return {ids::StartGainCalibration};
}

ref::PropertyPath startNoiseLevelCalibrationPath()
{
    return {ids::StartNoiseLevelCalibration};
}

ref::PropertyPath clippingPath()
{
    return {ids::Clipping};
}

ref::PropertyPath volumePath()
{
    return {ids::Volume};
}

// Without a frame the pages fall back to the system clock, so a page can still be built.
MillisecondClock clockOf(AutoSetupBaseComponent* frame)
{
    return frame != nullptr ? frame->getClock() : systemMillisecondClock();
}

void setUpStartButton(VarnelTextButton& button)
{
    button.setFont(boldFont(15.0f));
    button.setButtonText(juce::translate("Start measure"));
}

// A value that is not bound has a negative index and never matches a path.
bool isPath(const ref::ListeningPropertyBinder& binder, int index, const ref::PropertyPath& path)
{
    return index >= 0 && binder.getPaths()[static_cast<std::size_t>(index)] == path;
}

// The information bar being visible counts as a message already shown, so a specific message is
// not replaced by the generic one.
bool messageShown(AutoSetupBaseComponent* frame)
{
    return frame != nullptr && frame->getInformationBar().isVisible();
}

void showMessage(AutoSetupBaseComponent* frame, const char* text)
{
    if (frame != nullptr)
        frame->showMessage(juce::translate(text));
}

void clearMessage(AutoSetupBaseComponent* frame)
{
    if (frame != nullptr)
        frame->clearMessage();
}
} // namespace

// The ring is centred horizontally with its top ringTop below the content's top, or at the bottom
// when the content is shorter. The button is centred in the space below ringTop, capped at the
// button's height and kept against the bottom. For a height of 400, the ring sits at y+135, c is
// 265, the strip is 30 and the button's top is bottom-30.
void placeMeasurement(CountdownRing& countdown, juce::Button& startButton, juce::Rectangle<int> r)
{
    countdown.setBounds(r.getX() + (r.getWidth() - ringSide) / 2, r.getY() + juce::jmin(r.getHeight(), ringTop),
                        ringSide, ringSide);
    const int c = r.getHeight() - juce::jmin(r.getHeight(), ringTop);
    const int strip = juce::jmin(c, startButtonHeight);
    startButton.setBounds(r.getX() + (r.getWidth() - startButtonWidth) / 2,
                          r.getBottom() - strip + (strip - startButtonHeight) / 2, startButtonWidth, startButtonHeight);
}

// ---- page 4 ----

AutoSetupSoundTestPanel::AutoSetupSoundTestPanel(AutoSetupBaseComponent* frame)
    : AutoSetupPanel(frame, images::image(images::names::soundTest), autoSetupPageTitle(AutoSetupPage::soundTest),
                     juce::translate("Perform for 15 seconds")),
      ref::ListeningPropertyBinder(ref::PropertyPathList{
          ref::PropertyPath(), mutePath(), expanderActivePath(), compressorActivePath(), equalizerActivePath(),
          calibrationStatusPath(), startGainCalibrationPath(), clippingPath(), volumePath()}),
      countdown(measurementSeconds, clockOf(frame)),
      startButton(VarnelTextButton::Style::action, {}, regularFont(13.0f))
{
    // The lambdas capture this. The countdown and the button are members, so the callbacks end
    // with the page.
    countdown.onFinished = [this] { onCountdownFinished(); };
    setUpStartButton(startButton);
    startButton.onClick = [this] { startMeasurement(); };
    addAndMakeVisible(countdown);
    addAndMakeVisible(startButton);
}

AutoSetupSoundTestPanel::~AutoSetupSoundTestPanel()
{
    // Restores gain and mute if the page dies while measuring.
    abandonMeasurement();
}

void AutoSetupSoundTestPanel::bindingsComplete()
{
    // Done on every showing, so nothing from an earlier visit shapes the measured sound.
    deactivateProcessing();
    ref::setBool(*this, mutePath(), true);
}

void AutoSetupSoundTestPanel::deactivateProcessing()
{
    ref::setBool(*this, expanderActivePath(), false);
    ref::setBool(*this, compressorActivePath(), false);
    ref::setBool(*this, equalizerActivePath(), false);
}

void AutoSetupSoundTestPanel::startMeasurement()
{
    // A second click while running does nothing, and so does a click after the page was left.
    if (countdown.isRunning() || abandoned)
        return;
    auto* frame = getBaseComponent();
    // Drops any late-answer guard from an earlier run before this run starts.
    if (auto* holder = frame != nullptr ? holderOf(*frame) : nullptr)
        holder->forgetCalibration(); // this run's answer is this page's
    clippingSeen = false;
    clearMessage(frame);
    savedVolume = ref::getDouble(*this, volumePath());
    mutedBeforeStart = ref::getBool(*this, mutePath());
    // This is the baseline. A byte left over from an earlier run equals it and so never counts as
    // reported.
    lastStatus = ref::getInt(*this, calibrationStatusPath()) & statusByteMask;
    statusReported = false;

    // Every run starts from measurementGain. savedVolume holds the user's gain for a failure.
    ref::setDouble(*this, volumePath(), measurementGain);
    ref::setBool(*this, mutePath(), false);
    // Only the tree's copy: the device keeps its byte, and it is the device's changes from
    // here on that count (the countdown does not run yet, so this is no report).
    ref::setInt(*this, calibrationStatusPath(), static_cast<int>(CalibrationStatus::none));
    // Both resets happen before the countdown starts, so onValueChanged ignores them because
    // isMeasuring is still false.
    ref::setBool(*this, clippingPath(), false);
    // Started before the action runs, so the device's first change already finds the page
    // measuring.
    countdown.start();
    ref::runAction(*this, startGainCalibrationPath());
    startButton.applyStyle(VarnelTextButton::Style::busy);
}

void AutoSetupSoundTestPanel::onValueChanged(juce::Value& value)
{
    const int index = indexOf(value);
    // Changes outside a run, or after the page was left, are ignored.
    if (index < 0 || !isMeasuring())
        return;
    if (isPath(*this, index, clippingPath()))
    {
        clippingSeen = true;
        showMessage(getBaseComponent(), "Clipping detected! Please repeat measurement.");
    }
    else if (isPath(*this, index, calibrationStatusPath()))
    {
        const int status = ref::intFromVar(value.getValue()) & statusByteMask;
        // Sticky: once a change is seen, the status stays reported even if the byte returns to its
        // old value.
        statusReported = statusReported || status != lastStatus;
        lastStatus = status;
    }
}

void AutoSetupSoundTestPanel::onCountdownFinished()
{
    startButton.applyStyle(VarnelTextButton::Style::action);
    auto* frame = getBaseComponent();
    // A status the device did not report during this run is no answer to it.
    const int status = statusReported ? ref::getInt(*this, calibrationStatusPath()) & statusByteMask
                                      : static_cast<int>(CalibrationStatus::none);
    // No signal is reported even if clipping was also seen.
    if (status == static_cast<int>(CalibrationStatus::noSignal))
    {
        showMessage(frame, "No signal detected! Please repeat measurement.");
    }
    else if (!clippingSeen && status == static_cast<int>(CalibrationStatus::gainCalibrated))
    {
        // Advanced goes on to the compressor page; basic jumps straight to the summary.
        if (advancedFlag())
            next();
        else
            goTo(indexOfPage(AutoSetupPage::confirmation));
        return; // the device's gain stays
    }
    // A clipping or no-signal message stays; otherwise the generic one is shown.
    if (!messageShown(frame))
        showMessage(frame, "No calibration response received. Please repeat.");
    // Only the gain goes back. The mute stays as Start left it, and the holder re-applies the
    // current mute after a late answer.
    ref::setDouble(*this, volumePath(), savedVolume);
    keepAfterLateAnswer(ref::getBool(*this, mutePath()));
}

void AutoSetupSoundTestPanel::leaveFrame()
{
    abandonMeasurement();
}

void AutoSetupSoundTestPanel::abandonMeasurement()
{
    // Runs at most once, whether from leaving the frame or from the destructor.
    if (abandoned)
        return;
    // Set even with no run going, so Start stays inert after the page was left.
    abandoned = true;
    if (!countdown.isRunning())
        return;
    countdown.stopTimer();
    // Unlike a failed run, leaving restores the mute as well as the gain.
    ref::setDouble(*this, volumePath(), savedVolume);
    ref::setBool(*this, mutePath(), mutedBeforeStart);
    keepAfterLateAnswer(mutedBeforeStart);
}

void AutoSetupSoundTestPanel::keepAfterLateAnswer(bool muted)
{
    // The device may still be calibrating (or get the command late, after a transport fault):
    // when it ends, it sets the gain it found.
    auto* frame = getBaseComponent();
    auto* holder = frame != nullptr ? holderOf(*frame) : nullptr;
    auto* input = frame != nullptr ? frame->getParent() : nullptr;
    // All three are needed. Without any one of them, a late device answer keeps the gain it found.
    if (holder != nullptr && input != nullptr && frame->getDeviceRoot() != nullptr)
        holder->keepAfterCalibration(*frame->getDeviceRoot(), *input, savedVolume, muted, clockOf(frame));
}

void AutoSetupSoundTestPanel::resized()
{
    placeMeasurement(countdown, startButton, layoutContent());
}

// ---- page 7 ----

AutoSetupAmbientNoiseTestPanel::AutoSetupAmbientNoiseTestPanel(AutoSetupBaseComponent* frame)
    : AutoSetupPanel(frame, images::image(images::names::ambientNoiseTest),
                     autoSetupPageTitle(AutoSetupPage::ambientNoiseTest),
                     juce::translate("Stay quiet and record your environment for 10 seconds")),
      ref::ListeningPropertyBinder(
          ref::PropertyPathList{ref::PropertyPath(), startNoiseLevelCalibrationPath(), clippingPath()}),
      countdown(measurementSeconds, clockOf(frame)),
      startButton(VarnelTextButton::Style::action, {}, regularFont(13.0f))
{
    countdown.onFinished = [this] { onCountdownFinished(); };
    setUpStartButton(startButton);
    startButton.onClick = [this] { startMeasurement(); };
    addAndMakeVisible(countdown);
    addAndMakeVisible(startButton);
}

AutoSetupAmbientNoiseTestPanel::~AutoSetupAmbientNoiseTestPanel()
{
    // Stopping the countdown is all this page has to undo.
    leaveFrame();
}

void AutoSetupAmbientNoiseTestPanel::startMeasurement()
{
    if (countdown.isRunning() || abandoned)
        return;
    clippingSeen = false;
    clearMessage(getBaseComponent());
    countdown.start();
    // The countdown is started first, so the reset on the next line is seen while measuring.
    ref::runAction(*this, startNoiseLevelCalibrationPath());
    // The countdown already runs: when "Clipping" still reads true, this reset counts as
    // clipping.
    ref::setBool(*this, clippingPath(), false);
    startButton.applyStyle(VarnelTextButton::Style::busy);
}

void AutoSetupAmbientNoiseTestPanel::onValueChanged(juce::Value& value)
{
    // Only clipping is watched during a run. Changes to the start action are ignored.
    if (!isMeasuring() || !isPath(*this, indexOf(value), clippingPath()))
        return;
    clippingSeen = true;
    showMessage(getBaseComponent(), "Clipping detected! Please repeat the adjustation.");
}

void AutoSetupAmbientNoiseTestPanel::onCountdownFinished()
{
    startButton.applyStyle(VarnelTextButton::Style::action);
    // After clipping the page stays, with its message and the button ready for another run.
    if (!clippingSeen)
        next();
}

void AutoSetupAmbientNoiseTestPanel::leaveFrame()
{
    // Nothing to restore: the noise measurement changes no setting. Only its countdown ends.
    abandoned = true;
    countdown.stopTimer();
}

void AutoSetupAmbientNoiseTestPanel::resized()
{
    placeMeasurement(countdown, startButton, layoutContent());
}
} // namespace varnel::component::marsk
