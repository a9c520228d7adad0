/*
 * Runs a modal window whose UpdateThread writes the chosen firmware file into the device. The
 * thread writes progress and status into members of this window, and the timer copies them to the
 * page every 200 ms. Once the thread has ended, the timer shows the button; after the page asks
 * for a relaunch, it closes the window and restarts the program.
 */
#include "app/update/LocalUpdateWindow.h"

#include "app/update/ProgramActions.h"
#include "app/update/UpdateLayout.h"
#include "app/update/UpdateWindowClose.h"
#include "app/update/UpdateWindowPlacement.h"

namespace varnel::update
{
LocalUpdateWindow::LocalUpdateWindow(VRN::VarnelDevice* device, const juce::String& firmwarePath)
    : juce::DocumentWindow(
        TRANS("Software update"),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId), 0, false),
      page(std::make_unique<component::UpdateComponent>())
{
    page->setSize(component::updateLayout::pageWidth, component::updateLayout::pageHeight);
    // The window does not own the page; the unique_ptr member does. clearContentComponent in the
    // destructor therefore detaches the page before that member deletes it.
    setContentNonOwned(page.get(), false);
    placeUpdateWindow(*this);
    enterModalState(true, nullptr, true);
    startTimer(timerIntervalMs);
    // progress and status are passed by address, so the thread writes them while the timer reads
    // them.
    flashingThread = std::make_unique<component::UpdateThread>(device, firmwarePath, &progress, &status);
    flashingThread->startThread();
}

LocalUpdateWindow::~LocalUpdateWindow()
{
    stopTimer();
    // The timer stops first so that no tick touches the thread while it goes. The thread goes
    // before the content is cleared, since it still writes the values the page shows.
    flashingThread.reset();
    clearContentComponent();
}

void LocalUpdateWindow::timerCallback()
{
    if (flashingThread != nullptr && flashingThread->isThreadRunning())
    {
        page->setProgressPercent(progress.load());
        return;
    }
    if (flashingThread != nullptr)
    {
        // The thread may have ended between two ticks: its last progress goes with the outcome.
        page->setProgressPercent(progress.load());
        flashingThread.reset();
        // Only a status other than ok is shown, and the button then reads Close instead of its own
        // text.
        if (status != component::UpdateThread::ok)
        {
            page->setStatusText(status);
            page->getButton().setButtonText(TRANS("Close"));
        }
        page->getButton().setVisible(true);
        return;
    }
    if (page->isRelaunchRequested())
    {
        // The window goes after this callback has returned (never inside its own timer), then
        // the program starts again.
        stopTimer();
        closeUpdateWindowSoon(*this, relaunchAndQuit);
    }
}
} // namespace varnel::update
