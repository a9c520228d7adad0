#include "ui/PagePace.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace varnel::component
{
PagePace::PagePace(juce::Component& pageToPace, juce::Timer& pollTimer) : page(pageToPace), timer(pollTimer) {}

PagePace::~PagePace()
{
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

int PagePace::beginTick()
{
    if (!seen || --ticksToLook <= 0)
        look();
    return seen ? 1 : hiddenIntervalMs / shownIntervalMs;
}

void PagePace::endTick()
{
    if (!seen)
        return;
    if (--ticksToFrame > 0)
        return;
    ticksToFrame = ticksPerFrame;
    frames.flush();
}

void PagePace::look()
{
    ticksToLook = ticksBetweenLooks;
    watchWindow();
    follow(canBeSeen(page));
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
