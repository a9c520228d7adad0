#pragma once
// The PELLO wizard's measurement pages: 4, where the device sets the gain while the user plays
// for about ten seconds, and 8, where it records the room's noise while the user stays quiet for
// five seconds. "Start measure" writes the action parameter, a countdown ring runs, the page
// polls progress and result every 200 ms and moves on, or shows what went wrong on the frame's
// message bar and waits for a new start. Every start is a run of its own (MeasurementRun).

#include "app/toolkit/RoundCountdownTimerWidget.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/PelloAutoSetupFrame.h"
#include "ui/wizards/PelloMeasurementRun.h"

namespace varnel::component::pello
{
// What both measurement pages share: the ring, "Start measure", the run and its layout.
class MeasurementPage : public AutoSetupPanel, public ref::ListeningPropertyBinder, public juce::Timer
{
public:
    ~MeasurementPage() override;

    void resized() override;
    void leaveFrame() override;

    // The binder's refresh and the value listener both run onValueChanged.
    void refresh(juce::Value& value) override { onValueChanged(value); }
    virtual void onValueChanged(juce::Value& value) = 0;
    // The Start button's click.
    virtual void startMeasurement() = 0;

    CountdownRing& getCountdown() noexcept { return *countdown; }
    VarnelTextButton& getStartButton() noexcept { return startButton; }
    const MeasurementRun& getRun() const noexcept { return run; }
    bool isClippingSeen() const noexcept { return clippingSeen; }

protected:
    MeasurementPage(AutoSetupBaseComponent* frame, MultiRes background, const juce::String& title,
                    const juce::String& subtitle, ref::PropertyPathList paths, std::unique_ptr<CountdownRing> ring);

    // The ring runs from here: clipping counts from now on.
    void startRing();
    // Starts the run and its poll and shows the Start button busy.
    void beginRun(const MeasurementRun::Rules& rules);
    // The run is over: the poll stops and the Start button looks ready again.
    void endRun();
    // A run that ended at its deadline without a valid 100: its message, and the page waits
    // for a new start.
    void failRun(MeasurementRun::Verdict verdict);
    // A change of the measured progress between polls tells the run that it is under way.
    void noteProgressChange(juce::Value& value);
    // The measured group: "Instrument" for the instrument, else "Microphone".
    const juce::Identifier& measuredGroup() const noexcept { return targetGroup(); }
    // The binding index of a value (-1 when none) and the path there.
    const ref::PropertyPath* boundPathOf(const juce::Value& value) const { return pathOf(value); }

    MeasurementRun run;
    bool clippingSeen = false;

private:
    void valueChanged(juce::Value& value) override { onValueChanged(value); }

    std::unique_ptr<CountdownRing> countdown;
    VarnelTextButton startButton;
};

// Page 4: the gain measurement of the microphone, the instrument or both.
class AutoSetupSoundTestPanel final : public MeasurementPage
{
public:
    static constexpr double ringDelaySeconds = 2.6;
    static constexpr double ringCountSeconds = 9.4;
    static constexpr double clippingWatchFrom = 22.0;

    explicit AutoSetupSoundTestPanel(AutoSetupBaseComponent* frame);

    void startMeasurement() override;
    void timerCallback() override;
    void onValueChanged(juce::Value& value) override;
    void reportClipping();
    void handleResult(int result);

    bool isClippingWatchArmed() const noexcept { return clippingWatchArmed; }

private:
    bool clippingWatchArmed = false;
};

// Page 8: the noise measurement of the target input.
class AutoSetupAmbientNoiseTestPanel final : public MeasurementPage
{
public:
    static constexpr double ringSeconds = 5.0;

    explicit AutoSetupAmbientNoiseTestPanel(AutoSetupBaseComponent* frame);

    void startMeasurement() override;
    void timerCallback() override;
    void onValueChanged(juce::Value& value) override;
    void reportClipping();
    void handleResult(int result);
};
} // namespace varnel::component::pello
