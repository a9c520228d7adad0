/*
 * Holds the two measurement window contents and their shared base. bindingsComplete writes the
 * start leaves, starts the ring, runs the device action and then startPolling. Every 200 ms,
 * timerCallback reads the progress through readProgress, has the run judge it, and calls finish or
 * fail. end stops polling and calls report only once. The main component owns the measurement and
 * calls end from its destructor.
 */
#include "ui/wizards/PelloMeasurementWindows.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
#include "app/toolkit/WindowSlot.h"
#include "model/ActionLeaf.h"
#include "model/StateIds.h"
#include "ui/wizards/PelloWizardImages.h"

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;

// The bar is centred vertically in a strip at the bottom; at height 593 it sits at y 569 and is 23
// high.
constexpr int barHeight = 23;
constexpr int barStrip = 24;
constexpr int barInset = 10;
constexpr int titleHeight = 100;
constexpr int subtitleY = 135;
constexpr int subtitleHeight = 25;
constexpr int ringY = 235;
constexpr int closeWidth = 160;
constexpr int closeHeight = 30;
constexpr int closeAboveBottom = 128;
// Five polls of 200 ms cover one second.
constexpr int windowSkippedPolls = 5; // the first second of a run

// Truncates the value; 5.0 gives 5000.
juce::uint32 millisecondsOf(double seconds)
{
    return static_cast<juce::uint32>(seconds * 1000.0);
}

// Denoise: paths by index.
enum DenoisePath : std::size_t
{
    // Each value indexes denoisePaths(), so the order must match that list.
    denoiseMeasurement,
    denoiseProgress,
    denoiseResult,
    denoiseMute
};

// Auto-gain: paths by index.
enum AutoGainPath : std::size_t
{
    // Each value indexes autoGainPaths(), so the order must match that list.
    autoGainAction,
    autoGainProgress,
    autoGainResult,
    autoGainClipping
};

const ref::PropertyPathList& denoisePaths()
{
    // Built once on first use and shared by every denoise window. DenoisePath depends on this
    // order.
    static const ref::PropertyPathList paths{ref::PropertyPath(ids::DenoiseMeasurement),
                                             ref::PropertyPath(ids::AutoSetupProgress),
                                             ref::PropertyPath(ids::AutoSetupResult), ref::PropertyPath(ids::Mute)};
    return paths;
}

const ref::PropertyPathList& autoGainPaths()
{
    // AutoGainPath depends on this order.
    static const ref::PropertyPathList paths{ref::PropertyPath(ids::AutoGain),
                                             ref::PropertyPath(ids::AutoSetupProgress),
                                             ref::PropertyPath(ids::AutoSetupResult), ref::PropertyPath(ids::Clipping)};
    return paths;
}

const ref::PropertyPath& pathAt(const ref::ListeningPropertyBinder& binder, std::size_t index)
{
    // The index must come from the enum that matches the list this binder was built with.
    return binder.getPaths()[index];
}

// Compared with the result leaf. Any other value counts as success.
constexpr int windowFailedResult = 1; // the device's AutosetupResult::Failure

// The page that polls the device for the window: the page of the strip that opened it (the
// content's parent in the tree); null when there is none.
DeviceRoot* polledPageOfWindow(const ref::Identity& content)
{
    // Starts at the parent, not the content itself. The nearest ancestor that is either a strip
    // referrer or a page decides.
    for (auto* identity = content.getParent(); identity != nullptr; identity = identity->getParent())
    {
        if (const auto* strip = dynamic_cast<const DeviceRootReferrer*>(identity))
            return strip->getDeviceRoot();
        if (auto* page = dynamic_cast<DeviceRoot*>(identity))
            return page;
    }
    return nullptr;
}
} // namespace

// ---- MeasurementComponent ----

MeasurementComponent::MeasurementComponent(MeasurementMainComponent& owner, ref::PropertyPathList paths,
                                           const juce::String& titleText, const juce::String& subtitleText,
                                           std::unique_ptr<CountdownRing> ring, const MillisecondClock& clock)
    : ref::ListeningPropertyBinder(std::move(paths)), main(owner), run(clock, polledPageOfWindow(owner)),
      background(wizardImages::image(wizardImages::names::measurementWindow)),
      closeButton(VarnelTextButton::Style::action, juce::translate("Close"), boldFont(15.0f)),
      countdown(std::move(ring))
{
    title.setText(titleText, juce::dontSendNotification);
    title.setFont(regularFont(33.0f));
    title.setJustificationType(juce::Justification::centred);
    subtitle.setText(subtitleText, juce::dontSendNotification);
    subtitle.setFont(regularFont(22.0f));
    subtitle.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(title);
    addAndMakeVisible(subtitle);
    addAndMakeVisible(*countdown);
    // Added hidden; only fail shows it.
    addChildComponent(closeButton);
    closeButton.onClick = [this] { onCloseClicked(); };
    setSize(width, height);
}

MeasurementComponent::~MeasurementComponent()
{
    // Stops the poll first, so no timer callback runs while the members are being destroyed.
    stopTimer();
}

void MeasurementComponent::paint(juce::Graphics& g)
{
    // Drawn at the fixed logical size 945×593, centred, at the graphics context's pixel scale.
    background.draw(g, physicalPixelScale(g), juce::Rectangle<float>(0.0f, 0.0f, width, height),
                    MultiRes::logicalSizeCentred);
}

void MeasurementComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Clamped so the title never reaches below a window shorter than 100.
    title.setBounds(0, 0, w, juce::jmin(h, titleHeight));
    subtitle.setBounds(0, subtitleY, w, subtitleHeight);
    // Centred horizontally: (945 − 151) / 2 = 397.
    countdown->setBounds((w - ringSide) / 2, ringY, ringSide, ringSide);
    // At 945×593 the button sits at x 392, y 465.
    closeButton.setBounds((w - closeWidth) / 2, h - closeAboveBottom, closeWidth, closeHeight);
}

void MeasurementComponent::startRing()
{
    countdown->start();
}

void MeasurementComponent::startPolling(double ringSeconds)
{
    // For denoise, 5 s of ring plus the 10000 ms grace gives a 15000 ms deadline.
    run.start({windowSkippedPolls, millisecondsOf(ringSeconds) + MeasurementRun::graceMs});
    startTimer(MeasurementRun::pollIntervalMs);
}

void MeasurementComponent::noteProgressChange(juce::Value& value)
{
    // Only the progress leaf goes to the run. Changes to the result or the other leaves are
    // ignored here.
    if (const auto* path = pathOf(value); path != nullptr && *path == ref::PropertyPath(ids::AutoSetupProgress))
        run.noteProgress(static_cast<double>(value.getValue()));
}

bool MeasurementComponent::readProgress(double& progress)
{
    // Read from the tree on every poll, skipped ones too.
    progress = ref::getDouble(*this, ref::PropertyPath(ids::AutoSetupProgress));
    // A skipped poll passes its reading to noteProgress, so a value below 100 during the device's
    // reset still shows the run under way. It then returns false, so the caller judges nothing.
    if (!run.skipPoll())
        return true;
    run.noteProgress(progress);
    return false;
}

void MeasurementComponent::fail(const juce::String& warning)
{
    // Does not report. The strip is told only when "Close" is pressed or the window ends.
    stopTimer();
    run.stop();
    // Auto-gain passes an empty warning after a clipping warning is already on the bar, so that
    // warning stays.
    if (warning.isNotEmpty())
        main.showWarning(warning);
    closeButton.setVisible(true);
}

void MeasurementComponent::onCloseClicked()
{
    finish();
}

void MeasurementComponent::finish()
{
    // Captured before end sets reported, so only the first finish schedules the window to close.
    const bool first = !reported;
    end();
    // The window goes with the next round of the message loop, never inside this handler.
    if (first)
        closeWindowSoon(*this);
}

void MeasurementComponent::end()
{
    // Polling stops on every call, but report runs only once. A finish followed by the main
    // component's destructor tells the strip once.
    stopTimer();
    run.stop();
    if (reported)
        return;
    reported = true;
    // When the destructor of MeasurementMainComponent calls this, the measurement still exists,
    // because its unique_ptr member is destroyed only after that destructor's body.
    report();
}

// ---- DenoiseComponent ----

DenoiseComponent::DenoiseComponent(MeasurementMainComponent& owner, std::function<void(bool)> finished,
                                   const MillisecondClock& clock)
    : MeasurementComponent(owner, denoisePaths(), juce::translate("Now test your ambient sound!"),
                           juce::translate("Stay quiet and record your environment for 5 seconds"),
                           std::make_unique<RoundCountdownTimerWidget>(ringSeconds, clock), clock),
      onFinished(std::move(finished))
{
}

void DenoiseComponent::bindingsComplete()
{
    // The input is unmuted before the noise measurement starts.
    ref::setBool(*this, pathAt(*this, denoiseMute), false);
    // Reset to failure, so a window that ends before the result is read reports keep as false.
    result = windowFailedResult;
    startRing();
    // The action is written before startPolling, because run.start marks the current poll as the
    // one that sent the start word.
    ref::runAction(*this, pathAt(*this, denoiseMeasurement));
    startPolling(ringSeconds);
}

void DenoiseComponent::timerCallback()
{
    double progress = 0.0;
    if (!readProgress(progress))
        return;
    // Cut to a whole number first, so 100.4 judges as 100 and finishes, while 101.2 counts as
    // above 100.
    switch (run.judge(static_cast<double>(static_cast<int>(progress))))
    {
        case MeasurementRun::Verdict::waiting: return;
        case MeasurementRun::Verdict::finished:
            // The run is already over after this verdict. Stopping the timer here means no further
            // poll comes in while the result is handled.
            stopTimer();
            // The result leaf is read on the same poll that saw this run's 100.
            handleResult(ref::getInt(*this, pathAt(*this, denoiseResult)));
            return;
        case MeasurementRun::Verdict::timedOut: fail(measurementTimedOutText()); return;
        case MeasurementRun::Verdict::invalidProgress: fail(invalidProgressText()); return;
    }
}

void DenoiseComponent::handleResult(int value)
{
    result = value;
    // A failure keeps the window open with the noise warning and "Close". Any other value closes
    // it and reports keep as true.
    if (result == windowFailedResult)
        fail(juce::translate("Background noise too loud! Please repeat measurement."));
    else
        finish();
}

void DenoiseComponent::report()
{
    // keep is true only when the stored result is not the failure value.
    if (onFinished)
        onFinished(result != windowFailedResult);
}

// ---- AutoGainComponent ----

AutoGainComponent::AutoGainComponent(MeasurementMainComponent& owner, std::function<void()> finished,
                                     const MillisecondClock& clock)
    : MeasurementComponent(
        owner, autoGainPaths(), juce::String(), juce::translate("Perform for 10 seconds"),
        std::make_unique<RoundCountdownTimerWidgetWithIntialDelay>(ringCountSeconds, ringDelaySeconds, clock), clock),
      onFinished(std::move(finished))
{
}

void AutoGainComponent::bindingsComplete()
{
    // Reset on each bind, so no clipping from an earlier binding carries over.
    clippingSeen = false;
    clippingWatchArmed = false;
    startRing();
    // Cleared before the action, so a flag left set by an earlier run does not count toward this
    // one.
    ref::setBool(*this, pathAt(*this, autoGainClipping), false);
    ref::runAction(*this, pathAt(*this, autoGainAction));
    // The ring lasts 2.6 + 9.4 s; adding the grace period gives a deadline of about 22 s.
    startPolling(ringDelaySeconds + ringCountSeconds);
}

void AutoGainComponent::timerCallback()
{
    double progress = 0.0;
    if (!readProgress(progress))
        return;
    // Judged on the raw reading, so 100.4 counts as above 100 here.
    const auto verdict = run.judge(progress);
    // The earlier run's 100 the device may still show arms nothing.
    if (!clippingWatchArmed && run.hasStarted() && progress >= clippingWatchFrom)
        clippingWatchArmed = true;
    switch (verdict)
    {
        case MeasurementRun::Verdict::waiting: return;
        case MeasurementRun::Verdict::finished:
            // On failure, a clipping warning already on the bar replaces the no-signal text.
            if (ref::getInt(*this, pathAt(*this, autoGainResult)) != windowFailedResult)
                finish();
            else
                fail(clippingSeen ? juce::String() : juce::translate("No signal detected! Please repeat measurement."));
            return;
        case MeasurementRun::Verdict::timedOut: fail(measurementTimedOutText()); return;
        case MeasurementRun::Verdict::invalidProgress: fail(invalidProgressText()); return;
    }
}

void AutoGainComponent::refresh(juce::Value& value)
{
    // Progress changes go to the run before the clipping check, which returns early for every
    // other leaf.
    noteProgressChange(value);
    const auto* path = pathOf(value);
    if (path == nullptr || *path != pathAt(*this, autoGainClipping))
        return;
    // A change of the clipping leaf counts only after arming and while the ring is still running.
    if (!clippingWatchArmed || !getCountdown().isRunning())
        return;
    clippingSeen = true;
    // Only warns; the poll and the run continue until the device reaches 100 or the deadline
    // passes.
    main.showWarning(juce::translate("Clipping detected! Please repeat measurement."));
}

void AutoGainComponent::report()
{
    if (onFinished)
        onFinished();
}

// ---- main components ----

MeasurementMainComponent::MeasurementMainComponent(ref::Identity& strip)
    : ref::Identity(ref::PropertyPathList{ref::PropertyPath()}, &strip)
{
    addAndMakeVisible(infoBar);
    // The bar starts empty and plain until showWarning.
    infoBar.setMessage({}, InformationBar::MessageKind::plain);
    infoBar.setVisible(true);
}

MeasurementMainComponent::~MeasurementMainComponent()
{
    // However the window goes (its title bar, the window manager, the page or a new measurement
    // closing it), the strip hears of the end once, as after "Close".
    if (measurement != nullptr)
        measurement->end();
}

void MeasurementMainComponent::setMeasurement(std::unique_ptr<MeasurementComponent> component)
{
    measurement = std::move(component);
    addAndMakeVisible(*measurement);
    // The measurement fills the whole content, so the bar is brought to the front to stay visible
    // over it.
    infoBar.toFront(false);
    // The content takes the measurement's fixed 945×593 size.
    setSize(MeasurementComponent::width, MeasurementComponent::height);
}

void MeasurementMainComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At 945×593: x 10, strip 24, y 569, width 935. The jmin calls keep a tiny window from going
    // negative.
    const int x = juce::jmin(barInset, w);
    const int strip = juce::jmin(barStrip, h);
    infoBar.setBounds(x, h - strip + (strip - barHeight) / 2, w - x, barHeight);
    if (measurement != nullptr)
        measurement->setBounds(getLocalBounds());
}

void MeasurementMainComponent::showWarning(const juce::String& text)
{
    infoBar.setMessage(text, InformationBar::MessageKind::warning);
}

DenoiseMainComponent::DenoiseMainComponent(ref::Identity& strip, std::function<void(bool)> onFinished,
                                           const MillisecondClock& clock)
    : MeasurementMainComponent(strip)
{
    // The base takes ownership of the measurement component.
    setMeasurement(std::make_unique<DenoiseComponent>(*this, std::move(onFinished), clock));
}

AutoGainMainComponent::AutoGainMainComponent(ref::Identity& strip, std::function<void()> onFinished,
                                             const MillisecondClock& clock)
    : MeasurementMainComponent(strip)
{
    setMeasurement(std::make_unique<AutoGainComponent>(*this, std::move(onFinished), clock));
}

void AutoGainMainComponent::paint(juce::Graphics& g)
{
    // Only the auto-gain content fills its background with the palette colour.
    g.fillAll(findColour(palette::windowBackground));
}
} // namespace varnel::component::pello
