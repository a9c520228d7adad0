#include "app/shell/MainWindow.h"

#include "app/ApplicationIcon.h"
#include "app/Translations.h"
#include "app/shell/QueuedEventWake.h"
#include "app/shell/TrayIcon.h"
#include "app/UserFolders.h"

#include <cstdlib>

namespace varnel
{
// Checks the size once the last change has stood for a moment and no mouse
// button is held (the user may still be dragging the frame's edge).
class MainWindow::SizeSettler final : private juce::Timer
{
public:
    explicit SizeSettler(MainWindow& owner) : window(owner) {}
    ~SizeSettler() override { stopTimer(); }

    void sizeChanged() { startTimer(settleDelayMs); }

private:
    void timerCallback() override
    {
        const bool held = juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
        // The query waited for the display's answer: events sent before it may wait unread.
        window.wakeQueuedEvents();
        if (held)
            return;
        stopTimer();
        window.settleSize();
    }

    MainWindow& window;
};

void VarnelCustomConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                          const juce::Rectangle<int>& limits, bool isStretchingTop,
                                          bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const auto proposedPosition = bounds.getPosition();
    bounds.setSize(bounds.getWidth() - frameBorder.getLeftAndRight(),
                   bounds.getHeight() - frameBorder.getTopAndBottom());
    juce::ComponentBoundsConstrainer::checkBounds(bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                  isStretchingBottom, isStretchingRight);
    bounds.setSize(bounds.getWidth() + frameBorder.getLeftAndRight(),
                   bounds.getHeight() + frameBorder.getTopAndBottom());
    bounds.setPosition(proposedPosition);
}

MainWindow::MainWindow(const juce::String& name, std::unique_ptr<DevicePageFactory> pages)
    : MainWindow(name, MainComponent::programServices(std::move(pages)))
{
}

MainWindow::MainWindow(const juce::String& name, MainComponent::Services services)
    : juce::DocumentWindow(
        name, juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
        juce::DocumentWindow::closeButton, false)
{
    // Translations first: every text made from here on is translated.
    installTranslations(translationFile(userDocumentsFolder(), systemLanguage()));

    // The window is configured before it goes on the desktop: on the desktop, a change of the
    // title bar, of resizing or of the constrainer makes a new native window and brings it to
    // the front (shown), so the user would see passing windows.
    mainComponent = new MainComponent(this, std::move(services));
    setUsingNativeTitleBar(true);
    setContentOwned(mainComponent, true);

    computeWindowLimits();
    centreWithSize(contentSize.width, contentSize.height);
    setResizable(true, true);

    constrainer = std::make_unique<VarnelCustomConstrainer>(juce::BorderSize<int>());
    constrainer->setFixedAspectRatio(aspectRatioOf(contentSize));
    passLimitsToConstrainer();
    setConstrainer(constrainer.get());
    lastBounds = boundsBeforeResize = getBounds();
    sizeSettler = std::make_unique<SizeSettler>(*this);

    startTimer(500);
    // One native window, made here at its place and size and shown once.
    addToDesktop();
    setVisible(true);
    // The frame is the native window's: known once there is one.
    constrainer->setFrameBorder(nativeFrame());
    eventWake = std::make_unique<QueuedEventWake>(*this);

    trayIcon = std::make_unique<VarnelTray>(*this);
    trayIcon->setIconImage(applicationIcon(), applicationIcon());
    trayIcon->setIconTooltip("VARNEL KORVANE");
}

MainWindow::~MainWindow()
{
    trayIcon.reset();
    eventWake.reset();
    sizeSettler.reset();
    setConstrainer(nullptr);
    constrainer.reset();
    stopTimer();
    clearContentComponent(); // deletes the main component: pages, devices, watcher
    mainComponent = nullptr;
}

void MainWindow::closeButtonPressed()
{
    setMinimised(true);
    minimisedByClose = true;
    shownKindAtMinimise = getShownDevice();
}

PixelSize MainWindow::measureDisplay() const
{
    const auto area = getParentMonitorArea();
    return {area.getWidth(), area.getHeight()};
}

void MainWindow::computeWindowLimits()
{
    displaySize = measureDisplay();
    if (mainComponent != nullptr)
        contentSize = {mainComponent->getWidth(), mainComponent->getHeight()};

    if (minimisedByClose)
    {
        minimisedByClose = false;
        if (mainComponent != nullptr)
            contentSize = mainComponent->getContentSize();
        setBounds(getX(), getY(), contentSize.width, contentSize.height);
    }

    limits = windowLimitsFor(displaySize, contentSize);
    contentSize = contentWithinLimits(contentSize, limits);
}

void MainWindow::passLimitsToConstrainer()
{
    if (constrainer == nullptr)
        return;
    const auto bounded = constrainerLimits(limits);
    constrainer->setSizeLimits(bounded.minimum.width, bounded.minimum.height, bounded.maximum.width,
                               bounded.maximum.height);
}

void MainWindow::setContentSize(int width, int height)
{
    contentSize = {width, height};
    if (constrainer != nullptr)
        constrainer->setFixedAspectRatio(aspectRatioOf(contentSize));
    displaySize = measureDisplay();
    limits = windowLimitsFor(displaySize, contentSize);
    passLimitsToConstrainer();
}

void MainWindow::keepWithinDisplay()
{
    const auto area = getParentMonitorArea();
    const auto frame = nativeFrame();
    const auto outer = frame.addedTo(getBounds());
    const int x = juce::jmax(area.getX(), juce::jmin(outer.getX(), area.getRight() - outer.getWidth()));
    const int y = juce::jmax(area.getY(), juce::jmin(outer.getY(), area.getBottom() - outer.getHeight()));
    if (x != outer.getX() || y != outer.getY())
        setTopLeftPosition(x + frame.getLeft(), y + frame.getTop());
}

juce::BorderSize<int> MainWindow::nativeFrame() const
{
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return {};
}

void MainWindow::resized()
{
    juce::DocumentWindow::resized();
    if (sizeSettler == nullptr)
        return;
    boundsBeforeResize = lastBounds;
    lastBounds = getBounds();
    sizeSettler->sizeChanged();
}

void MainWindow::moved()
{
    juce::DocumentWindow::moved();
    // A change of size and place is told as a move, then a resize: the resize keeps track.
    if (getWidth() == lastBounds.getWidth() && getHeight() == lastBounds.getHeight())
        lastBounds = getBounds();
}

void MainWindow::settleSize()
{
    const auto current = getBounds();
    auto* peer = getPeer();
    if (constrainer == nullptr || peer == nullptr || peer->isMinimised() || peer->isFullScreen())
        return;

    // The edges the last size change moved tell which way the user pulled; a top
    // or left edge counts only when the opposite one stayed.
    const auto previous = boundsBeforeResize;
    const bool bottom = current.getBottom() != previous.getBottom();
    const bool right = current.getRight() != previous.getRight();
    const bool top = current.getY() != previous.getY() && !bottom;
    const bool left = current.getX() != previous.getX() && !right;
    const auto frame = constrainer->getFrameBorder();
    auto proposed = frame.addedTo(current);
    constrainer->checkBounds(proposed, frame.addedTo(previous), getParentMonitorArea(), top, left, bottom, right);
    auto wanted = frame.subtractedFrom(proposed);
    // The constrainer keeps the proposed top-left; a pulled top or left edge keeps the opposite one.
    if (left)
        wanted.setX(current.getRight() - wanted.getWidth());
    if (top)
        wanted.setY(current.getBottom() - wanted.getHeight());

    // A pixel off is rounding of the ratio (the window's own sizes), not a size to change.
    if (std::abs(wanted.getWidth() - current.getWidth()) > 1 || std::abs(wanted.getHeight() - current.getHeight()) > 1)
        setBounds(wanted);
}

void MainWindow::timerCallback()
{
    followWindowState();
    wakeQueuedEvents();
}

void MainWindow::wakeQueuedEvents()
{
    if (eventWake != nullptr)
        eventWake->wakeIfEventsWait();
}

void MainWindow::followWindowState()
{
    if (auto* peer = getPeer(); peer != nullptr && peer->isMinimised())
    {
        if (getShownDevice() != shownKindAtMinimise)
        {
            pageChangedWhileMinimised = true;
            shownKindAtMinimise = getShownDevice();
        }
        return;
    }

    if (refitPending)
    {
        stopTimer();
        refitPending = false;
        computeWindowLimits();
        passLimitsToConstrainer();
        setBounds(getX(), getY(), contentSize.width, contentSize.height);
        startTimer(500);
    }
    else if (measureDisplay() != displaySize && !pageChangedWhileMinimised)
    {
        // Refit only once the change has stood for a second.
        refitPending = true;
        startTimer(1000);
    }

    if (minimisedByClose && pageChangedWhileMinimised)
    {
        pageChangedWhileMinimised = false;
        refitPending = true;
        startTimer(10);
    }
}

void MainWindow::showDevice(DeviceKind kind)
{
    if (mainComponent != nullptr)
        mainComponent->showDevice(kind);
}

DeviceKind MainWindow::getShownDevice() const
{
    return mainComponent != nullptr ? mainComponent->getShownDevice() : DeviceKind::none;
}

std::optional<int> MainWindow::getConnectedDevices() const
{
    if (mainComponent == nullptr)
        return std::nullopt;
    return mainComponent->getConnectedDevices();
}
} // namespace varnel
