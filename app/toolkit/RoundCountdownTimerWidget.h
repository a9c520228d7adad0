#pragma once
// A countdown shown as a number inside a ring that fills clockwise from
// twelve o'clock, ticking every 50 ms while it runs: the measurement pages
// show it while the device measures. The second class waits a delay before
// the count starts.

#include "app/toolkit/MillisecondClock.h"
#include "app/toolkit/RotaryMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
class RoundCountdownTimerWidget : public Component, public juce::Timer
{
public:
    explicit RoundCountdownTimerWidget(double lengthInSeconds, MillisecondClock clock = systemMillisecondClock());

    // Called once when the count reaches its end; may be empty.
    std::function<void()> onFinished;

    // (Re)starts the count from the full length.
    void start();
    void update();
    bool isRunning() const noexcept { return running; }

    // 151 x 151, centred horizontally at the top of the area.
    void placeIn(juce::Rectangle<int> area);

    const RotaryMeter& getRing() const noexcept { return ring; }
    juce::String getNumberText() const { return number.getText(); }

    void timerCallback() override;
    void resized() override;

private:
    MillisecondClock clock;
    RotaryMeter ring;
    juce::Label number;
    float length;
    bool running = false;
    juce::uint32 startTime;
    juce::uint32 currentTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RoundCountdownTimerWidget)
};

class RoundCountdownTimerWidgetWithIntialDelay : public Component, public juce::Timer
{
public:
    RoundCountdownTimerWidgetWithIntialDelay(double lengthInSeconds, double delayInSeconds,
                                             MillisecondClock clock = systemMillisecondClock());

    std::function<void()> onFinished;

    void start();
    void update();
    bool isRunning() const noexcept { return running; }
    void placeIn(juce::Rectangle<int> area);

    const RotaryMeter& getRing() const noexcept { return ring; }
    juce::String getNumberText() const { return number.getText(); }

    void timerCallback() override;
    void resized() override;

private:
    MillisecondClock clock;
    RotaryMeter ring;
    juce::Label number;
    float length;
    float delay;
    bool running = false;
    juce::uint32 startTime;
    juce::uint32 currentTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RoundCountdownTimerWidgetWithIntialDelay)
};
} // namespace varnel::component
