#include "app/shell/KorvaneApplication.h"

#include "app/toolkit/Fonts.h"

#include "app/ApplicationSettings.h"
#include "app/Instance.h"

#include <spdlog/spdlog.h>

namespace varnel
{
KorvaneApplication::KorvaneApplication(std::unique_ptr<DevicePageFactory> pageFactory)
    : pages(std::move(pageFactory)), instanceLock(instanceText)
{
}

KorvaneApplication::~KorvaneApplication()
{
    instanceLock.exit();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    lookAndFeel.reset();
    mainWindow.reset();
}

const juce::String KorvaneApplication::getApplicationName()
{
    return juce::translate("VARNEL KORVANE");
}

const juce::String KorvaneApplication::getApplicationVersion()
{
    return "5.2.1";
}

bool KorvaneApplication::moreThanOneInstanceAllowed()
{
    // The instance lock decides, not the framework.
    return true;
}

void KorvaneApplication::initialise(const juce::String& commandLine)
{
    component::useBuiltInFontsOnly();
    auto newLookAndFeel = std::make_unique<KVLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel(newLookAndFeel.get());
    lookAndFeel = std::move(newLookAndFeel);

    // Nowhere to show the window (no display to connect to, as when started outside a desktop
    // session): say so and end, rather than fail at the first question about the screen.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        spdlog::error("no display to show the window on: {} ends", getApplicationName().toStdString());
        setApplicationReturnValue(1);
        quit();
        return;
    }

    lockHeld = instanceLock.tryEnter();
    if (mustQuitAsSecondInstance(lockHeld, commandLine))
        quit();

#if JUCE_WINDOWS
    // Only there does the framework paint a window at its display's vertical blanks.
    painter = std::make_unique<PaintWithoutVBlank>();
#endif
    // Built even by a second instance that quits: the framework then skips
    // the message loop and shuts down at once.
    mainWindow.reset();
    mainWindow = std::make_unique<MainWindow>(getApplicationName(), std::move(pages));
}

void KorvaneApplication::shutdown()
{
    if (lockHeld)
        instanceLock.exit();
    lockHeld = false;
    auto window = std::move(mainWindow);
    window.reset();
    painter.reset();
    ApplicationSettings::deleteInstance();
}

void KorvaneApplication::systemRequestedQuit()
{
    quit();
}

bool KorvaneApplication::backButtonPressed()
{
    return false;
}
} // namespace varnel
