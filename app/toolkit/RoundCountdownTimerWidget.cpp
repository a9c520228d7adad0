#include "app/toolkit/RoundCountdownTimerWidget.h"

#include "app/toolkit/Fonts.h"

#include <cmath>

namespace varnel::component
{
namespace
{
constexpr int tickMilliseconds = 50;
constexpr int widgetSide = 151;


void setUpNumber(juce::Label& number)
{
    number.setFont(regularFont(28.0f));
    number.setColour(juce::Label::textColourId, number.findColour(0xCCAD2));
    number.setJustificationType(juce::Justification::centred);
}

juce::String secondsLeftText(float secondsLeft)
{
    return juce::String(juce::jmax(static_cast<int>(std::ceil(secondsLeft)), 0));
}

void placeWidget(juce::Component& widget, juce::Rectangle<int> area)
{
    widget.setBounds((area.getWidth() - widgetSide) / 2 + area.getX(), area.getY(), widgetSide, widgetSide);
}
} // namespace

RoundCountdownTimerWidget::RoundCountdownTimerWidget(double lengthInSeconds, MillisecondClock timeSource)
    : clock(std::move(timeSource)),
      ring({}, 0.0f, static_cast<float>(lengthInSeconds), 0xCCAED, 72.0f, 5.0f, 0.0f, 360.0f, false, 0.0f),
      length(static_cast<float>(lengthInSeconds)),
      startTime(clock()),
      currentTime(startTime)
{
    setUpNumber(number);
    addAndMakeVisible(ring);
    addAndMakeVisible(number);
    update();
}

void RoundCountdownTimerWidget::start()
{
    startTime = clock();
    update();
    startTimer(tickMilliseconds);
    running = true;
}

void RoundCountdownTimerWidget::update()
{
    if (running)
    {
        const float elapsed = elapsedSeconds(startTime, currentTime);
        number.setText(secondsLeftText(length - elapsed), juce::dontSendNotification);
        ring.level = elapsed;
    }
    else
    {
        number.setText(juce::String(length), juce::dontSendNotification);
        ring.level = 0.0f;
    }
    ring.repaint();
}

void RoundCountdownTimerWidget::timerCallback()
{
    currentTime = clock();
    update();
    if (length <= elapsedSeconds(startTime, currentTime))
    {
        stopTimer();
        running = false;
        if (onFinished)
            onFinished();
    }
}

void RoundCountdownTimerWidget::resized()
{
    ring.setBounds(getLocalBounds());
    number.setBounds(getLocalBounds());
}

void RoundCountdownTimerWidget::placeIn(juce::Rectangle<int> area)
{
    placeWidget(*this, area);
}

RoundCountdownTimerWidgetWithIntialDelay::RoundCountdownTimerWidgetWithIntialDelay(double lengthInSeconds,
                                                                                   double delayInSeconds,
                                                                                   MillisecondClock timeSource)
    : clock(std::move(timeSource)),
      ring({}, 0.0f, static_cast<float>(lengthInSeconds), 0xCCAED, 72.0f, 5.0f, 0.0f, 360.0f, false, 0.0f),
      length(static_cast<float>(lengthInSeconds)),
      delay(static_cast<float>(delayInSeconds)),
      startTime(clock()),
      currentTime(startTime)
{
    setUpNumber(number);
    addAndMakeVisible(ring);
    addAndMakeVisible(number);
    update();
}

void RoundCountdownTimerWidgetWithIntialDelay::start()
{
    startTime = clock();
    update();
    startTimer(tickMilliseconds);
    running = true;
}

void RoundCountdownTimerWidgetWithIntialDelay::update()
{
    if (running)
    {
        const float elapsed = elapsedSeconds(startTime, currentTime);
        number.setText(secondsLeftText(length - elapsed + delay), juce::dontSendNotification);
        ring.level = elapsed - delay; // negative while waiting: the ring shows nothing
    }
    else
    {
        number.setText(juce::String(std::ceil(length)), juce::dontSendNotification);
        ring.level = 0.0f;
    }
    ring.repaint();
}

void RoundCountdownTimerWidgetWithIntialDelay::timerCallback()
{
    currentTime = clock();
    const float elapsed = elapsedSeconds(startTime, currentTime);
    if (elapsed <= delay)
        return; // the number keeps the full length shown at start
    update();
    if (elapsed >= length + delay)
    {
        stopTimer();
        running = false;
        if (onFinished)
            onFinished();
    }
}

void RoundCountdownTimerWidgetWithIntialDelay::resized()
{
    ring.setBounds(getLocalBounds());
    number.setBounds(getLocalBounds());
}

void RoundCountdownTimerWidgetWithIntialDelay::placeIn(juce::Rectangle<int> area)
{
    placeWidget(*this, area);
}
} // namespace varnel::component
