#include "ui/page/PagePace.h"

#include "ui/page/ChangedWidgetPainter.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>

namespace varnel::component
{
// Keeps the poll timer in step with a window's refreshes where the poll interval is a whole number
// of refresh intervals (the framework's 10 ms refresh timer where the system reports no refresh
// rate of its own): a refresh that comes shortly after a tick that fired on its own starts the
// poll timer again from that refresh. From then on both fire in one timer pass, one wake-up of
// the program, until the refresh timer's lateness moves them apart again.
struct PagePace::RefreshStep final : juce::ComponentPeer::VBlankListener
{
    RefreshStep(PagePace& paceToStep, juce::ComponentPeer& window)
        : pace(paceToStep), peer(&window), peerId(window.getUniqueID())
    {
        peer->addVBlankListener(this);
    }

    ~RefreshStep() override
    {
        if (juce::ComponentPeer::isValidPeer(peer) && peer->getUniqueID() == peerId)
            peer->removeVBlankListener(this);
    }
    RefreshStep(const RefreshStep&) = delete;
    RefreshStep& operator=(const RefreshStep&) = delete;

    void onVBlank() override
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        const double sinceRefresh = now - lastRefresh;
        lastRefresh = now;
        if (sinceRefresh <= 0.0 || sinceRefresh > 100.0)
            return;
        refreshMs = refreshMs == 0.0 ? sinceRefresh : 0.75 * refreshMs + 0.25 * sinceRefresh;
        // A stopped timer stays stopped: only the page starts its polling.
        if (pace.timer.isTimerRunning() && restartsInStep(refreshMs, now - pace.lastTickEnd))
            pace.timer.startTimer(pace.currentIntervalMs());
    }

    bool isFor(const juce::ComponentPeer* window) const noexcept
    {
        return window == peer && window != nullptr && window->getUniqueID() == peerId;
    }

    PagePace& pace;
    juce::ComponentPeer* peer;
    juce::uint32 peerId;
    double lastRefresh = 0.0;
    double refreshMs = 0.0; // the refreshes' mean interval, once two were seen
};

PagePace::PagePace(juce::Component& pageToPace, juce::Timer& pollTimer) : page(pageToPace), timer(pollTimer)
{
    ChangedWidgetPainter::installOn(page);
}

PagePace::~PagePace()
{
    refreshStep.reset();
    if (auto* window = watchedWindow.getComponent())
        window->removeComponentListener(this);
}

bool PagePace::canBeSeen(juce::Component& page)
{
    const auto* top = page.getTopLevelComponent();
    if (top == nullptr || !top->isOnDesktop())
        return true;
    // The page's own window, or another window of the program (an editor, a wizard, the settings)
    // that shows what the page polls.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i);
            window != nullptr && dynamic_cast<juce::SystemTrayIconComponent*>(window) == nullptr && window->isShowing())
            return true;
    return false;
}

void PagePace::start()
{
    look();
    timer.startTimer(currentIntervalMs());
}

bool PagePace::restartsInStep(double refreshMs, double sinceTickEndMs)
{
    const double refreshesPerTick = shownIntervalMs / refreshMs;
    if (refreshMs <= 0.0 || refreshesPerTick < 0.95 || std::abs(refreshesPerTick - std::round(refreshesPerTick)) > 0.05)
        return false;
    // A tick of the same timer pass ended a moment ago; one that fired in a pass of its own,
    // ahead of the refresh, ended earlier.
    constexpr double sameTimerPassMs = 0.5;
    return sinceTickEndMs > sameTimerPassMs && sinceTickEndMs < 0.9 * refreshMs;
}

void PagePace::stepWithRefresh()
{
    auto* peer = page.getPeer();
    if (peer == nullptr || (refreshStep != nullptr && refreshStep->isFor(peer)))
        return;
    refreshStep = std::make_unique<RefreshStep>(*this, *peer);
}

int PagePace::beginTick()
{
    if (!seen || --ticksToLook <= 0)
        look();
    return seen ? 1 : hiddenIntervalMs / shownIntervalMs;
}

void PagePace::endTick()
{
    lastTickEnd = juce::Time::getMillisecondCounterHiRes();
    if (!seen)
        return;
    if (--ticksToFrame > 0)
        return;
    ticksToFrame = ticksPerFrame;
    // The frame is drawn by the widgets that changed, where they alone make it.
    auto* painter = ChangedWidgetPainter::of(page);
    frames.flush([painter](juce::Component& widget) {
        if (painter != nullptr)
            painter->widgetChanged(widget);
    });
    // The frame is drawn now, while the tick's widgets are fresh in the caches, rather than
    // waking the program again for the window's next refresh. The framework leaves it to that
    // refresh when the window's last frame is still on its way to the screen. Nothing of the page
    // is touched after this: the call may handle other messages of the system.
    if (auto* window = page.getPeer())
        window->performAnyPendingRepaintsNow();
}

void PagePace::look()
{
    ticksToLook = ticksBetweenLooks;
    watchWindow();
    follow(canBeSeen(page));
    // A page put in a window after it started polling, or moved to another, steps with it too.
    stepWithRefresh();
}

void PagePace::follow(bool nowSeen)
{
    if (nowSeen == seen)
        return;
    seen = nowSeen;
    // A shown page's first tick draws at once what was held back.
    ticksToFrame = 0;
    // A stopped timer stays stopped: only the page starts its polling.
    if (timer.isTimerRunning())
        timer.startTimer(currentIntervalMs());
}

void PagePace::watchWindow()
{
    // The page's window tells at once when it is brought back (a restore maps it again).
    auto* top = page.getTopLevelComponent();
    if (top == &page || top == watchedWindow.getComponent())
        return;
    if (auto* window = watchedWindow.getComponent())
        window->removeComponentListener(this);
    watchedWindow = top;
    top->addComponentListener(this);
}

void PagePace::componentBroughtToFront(juce::Component&)
{
    if (!seen)
        look();
}

void PagePace::componentVisibilityChanged(juce::Component&)
{
    look();
}

PagePace::Tick::Tick(PagePace& paceToUse)
    : pace(paceToUse), periodsOfTick(paceToUse.beginTick()), collecting(paceToUse.frames)
{
}

PagePace::Tick::~Tick()
{
    pace.endTick();
}
} // namespace varnel::component
