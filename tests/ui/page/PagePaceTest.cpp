// How fast a page polls and when it draws: every 20 ms with a frame every second tick while a
// window of the program can be seen, every 200 ms and no frame while none can, back at once when
// one shows again; and never a timer started that the page had stopped.
#include "support/MessageLoop.h"
#include "ui/page/PagePace.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel::testing
{
namespace
{
using component::PagePace;

// A page in miniature: a component with a poll timer whose ticks change one widget.
class PacedPage final : public juce::Component, public juce::Timer
{
public:
    PacedPage() { setSize(200, 100); }
    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colours::black);
    }
    void timerCallback() override
    {
        const PagePace::Tick tick(pace);
        periods = tick.periods();
        component::repaintInFrame(*this, {0, 0, 10, 10});
    }

    PagePace pace{*this, *this};
    int paints = 0;
    int periods = 0;
};

class Window final : public juce::DocumentWindow
{
public:
    explicit Window(juce::Component& content) : juce::DocumentWindow("paced", juce::Colours::black, 0, true)
    {
        setContentNonOwned(&content, true);
        setVisible(true);
    }
    ~Window() override { clearContentComponent(); }
};

// Whether each of four ticks ended with its changes let through to the framework.
std::vector<bool> framesOfFourTicks(PacedPage& page)
{
    std::vector<bool> frames;
    for (int i = 0; i < 4; ++i)
    {
        page.timerCallback();
        frames.push_back(page.pace.collector().isEmpty());
    }
    return frames;
}

bool everySecondTick(const std::vector<bool>& frames)
{
    return frames == std::vector<bool>{true, false, true, false}
           || frames == std::vector<bool>{false, true, false, true};
}

TEST(PagePace, OutsideAnyWindowAPagePollsAndDrawsAsAShownOne)
{
    PacedPage page;
    page.pace.start();
    EXPECT_EQ(page.getTimerInterval(), PagePace::shownIntervalMs);
    EXPECT_TRUE(everySecondTick(framesOfFourTicks(page)));
    EXPECT_EQ(page.periods, 1);
    page.stopTimer();
}

TEST(PagePace, AShownPageDrawsWhatItsTicksCollectedEverySecondTick)
{
    PacedPage page;
    Window window(page);
    ASSERT_TRUE(pumpUntil([&] { return page.paints > 0; })) << "the window's first frame";
    EXPECT_TRUE(everySecondTick(framesOfFourTicks(page)));
    const int before = page.paints;
    page.timerCallback();
    page.timerCallback();
    EXPECT_TRUE(pumpUntil([&] { return page.paints > before; })) << "the frame reaches the window";
}

// Counts the refreshes of a window.
struct Refreshes final : juce::ComponentPeer::VBlankListener
{
    explicit Refreshes(juce::ComponentPeer& window) : peer(window) { peer.addVBlankListener(this); }
    ~Refreshes() override { peer.removeVBlankListener(this); }
    Refreshes(const Refreshes&) = delete;
    Refreshes& operator=(const Refreshes&) = delete;
    void onVBlank() override { ++count; }

    juce::ComponentPeer& peer;
    int count = 0;
};

TEST(PagePace, TheTickThatLetsAFrameThroughDrawsItBeforeItEnds)
{
    PacedPage page;
    Window window(page);
    ASSERT_TRUE(pumpUntil([&] { return page.paints > 0; })) << "the window's first frame";
    ASSERT_NE(page.getPeer(), nullptr);
    Refreshes refreshes(*page.getPeer());
    // The framework draws a new frame only once the display took the last one, which it learns
    // at a refresh: each try starts after two refreshes of the window.
    int framesDrawnWithinTheTick = 0;
    for (int attempt = 0; attempt < 20 && framesDrawnWithinTheTick < 2; ++attempt)
    {
        const int before = refreshes.count;
        ASSERT_TRUE(pumpUntil([&] { return refreshes.count >= before + 2; }));
        const int paintsBefore = page.paints;
        page.timerCallback();
        if (page.pace.collector().isEmpty() && page.paints > paintsBefore)
            ++framesDrawnWithinTheTick;
    }
    EXPECT_EQ(framesDrawnWithinTheTick, 2);
}

// A page whose ticks move an opaque widget of its own; counts the framework's walks through the
// page (each ends drawing over the page's children).
class PageWithAMeter final : public juce::Component, public juce::Timer
{
public:
    struct Meter final : juce::Component
    {
        Meter() { setOpaque(true); }
        void paint(juce::Graphics& g) override
        {
            ++paints;
            g.fillAll(juce::Colours::red);
        }
        int paints = 0;
    };

    PageWithAMeter()
    {
        setSize(200, 100);
        addAndMakeVisible(meter);
        meter.setBounds(20, 20, 30, 60);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    void paintOverChildren(juce::Graphics&) override { ++walks; }
    void timerCallback() override
    {
        const PagePace::Tick tick(pace);
        component::repaintInFrame(meter, {0, 10, 30, 20});
    }

    Meter meter;
    PagePace pace{*this, *this};
    int walks = 0;
};

TEST(PagePace, AFrameOfTheWidgetsATickMovedIsDrawnByThemWithoutWalkingThePage)
{
    PageWithAMeter page;
    Window window(page);
    ASSERT_TRUE(pumpUntil([&] { return page.walks > 0; })) << "the window's first frame";
    // The window may still be drawn whole now and then (uncovered, activated): a frame that only
    // the meter's tick asked for is drawn by the meter alone.
    bool drawnByTheMeterAlone = false;
    for (int attempt = 0; attempt < 20 && !drawnByTheMeterAlone; ++attempt)
    {
        const int walks = page.walks;
        const int paints = page.meter.paints;
        page.timerCallback();
        page.timerCallback();
        ASSERT_TRUE(pumpUntil([&] { return page.meter.paints > paints; })) << "the frame reaches the window";
        drawnByTheMeterAlone = page.walks == walks;
    }
    EXPECT_TRUE(drawnByTheMeterAlone);
}

TEST(PagePace, WhileNoWindowShowsThePagePollsSlowlyDrawsNothingAndComesBackAtOnce)
{
    PacedPage page;
    Window window(page);
    page.pace.start();
    ASSERT_EQ(page.getTimerInterval(), PagePace::shownIntervalMs);

    window.setVisible(false);
    EXPECT_EQ(page.getTimerInterval(), PagePace::hiddenIntervalMs) << "the window tells when it goes";
    for (int i = 0; i < 4; ++i)
        page.timerCallback();
    EXPECT_EQ(page.periods, PagePace::hiddenIntervalMs / PagePace::shownIntervalMs);
    EXPECT_EQ(page.pace.collector().size(), 1u) << "held while nothing can be seen";

    window.setVisible(true);
    EXPECT_EQ(page.getTimerInterval(), PagePace::shownIntervalMs) << "back without waiting for a slow tick";
    page.timerCallback();
    EXPECT_EQ(page.periods, 1);
    EXPECT_TRUE(page.pace.collector().isEmpty()) << "the first shown tick draws what was held back";
    page.stopTimer();
}

TEST(PagePace, AnotherWindowOfTheProgramThatShowsKeepsThePageAtFullPace)
{
    PacedPage page;
    Window window(page);
    juce::Component editorContent;
    editorContent.setSize(100, 100);
    Window editor(editorContent);
    page.pace.start();

    window.setVisible(false);
    page.timerCallback();
    EXPECT_EQ(page.periods, 1) << "the editor still shows what the page polls";
    EXPECT_EQ(page.getTimerInterval(), PagePace::shownIntervalMs);

    editor.setVisible(false);
    for (int i = 0; i < PagePace::ticksBetweenLooks; ++i) // a shown page looks now and then
        page.timerCallback();
    EXPECT_EQ(page.getTimerInterval(), PagePace::hiddenIntervalMs);
    page.stopTimer();
}

TEST(PagePace, ATimerThePageStoppedStaysStoppedWhenTheWindowComesAndGoes)
{
    PacedPage page;
    Window window(page);
    page.pace.start();
    page.stopTimer();
    window.setVisible(false);
    window.setVisible(true);
    EXPECT_FALSE(page.isTimerRunning());
}

TEST(PagePace, APollTimerAheadOfTheRefreshIsStartedAgainOnlyWhereTheRefreshesFitTheInterval)
{
    struct Case
    {
        double refreshMs;
        double sinceTickEndMs;
        bool restarts;
        const char* what;
    };
    const Case cases[] = {
        {10.0, 1.5, true, "ahead of a 10 ms refresh"},
        {10.2, 3.0, true, "a refresh timer running a little late"},
        {20.0, 12.0, true, "ahead of a 20 ms refresh"},
        {10.0, 0.1, false, "ended in the refresh's own timer pass"},
        {10.0, 9.5, false, "behind the refresh rather than ahead"},
        {16.7, 2.0, false, "60 Hz: 20 ms is no whole number of refreshes"},
        {6.9, 2.0, false, "144 Hz"},
        {40.0, 2.0, false, "refreshes slower than the poll"},
        {0.0, 2.0, false, "no refresh interval seen yet"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PagePace::restartsInStep(c.refreshMs, c.sinceTickEndMs), c.restarts) << c.what;
}

// The window's refreshes keep the poll timer in step: restarting it keeps the pace that fits and
// never starts a timer the page stopped.
TEST(PagePace, TheWindowsRefreshRestartsOnlyARunningPollTimerAtItsPace)
{
    PacedPage page;
    Window window(page);
    ASSERT_TRUE(pumpUntil([&] { return page.getPeer() != nullptr; }));
    Refreshes refreshes(*page.getPeer());

    page.pace.start();
    page.stopTimer();
    for (int i = 0; i < 5; ++i)
    {
        // A tick just before a refresh, as one ahead of it would be.
        const int before = refreshes.count;
        ASSERT_TRUE(pumpUntil([&] { return refreshes.count > before; }));
        page.timerCallback();
        ASSERT_TRUE(pumpUntil([&] { return refreshes.count > before + 1; }));
        EXPECT_FALSE(page.isTimerRunning()) << "stopped before the refresh";
    }

    page.pace.start();
    window.setVisible(false);
    const int hiddenAt = refreshes.count;
    ASSERT_TRUE(pumpUntil([&] { return refreshes.count >= hiddenAt + 3; }));
    EXPECT_TRUE(page.isTimerRunning());
    EXPECT_EQ(page.getTimerInterval(), PagePace::hiddenIntervalMs);

    window.setVisible(true);
    const int shownAt = refreshes.count;
    ASSERT_TRUE(pumpUntil([&] { return refreshes.count >= shownAt + 3; }));
    EXPECT_EQ(page.getTimerInterval(), PagePace::shownIntervalMs);
    page.stopTimer();
}
} // namespace
} // namespace varnel::testing
