/*
 * Builds the tray menu from a bitmask of connected device kinds and acts on the icon's clicks and
 * the menu's choices. The menu is first laid out as plain entries, then turned into a translated
 * juce::PopupMenu. Each time it is built, the count is refreshed from the main window. A right
 * click only starts a short timer, and the timer's callback shows the menu asynchronously. The
 * choice reaches the static result handler with a SafePointer, so a window deleted while the menu
 * was open is noticed.
 */
#include "app/shell/TrayIcon.h"

#include "app/shell/DeviceKind.h"
#include "app/shell/MainWindow.h"

namespace varnel
{
std::vector<TrayMenuEntry> trayMenuEntries(int connectedDevices)
{
    using Type = TrayMenuEntry::Type;
    std::vector<TrayMenuEntry> entries;
    const bool marsk = containsKind(connectedDevices, DeviceKind::marsk);
    const bool pello = containsKind(connectedDevices, DeviceKind::pello);
    if (marsk)
    {
        entries.push_back({Type::sectionHeader, "MARSK", 0});
        entries.push_back({Type::item, "Show mixer panel", trayMenu::showMarsk});
        entries.push_back({Type::separator, {}, 0});
    }
    if (pello)
    {
        entries.push_back({Type::sectionHeader, "PELLO", 0});
        entries.push_back({Type::item, "Show mixer panel", trayMenu::showPello});
        entries.push_back({Type::separator, {}, 0});
    }
    // With neither kind counted, the menu holds a general header, a separator and Quit: 0 gives
    // three entries, and both kinds give seven.
    if (!marsk && !pello)
    {
        entries.push_back({Type::sectionHeader, "VARNEL KORVANE", 0});
        entries.push_back({Type::separator, {}, 0});
    }
    entries.push_back({Type::item, "Quit", trayMenu::quit});
    return entries;
}

juce::PopupMenu buildTrayMenu(int connectedDevices)
{
    juce::PopupMenu menu;
    for (const auto& entry : trayMenuEntries(connectedDevices))
    {
        switch (entry.type)
        {
            case TrayMenuEntry::Type::sectionHeader: menu.addSectionHeader(juce::translate(entry.text)); break;
            case TrayMenuEntry::Type::item: menu.addItem(entry.itemId, juce::translate(entry.text), true, false); break;
            case TrayMenuEntry::Type::separator: menu.addSeparator(); break;
        }
    }
    return menu;
}

VarnelTray::VarnelTray(MainWindow& window) : mainWindow(window) {}

VarnelTray::~VarnelTray()
{
    stopTimer();
}

void VarnelTray::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        // The menu does not open inside the mouse handler; timerCallback shows it 100 ms later and
        // stops the timer so it opens once.
        startTimer(100);
        return;
    }
    mainWindow.setMinimised(false);
    mainWindow.toFront(true);
}

juce::PopupMenu VarnelTray::makeMenu()
{
    // When the window cannot count (no main component), the last known count is kept, starting at
    // 0.
    if (const auto counted = mainWindow.getConnectedDevices())
        connectedDevices = *counted;
    return buildTrayMenu(connectedDevices);
}

void VarnelTray::timerCallback()
{
    stopTimer();
    juce::Component::SafePointer<MainWindow> window(&mainWindow);
    makeMenu().showMenuAsync(juce::PopupMenu::Options().withMousePosition(),
                             [window](int result) { trayMenuResult(result, window); });
}

void VarnelTray::trayMenuResult(int result, juce::Component::SafePointer<MainWindow> window)
{
    if (result == trayMenu::quit)
    {
        // Quit goes through the application's quit request, so it works even when the window is
        // already gone.
        if (auto* application = dynamic_cast<juce::JUCEApplication*>(juce::JUCEApplicationBase::getInstance()))
            application->systemRequestedQuit();
        return;
    }
    if (window == nullptr)
        return;

    const auto wanted = result == trayMenu::showMarsk   ? DeviceKind::marsk
                        : result == trayMenu::showPello ? DeviceKind::pello
                                                        : DeviceKind::none;
    if (wanted == DeviceKind::none)
        return;
    // Picking the kind not shown switches the page; picking the shown one only restores the window
    // and raises it.
    if (window->getShownDevice() != wanted)
    {
        window->showDevice(wanted);
        return;
    }
    window->setMinimised(false);
    window->toFront(true);
}
} // namespace varnel
