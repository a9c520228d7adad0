/*
 * Tests for RoundCountdownTimerWidget and its variant with an initial delay. A hand-moved
 * millisecond clock is injected, and timerCallback is called directly, so each test fixes exactly
 * how much time has passed. Before start the widget shows its length. While it runs, the number is
 * the remaining seconds rounded up, and the ring level is the elapsed seconds. The widget stops
 * its timer and calls onFinished once when the length is reached. The last tests cover layout, the
 * drawn ring and a run on the framework's real timer.
 */
#include "KitTestSupport.h"
#include "app/toolkit/RoundCountdownTimerWidget.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace palette = varnel::palette;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;
using varnel::testing::deliverQueuedMessages;
using varnel::testing::pumpUntil;

// A millisecond counter the test moves by hand.
struct FakeClock
{
    // The lambda from source captures this, so the clock must outlive any widget it is given to.
    juce::uint32 now = 100000;
    component::MillisecondClock source()
    {
        return [this] { return now; };
    }
};

// Ticks of the widget at given times after start (milliseconds) and what it
// shows after each.
struct Tick
{
    juce::uint32 at;
    juce::String number;
    float ringLevel;
    bool running;
    int finishedCalls;
};

// Replaces onFinished with a counter, records the start time from the clock, and then sets the
// clock for each tick before calling timerCallback. isRunning and the timer state are expected to
// agree after every tick.
template <typename Widget>
void runTicks(Widget& widget, FakeClock& clock, const std::vector<Tick>& ticks)
{
    int finished = 0;
    widget.onFinished = [&finished] { ++finished; };
    const auto startedAt = clock.now;
    widget.start();
    EXPECT_TRUE(widget.isRunning());
    EXPECT_TRUE(widget.isTimerRunning());
    for (const auto& tick : ticks)
    {
        // Tick times are offsets from the start, not from the previous tick.
        clock.now = startedAt + tick.at;
        widget.timerCallback();
        EXPECT_EQ(widget.getNumberText(), tick.number) << "at " << tick.at << " ms";
        EXPECT_NEAR(widget.getRing().level, tick.ringLevel, 1e-4) << "at " << tick.at << " ms";
        EXPECT_EQ(widget.isRunning(), tick.running) << "at " << tick.at << " ms";
        EXPECT_EQ(widget.isTimerRunning(), tick.running) << "at " << tick.at << " ms";
        EXPECT_EQ(finished, tick.finishedCalls) << "at " << tick.at << " ms";
    }
}

TEST(RoundCountdown, CountsDownWholeSecondsAndFinishesOnce)
{
    DefaultLookAndFeel lookAndFeel;
    FakeClock clock;
    component::RoundCountdownTimerWidget widget(5.0, clock.source());
    EXPECT_EQ(widget.getNumberText(), juce::String(5.0f));
    EXPECT_FALSE(widget.isRunning());

    // At 300 ms, 4.7 s remain, which rounds up to "5". At 1000 ms exactly 4 remain. At 4010 ms,
    // 0.99 remains, shown as "1". At 5020 ms the widget has stopped, the level is 5.02, and
    // onFinished has fired once.
    runTicks(widget, clock,
             {
                 {300, "5", 0.3f, true, 0},
                 {1000, "4", 1.0f, true, 0},
                 {4010, "1", 4.01f, true, 0},
                 {4999, "1", 4.999f, true, 0},
                 {5020, "0", 5.02f, false, 1},
             });
}

TEST(RoundCountdown, StartRestartsFromTheFullLength)
{
    DefaultLookAndFeel lookAndFeel;
    FakeClock clock;
    component::RoundCountdownTimerWidget widget(3.0, clock.source());
    runTicks(widget, clock, {{3000, "0", 3.0f, false, 1}});
    // Ten seconds pass after finishing. The second start counts from the new time, so the earlier
    // run has no effect.
    clock.now += 10000;
    runTicks(widget, clock, {{50, "3", 0.05f, true, 0}, {2100, "1", 2.1f, true, 0}, {3050, "0", 3.05f, false, 1}});
}

TEST(RoundCountdown, SurvivesTheCounterWrappingAround)
{
    DefaultLookAndFeel lookAndFeel;
    FakeClock clock;
    // Ticks at 500 and 1000 ms cross the wrap to zero, yet the elapsed times must still come out
    // as 0.5 and 1.0 s.
    clock.now = 0xFFFFFF00u; // 256 ms before the counter wraps
    component::RoundCountdownTimerWidget widget(1.0, clock.source());
    runTicks(widget, clock, {{500, "1", 0.5f, true, 0}, {1000, "0", 1.0f, false, 1}});
}

TEST(RoundCountdownWithDelay, WaitsTheDelayThenCountsTheLength)
{
    DefaultLookAndFeel lookAndFeel;
    FakeClock clock;
    component::RoundCountdownTimerWidgetWithIntialDelay widget(10.0, 2.0, clock.source());
    EXPECT_EQ(widget.getNumberText(), juce::String(10.0f));

    // For the first 2000 ms only the delay runs: the level stays 0 and the length stays shown.
    // Counting starts after that, so 2050 gives 0.05 s, and 12000 is 2000 + 10000, where it
    // finishes.
    runTicks(widget, clock,
             {
                 {500, juce::String(10.0f), 0.0f, true, 0}, // waiting: the full length stays shown
                 {2000, juce::String(10.0f), 0.0f, true, 0},
                 {2050, "10", 0.05f, true, 0},
                 {3000, "9", 1.0f, true, 0},
                 {11990, "1", 9.99f, true, 0},
                 {12000, "0", 10.0f, false, 1},
             });
}

TEST(RoundCountdown, ShowsTheLengthInTheFrameworksFloatFormattingBeforeStart)
{
    DefaultLookAndFeel lookAndFeel;
    FakeClock clock;
    component::RoundCountdownTimerWidget plain(2.5, clock.source());
    component::RoundCountdownTimerWidgetWithIntialDelay delayed(2.5, 1.0, clock.source());
    EXPECT_EQ(plain.getNumberText(), juce::String(2.5f));
    EXPECT_EQ(plain.getNumberText(), "2.5");
    // A 2.5 s length shows 3 on the delayed widget, and 10 s shows 10 in the earlier test: the
    // length rounded up. The plain widget keeps 2.5.
    EXPECT_EQ(delayed.getNumberText(), juce::String(3.0f));
    EXPECT_EQ(plain.getRing().level, 0.0f);
    EXPECT_EQ(delayed.getRing().level, 0.0f);
}

TEST(RoundCountdown, PlacesItselfCentredAtTheTopOfTheArea)
{
    DefaultLookAndFeel lookAndFeel;
    component::RoundCountdownTimerWidget plain(5.0);
    component::RoundCountdownTimerWidgetWithIntialDelay delayed(5.0, 1.0);
    plain.placeIn({50, 20, 300, 400});
    delayed.placeIn({50, 20, 300, 400});
    // A 151-pixel square. x = 50 + (300 - 151)/2 = 50 + 74 = 124 with integer division, and y
    // stays at the area's top, 20.
    EXPECT_EQ(plain.getBounds(), juce::Rectangle<int>(124, 20, 151, 151));
    EXPECT_EQ(delayed.getBounds(), juce::Rectangle<int>(124, 20, 151, 151));
}

TEST(RoundCountdown, RingFillsClockwiseFromTwelveOClock)
{
    DefaultLookAndFeel lookAndFeel;
    FakeClock clock;
    component::RoundCountdownTimerWidget widget(4.0, clock.source());
    widget.setSize(151, 151);
    const auto green = lookAndFeel.lookAndFeel.findColour(palette::greenAccent);

    widget.start();
    // 1000 of 4000 ms gives a quarter of the ring, and 3 seconds remain.
    clock.now += 1000; // a quarter: the ring covers twelve to three o'clock
    widget.timerCallback();
    const auto image = test::snapshot(widget, juce::Colours::black);
    test::keepSnapshot(image, "countdown-quarter");

    const auto isGreen = [green](juce::Colour c) { return c.getGreen() > 100 && c.getRed() < c.getGreen(); };
    // Points on the ring (radius 72, 5 wide) around the centre (75.5, 75.5).
    const auto ringPoint = [](float degrees) {
        const float r = 69.5f;
        const float a = degrees * juce::MathConstants<float>::pi / 180.0f;
        return juce::Point<int>(juce::roundToInt(75.5f + r * std::sin(a)), juce::roundToInt(75.5f - r * std::cos(a)));
    };
    // These angles lie within the filled first 90 degrees. The ones checked after lie outside it.
    for (const float inside : {10.0f, 45.0f, 80.0f})
    {
        const auto p = ringPoint(inside);
        EXPECT_TRUE(isGreen(image.getPixelAt(p.x, p.y))) << inside << " degrees";
    }
    for (const float outside : {100.0f, 180.0f, 270.0f, 350.0f})
    {
        const auto p = ringPoint(outside);
        EXPECT_FALSE(isGreen(image.getPixelAt(p.x, p.y))) << outside << " degrees";
    }
    EXPECT_EQ(widget.getNumberText(), "3");
    EXPECT_EQ(widget.getRing().getColour(), green);
}

TEST(RoundCountdown, RunsOnTheFrameworksTimer)
{
    DefaultLookAndFeel lookAndFeel;
    component::RoundCountdownTimerWidget widget(0.15);
    int finished = 0;
    widget.onFinished = [&finished] { ++finished; };
    widget.start();
    // A 0.15 s run on the framework's timer. Draining the queue afterwards makes sure onFinished
    // is not called a second time.
    pumpUntil([&finished] { return finished != 0; });
    deliverQueuedMessages();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(widget.isRunning());
    EXPECT_EQ(widget.getNumberText(), "0");
}
} // namespace
