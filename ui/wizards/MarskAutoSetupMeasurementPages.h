#pragma once
// The measurement pages of the MARSK auto-setup wizard. The device measures; the pages start it
// by writing an action parameter of the input and follow the bound results that the MARSK
// page's poll pulls into the tree.
//
// Page 4 (gain): the device sets the input's gain itself while the user performs for 15
// seconds; at the end of the countdown the page reads the calibration status. It counts a
// status only when the device reported it during this run: a status seen to change after
// Start (the byte may still hold the answer to an earlier run, and the device may never
// answer). A failure restores the gain from before Start; leaving the page while it measures
// (Back, closing the window, the device page going) restores gain and mute. Either stays so
// when the device ends its calibration late (AutoSetupWindowHolder::keepAfterCalibration).
//
// Page 7 (noise level): 10 seconds of quiet; only clipping decides.

#include "app/toolkit/RoundCountdownTimerWidget.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/MarskAutoSetupPanel.h"

namespace varnel::component::marsk
{
// Calibration status bytes of the device (VRN::Marsk::APIv1::AutoSetupStatus).
enum class CalibrationStatus : int
{
    none = 0, // nothing reported (also: the device is busy)
    gainCalibrated = 1,
    noSignal = 241
};

class AutoSetupSoundTestPanel : public AutoSetupPanel, public ref::ListeningPropertyBinder
{
public:
    static constexpr double measurementSeconds = 15.0;
    static constexpr double measurementGain = 20.0; // dB, the gain the device starts from

    explicit AutoSetupSoundTestPanel(AutoSetupBaseComponent* frame);
    ~AutoSetupSoundTestPanel() override;

    // Expander, compressor and equalizer off, input muted: whenever the page is shown.
    void bindingsComplete() override;
    void refresh(juce::Value& value) override { onValueChanged(value); }

    void startMeasurement();
    void onCountdownFinished();
    void onValueChanged(juce::Value& value);
    void deactivateProcessing();
    void leaveFrame() override;

    void resized() override;

    RoundCountdownTimerWidget& getCountdown() noexcept { return countdown; }
    VarnelTextButton& getStartButton() noexcept { return startButton; }
    double getSavedVolume() const noexcept { return savedVolume; }
    bool isMeasuring() const noexcept { return countdown.isRunning() && !abandoned; }

private:
    void valueChanged(juce::Value& value) override { onValueChanged(value); }
    // Gain and mute as before Start, once, when a running measurement is left.
    void abandonMeasurement();
    // Has the page's holder write the gain put back (and the mute) again when the device ends
    // a calibration after the page gave up on it.
    void keepAfterLateAnswer(bool muted);

    RoundCountdownTimerWidget countdown;
    VarnelTextButton startButton;
    double savedVolume = measurementGain;
    bool clippingSeen = false;
    bool mutedBeforeStart = true;
    int lastStatus = 0;          // the status byte as last seen from the device
    bool statusReported = false; // the device's status changed after Start
    bool abandoned = false;
};

class AutoSetupAmbientNoiseTestPanel : public AutoSetupPanel, public ref::ListeningPropertyBinder
{
public:
    static constexpr double measurementSeconds = 10.0;

    explicit AutoSetupAmbientNoiseTestPanel(AutoSetupBaseComponent* frame);
    ~AutoSetupAmbientNoiseTestPanel() override;

    void refresh(juce::Value& value) override { onValueChanged(value); }

    void startMeasurement();
    void onCountdownFinished();
    void onValueChanged(juce::Value& value);
    void leaveFrame() override;

    void resized() override;

    RoundCountdownTimerWidget& getCountdown() noexcept { return countdown; }
    VarnelTextButton& getStartButton() noexcept { return startButton; }
    bool isMeasuring() const noexcept { return countdown.isRunning() && !abandoned; }

private:
    void valueChanged(juce::Value& value) override { onValueChanged(value); }

    RoundCountdownTimerWidget countdown;
    VarnelTextButton startButton;
    bool clippingSeen = false;
    bool abandoned = false;
};

// The countdown ring and the Start button of both pages in the content area.
void placeMeasurement(CountdownRing& countdown, juce::Button& startButton, juce::Rectangle<int> content);
} // namespace varnel::component::marsk
