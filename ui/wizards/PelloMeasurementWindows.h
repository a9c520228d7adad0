#pragma once
// The contents of the PELLO's stand-alone measurement windows, which the input strips open in a
// DenoiseWindow or an AutoGainWindow: the device records the room's noise while the user stays
// quiet for five seconds (denoise), or finds the input gain while the user plays for about ten
// seconds (auto-gain). The content starts the measurement through the strip's action parameter,
// follows progress and result through its bound leaves every 200 ms, closes its window on
// success and shows a warning with "Close" otherwise.
//
// Lifetime: the window owns its content; the page's slot holds the window and closes it before
// the page's own parts go. A content never closes its window inside one of its own handlers: it
// hides the window and leaves the closing to the message loop. The strip's callback is called
// exactly once per window, however the window ends.

#include "app/toolkit/Component.h"
#include "app/toolkit/InformationBar.h"
#include "app/toolkit/MultiRes.h"
#include "app/toolkit/RoundCountdownTimerWidget.h"
#include "app/toolkit/TextButton.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/PelloMeasurementRun.h"

#include <functional>
#include <memory>

namespace varnel::component::pello
{
class MeasurementMainComponent;

// What the denoise and auto-gain measurement components share: texts, ring, "Close", the
// background, the 200 ms poll of one run and the way the window ends.
class MeasurementComponent : public Component, public ref::ListeningPropertyBinder, public juce::Timer
{
public:
    static constexpr int width = 945;
    static constexpr int height = 593;
    static constexpr int ringSide = 151;

    ~MeasurementComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // "Close": tells the strip and closes the window.
    void onCloseClicked();
    // The end of the run, however the window ends: stops polling and tells the strip, once.
    void end();

    VarnelTextButton& getCloseButton() noexcept { return closeButton; }
    CountdownRing& getCountdown() noexcept { return *countdown; }
    const juce::Label& getTitle() const noexcept { return title; }
    const juce::Label& getSubtitle() const noexcept { return subtitle; }
    const MeasurementRun& getRun() const noexcept { return run; }
    // The strip has been told (the window is closing or waits for "Close" no more).
    bool hasReported() const noexcept { return reported; }

protected:
    MeasurementComponent(MeasurementMainComponent& main, ref::PropertyPathList paths, const juce::String& titleText,
                         const juce::String& subtitleText, std::unique_ptr<CountdownRing> ring,
                         const MillisecondClock& clock);

    // The ring runs from here.
    void startRing();
    // Starts the run (skipping the first second) and the 200 ms poll.
    void startPolling(double ringSeconds);
    // Stops polling and shows the warning (when not empty) and "Close".
    void fail(const juce::String& warning);
    // Ends the run (end), then hides the window, which closes with the message loop's next round.
    void finish();
    // The strip's callback with what this kind reports.
    virtual void report() = 0;
    // A change of the bound progress between polls tells the run that it is under way.
    void noteProgressChange(juce::Value& value);
    // The poll's progress reading; a skipped poll only notes it. False when the poll judges nothing.
    bool readProgress(double& progress);

    MeasurementMainComponent& main;
    MeasurementRun run;

private:
    void valueChanged(juce::Value& value) override { noteProgressChange(value); }

    MultiRes background;
    juce::Label title;
    juce::Label subtitle;
    VarnelTextButton closeButton;
    std::unique_ptr<CountdownRing> countdown;
    bool reported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeasurementComponent)
};

class DenoiseComponent final : public MeasurementComponent
{
public:
    static constexpr double ringSeconds = 5.0;

    DenoiseComponent(MeasurementMainComponent& main, std::function<void(bool keep)> onFinished,
                     const MillisecondClock& clock);

    // Unmutes the input, starts the ring, the device's noise measurement and the poll.
    void bindingsComplete() override;
    void timerCallback() override;

    std::function<void(bool keep)> onFinished;

private:
    void handleResult(int value);
    void report() override;

    int result = 1; // the device's result once read; 1 (failure) until then
};

class AutoGainComponent final : public MeasurementComponent
{
public:
    static constexpr double ringDelaySeconds = 2.6;
    static constexpr double ringCountSeconds = 9.4;
    static constexpr double clippingWatchFrom = 22.0; // progress from which clipping counts

    AutoGainComponent(MeasurementMainComponent& main, std::function<void()> onFinished, const MillisecondClock& clock);

    // Starts the ring, clears the clip flag, starts the device's gain measurement and the poll.
    void bindingsComplete() override;
    void timerCallback() override;
    // A change of the bound clipping leaf while armed and while the ring runs is reported.
    void refresh(juce::Value& value) override;

    std::function<void()> onFinished;

    bool isClippingSeen() const noexcept { return clippingSeen; }
    bool isClippingWatchArmed() const noexcept { return clippingWatchArmed; }

private:
    void valueChanged(juce::Value& value) override { refresh(value); }
    void report() override;

    bool clippingSeen = false;
    bool clippingWatchArmed = false;
};

// The window's content: the message bar over the measurement component, as a child of the
// strip in the tree (its one path is empty), so the measurement's paths resolve in the strip's
// group.
class MeasurementMainComponent : public Component, public ref::Identity
{
public:
    ~MeasurementMainComponent() override;

    void resized() override;

    // The warning sign and the text on the bar.
    void showWarning(const juce::String& text);

    InformationBar& getInfoBar() noexcept { return infoBar; }
    MeasurementComponent& getMeasurement() noexcept { return *measurement; }

protected:
    explicit MeasurementMainComponent(ref::Identity& strip);
    void setMeasurement(std::unique_ptr<MeasurementComponent> component);

private:
    InformationBar infoBar{false};
    std::unique_ptr<MeasurementComponent> measurement;
};

class DenoiseMainComponent final : public MeasurementMainComponent
{
public:
    DenoiseMainComponent(ref::Identity& strip, std::function<void(bool keep)> onFinished,
                         const MillisecondClock& clock = systemMillisecondClock());

    DenoiseComponent& getDenoise() noexcept { return static_cast<DenoiseComponent&>(getMeasurement()); }
};

class AutoGainMainComponent final : public MeasurementMainComponent
{
public:
    AutoGainMainComponent(ref::Identity& strip, std::function<void()> onFinished,
                          const MillisecondClock& clock = systemMillisecondClock());

    void paint(juce::Graphics& g) override;

    AutoGainComponent& getAutoGain() noexcept { return static_cast<AutoGainComponent&>(getMeasurement()); }
};
} // namespace varnel::component::pello
