#pragma once
// How often a device page polls its device and draws what changed.
//
// While one of the program's windows can be seen, the page polls every 20 ms and draws the changes
// of every second tick together: 25 steady frames a second, each showing the latest values, with
// few repaints, drawn into the page's window before the tick ends by the widgets that changed
// (see ChangedWidgetPainter). While none can be seen (the main window minimised or hidden, no
// other window showing), the page polls every 200 ms, enough to follow an unplugged device and
// what the device itself asks for (the PELLO's bring-to-front, a measurement started on the
// hardware), and draws nothing; when a window is shown again the 20 ms polling resumes with the
// next tick and the first frame shows what was held back. A page that is in no window at all
// (tests, snapshots) polls and draws as a shown one.
//
// Where the poll interval is a whole number of the window's refresh intervals, the poll timer is
// kept in step with the refreshes: the two fire together, in one wake-up of the program, instead
// of each waking it on its own.

#include "app/toolkit/FrameCollector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel::component
{
class PagePace final : private juce::ComponentListener
{
public:
    static constexpr int shownIntervalMs = 20;
    static constexpr int hiddenIntervalMs = 200;
    // A frame every second shown tick: 25 frames a second.
    static constexpr int ticksPerFrame = 2;
    // How often a shown page looks whether it can still be seen: every 200 ms.
    static constexpr int ticksBetweenLooks = 10;

    // The page and its poll timer, both alive as long as this.
    PagePace(juce::Component& page, juce::Timer& pollTimer);
    ~PagePace() override;
    PagePace(const PagePace&) = delete;
    PagePace& operator=(const PagePace&) = delete;

    // Starts (or restarts) the poll timer at the pace that fits now.
    void start();

    // One poll tick: opens the page's frame collector for the tick's changes and, as it ends,
    // lets the collected repaints through when a frame is due and the page can be seen.
    class Tick
    {
    public:
        explicit Tick(PagePace& pace);
        ~Tick();
        Tick(const Tick&) = delete;
        Tick& operator=(const Tick&) = delete;

        // How many 20 ms poll periods this tick stands for (10 while hidden): counters of
        // 20 ms ticks, such as the update check's, count them all.
        int periods() const noexcept { return periodsOfTick; }

    private:
        PagePace& pace;
        int periodsOfTick;
        FrameCollector::Open collecting;
    };

    // Whether a refresh of the window (refreshes every refreshMs) that comes sinceTickEndMs after
    // the last tick ended starts the poll timer again: the tick fired in a timer pass of its own,
    // ahead of the refresh, and the poll interval is a whole number of refreshes.
    static bool restartsInStep(double refreshMs, double sinceTickEndMs);

    bool isSeen() const noexcept { return seen; }
    int currentIntervalMs() const noexcept { return seen ? shownIntervalMs : hiddenIntervalMs; }
    FrameCollector& collector() noexcept { return frames; }

    // Whether any window of the program shows on the screen, the tray icon aside; true for a page
    // in no window.
    static bool canBeSeen(juce::Component& page);

private:
    // Looks at the windows (now and then while shown, every tick while hidden) and changes pace.
    int beginTick();
    void endTick();
    void look();
    void follow(bool nowSeen);
    void watchWindow();
    void componentBroughtToFront(juce::Component&) override;
    void componentVisibilityChanged(juce::Component&) override;
    // Follows the refreshes of the page's window, once it is in one.
    void stepWithRefresh();

    struct RefreshStep;

    juce::Component& page;
    juce::Timer& timer;
    FrameCollector frames;
    bool seen = true;
    int ticksToLook = 0;
    int ticksToFrame = 0;
    juce::Component::SafePointer<juce::Component> watchedWindow;
    double lastTickEnd = 0.0;
    std::unique_ptr<RefreshStep> refreshStep;
};
} // namespace varnel::component
