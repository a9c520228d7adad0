#pragma once
// The program's icon in the system tray: a left click brings the main window
// back, a right click opens a menu of the connected device kinds (switching
// the window to the other kind's page) and "Quit", the way to end the program.

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

namespace varnel
{
class MainWindow;

// Menu item ids of the tray menu.
namespace trayMenu
{
inline constexpr int showMarsk = 1;
inline constexpr int showPello = 2;
inline constexpr int quit = 4;
} // namespace trayMenu

struct TrayMenuEntry
{
    enum class Type
    {
        sectionHeader,
        item,
        separator
    };
    Type type = Type::separator;
    juce::String text; // untranslated
    int itemId = 0;
    friend bool operator==(const TrayMenuEntry&, const TrayMenuEntry&) = default;
};

// The entries of the menu for a set of counted kinds (kindBit), in order.
std::vector<TrayMenuEntry> trayMenuEntries(int connectedDevices);

// The menu of those entries, every text translated.
juce::PopupMenu buildTrayMenu(int connectedDevices);

class VarnelTray final : public juce::SystemTrayIconComponent, private juce::Timer
{
public:
    explicit VarnelTray(MainWindow& window);
    ~VarnelTray() override;

    void mouseDown(const juce::MouseEvent& event) override;

    // What the menu's choice does, also after the window is gone (then only
    // "Quit" acts).
    static void trayMenuResult(int result, juce::Component::SafePointer<MainWindow> window);

    // Builds the menu as the right click shows it, from the window's counts.
    juce::PopupMenu makeMenu();
    int getConnectedDevices() const { return connectedDevices; }

private:
    void timerCallback() override;

    MainWindow& mainWindow;
    int connectedDevices = 0;
};
} // namespace varnel
