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
// What both countdowns share: the ring, the number and the 50 ms tick. The count
// starts `delay` seconds after `start`; until then the number keeps its idle text.
class CountdownRing : public Component, public juce::Timer
{
public:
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

protected:
    CountdownRing(float lengthInSeconds, float delayInSeconds, juce::String idleText, MillisecondClock clock);

private:
    MillisecondClock clock;
    RotaryMeter ring;
    juce::Label number;
    float length;
    float delay;
    juce::String idleText;
    bool running = false;
    juce::uint32 startTime;
    juce::uint32 currentTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CountdownRing)
};

class RoundCountdownTimerWidget : public CountdownRing
{
public:
    explicit RoundCountdownTimerWidget(double lengthInSeconds, MillisecondClock clock = systemMillisecondClock());
};

class RoundCountdownTimerWidgetWithIntialDelay : public CountdownRing
{
public:
    RoundCountdownTimerWidgetWithIntialDelay(double lengthInSeconds, double delayInSeconds,
                                             MillisecondClock clock = systemMillisecondClock());
};
} // namespace varnel::component
