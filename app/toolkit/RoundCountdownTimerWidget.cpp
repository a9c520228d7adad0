/*
 * Drives a countdown from a millisecond clock. start records the start time and starts a 50 ms
 * timer. Each tick reads the clock and calls update, which shows the whole seconds left and sets
 * the ring's level to the seconds elapsed past the delay; the ring's range is 0 to the length, so
 * it fills as the count goes on. Once the elapsed time reaches length plus delay, the timer stops,
 * running turns false and onFinished is called. The two widget classes choose only the delay and
 * the idle text.
 */
#include "app/toolkit/RoundCountdownTimerWidget.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

#include <cmath>

namespace varnel::component
{
namespace
{
// The number and ring change every 50 ms, and the end of the count is noticed within one tick of
// it.
constexpr int tickMilliseconds = 50;
constexpr int widgetSide = 151;

void setUpNumber(juce::Label& number)
{
    number.setFont(regularFont(28.0f));
    number.setColour(juce::Label::textColourId, number.findColour(palette::standardText));
    number.setJustificationType(juce::Justification::centred);
}

// Rounds the seconds left up and stops at 0: 2.3 shows 3, and -0.4 shows 0.
juce::String secondsLeftText(float secondsLeft)
{
    return juce::String(juce::jmax(static_cast<int>(std::ceil(secondsLeft)), 0));
}

// Centres the widget horizontally at the top of the area: width 400 at x 10 gives x 134.
void placeWidget(juce::Component& widget, juce::Rectangle<int> area)
{
    widget.setBounds((area.getWidth() - widgetSide) / 2 + area.getX(), area.getY(), widgetSide, widgetSide);
}
} // namespace

CountdownRing::CountdownRing(float lengthInSeconds, float delayInSeconds, juce::String idle,
                             MillisecondClock timeSource)
    : clock(std::move(timeSource)), ring(RotaryMeter::Spec{.minimum = 0.0f,
                                                           .maximum = lengthInSeconds,
                                                           .colourId = palette::greenAccent,
                                                           .radius = 72.0f,
                                                           .thickness = 5.0f,
                                                           .startAngle = 0.0f,
                                                           .endAngle = 360.0f}),
      length(lengthInSeconds), delay(delayInSeconds), idleText(std::move(idle)), startTime(clock()),
      currentTime(startTime)
{
    setUpNumber(number);
    addAndMakeVisible(ring);
    addAndMakeVisible(number);
    update();
}

void CountdownRing::start()
{
    // Unless the count is already running, this update still sees running false, so the idle text
    // and an empty ring stay until a tick updates them.
    startTime = clock();
    update();
    startTimer(tickMilliseconds);
    running = true;
}

void CountdownRing::update()
{
    if (running)
    {
        const float elapsed = elapsedSeconds(startTime, currentTime);
        number.setText(secondsLeftText(length - elapsed + delay), juce::dontSendNotification);
        ring.level = elapsed - delay; // negative while waiting: the ring shows nothing
    }
    else
    {
        number.setText(idleText, juce::dontSendNotification);
        ring.level = 0.0f;
    }
    // Setting level alone does not repaint the ring.
    ring.repaint();
}

void CountdownRing::timerCallback()
{
    currentTime = clock();
    const float elapsed = elapsedSeconds(startTime, currentTime);
    if (delay > 0.0f && elapsed <= delay)
        return; // the number keeps the full length shown at start
    update();
    // The length is counted from the end of the delay.
    if (elapsed >= length + delay)
    {
        stopTimer();
        running = false;
        if (onFinished)
            onFinished();
    }
}

void CountdownRing::resized()
{
    ring.setBounds(getLocalBounds());
    number.setBounds(getLocalBounds());
}

void CountdownRing::placeIn(juce::Rectangle<int> area)
{
    placeWidget(*this, area);
}

RoundCountdownTimerWidget::RoundCountdownTimerWidget(double lengthInSeconds, MillisecondClock clock)
    : CountdownRing(static_cast<float>(lengthInSeconds), 0.0f, juce::String(static_cast<float>(lengthInSeconds)),
                    std::move(clock))
{
}

// The idle text is the length rounded up, where the widget above shows the length as a float
// unrounded.
RoundCountdownTimerWidgetWithIntialDelay::RoundCountdownTimerWidgetWithIntialDelay(double lengthInSeconds,
                                                                                   double delayInSeconds,
                                                                                   MillisecondClock clock)
    : CountdownRing(static_cast<float>(lengthInSeconds), static_cast<float>(delayInSeconds),
                    juce::String(std::ceil(static_cast<float>(lengthInSeconds))), std::move(clock))
{
}
} // namespace varnel::component
