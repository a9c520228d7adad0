#pragma once
// The program's one top-level window: loads the translations of the user's
// language, holds the main component, keeps its client area within limits
// taken from the display and the shown page (with the page's aspect ratio),
// refits after display changes, owns the tray icon, and only minimises when
// its close button is pressed.
//
// Where the system resizes the native frame without asking the constrainer (a
// window manager on Linux), a size it chose is brought back within the limits
// and the aspect ratio once the user lets go of the edge.

#include "app/shell/MainComponent.h"
#include "app/shell/WindowGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace varnel
{
class QueuedEventWake;
class VarnelTray;

// Applies the size limits and the aspect ratio to the window's client area:
// the frame border is taken off before the check and added back after it.
class VarnelCustomConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    explicit VarnelCustomConstrainer(juce::BorderSize<int> frame) : frameBorder(frame) {}

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override;

    juce::BorderSize<int> getFrameBorder() const { return frameBorder; }
    void setFrameBorder(juce::BorderSize<int> frame) { frameBorder = frame; }

private:
    juce::BorderSize<int> frameBorder;
};

class MainWindow final : public juce::DocumentWindow, private juce::Timer
{
public:
    // Builds the window with the program's own devices and the given pages.
    MainWindow(const juce::String& name, std::unique_ptr<DevicePageFactory> pages);
    MainWindow(const juce::String& name, MainComponent::Services services);
    ~MainWindow() override;

    // Minimises; the program goes on running in the tray.
    void closeButtonPressed() override;

    // Measures the display and stores the limits and the content size.
    void computeWindowLimits();
    // The page changed: keep its aspect ratio and new limits.
    void setContentSize(int width, int height);
    // Moves the window, frame included, into the user area of its display when
    // it reaches past it (a window larger than the area keeps to its top-left).
    void keepWithinDisplay();

    void showDevice(DeviceKind kind);
    DeviceKind getShownDevice() const;
    // Nothing when there is no main component.
    std::optional<int> getConnectedDevices() const;

    MainComponent* getMainComponent() const { return mainComponent; }
    VarnelTray* getTrayIcon() const { return trayIcon.get(); }
    VarnelCustomConstrainer* getCustomConstrainer() const { return constrainer.get(); }
    WindowLimits getLimits() const { return limits; }
    PixelSize getWantedContentSize() const { return contentSize; }
    bool isRefitPending() const { return refitPending; }

    // The delay after the last size change before a size the system chose is checked.
    static constexpr int settleDelayMs = 100;

private:
    class SizeSettler;

    void resized() override;
    void moved() override;
    void timerCallback() override;
    // Follows the display and the minimised window (every half second or so).
    void followWindowState();
    // After a call that waited for the display, and now and then.
    void wakeQueuedEvents();
    // Applies the constrainer to a size the system gave the window.
    void settleSize();
    juce::BorderSize<int> nativeFrame() const;
    void passLimitsToConstrainer();
    PixelSize measureDisplay() const;

    bool refitPending = false;
    PixelSize displaySize;
    WindowLimits limits{{600, 300}, {600, 300}};
    PixelSize contentSize{600, 300};
    MainComponent* mainComponent = nullptr;
    std::unique_ptr<VarnelTray> trayIcon;
    std::unique_ptr<VarnelCustomConstrainer> constrainer;
    std::unique_ptr<SizeSettler> sizeSettler;
    // So that the window hears of every size and place it is given (X11).
    std::unique_ptr<QueuedEventWake> eventWake;
    juce::Rectangle<int> lastBounds;         // after the last move or size change
    juce::Rectangle<int> boundsBeforeResize; // before the last size change
    bool minimisedByClose = false;
    bool pageChangedWhileMinimised = false;
    DeviceKind shownKindAtMinimise = DeviceKind::none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};
} // namespace varnel
