#pragma once
// The content of the main window: shows the page of one connected interface
// (the MARSK before the PELLO) or the label "No VARNEL device connected!",
// scales it to the window, owns the device lists through its device
// directory, and follows USB arrival and removal on the message thread
// without ever waiting there: an arrived device is looked at once a timer
// has given it time to come up.

#include "app/shell/DeviceDirectory.h"
#include "app/shell/DeviceKind.h"
#include "app/shell/DevicePage.h"
#include "app/shell/MessageThreadHandover.h"
#include "app/shell/WindowGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

namespace varnel
{
class MainWindow;

class MainComponent final : public juce::Component, private juce::Timer
{
public:
    // Unscaled sizes of what can be shown.
    static constexpr PixelSize marskPageSize{1304, 730};
    static constexpr PixelSize pelloPageSize{773, 396};
    static constexpr PixelSize labelSize{600, 300};
    // How long an arrived device is given to come up before its kind's list is rebuilt.
    static constexpr int arrivalSettleMs = 5000;

    // What the component works with; the program's own by default, tests
    // give their own.
    struct Services
    {
        std::unique_ptr<DeviceDirectory> devices;
        std::unique_ptr<DevicePageFactory> pages;
        // The time between the last arrival report and the look at the arrived devices.
        int arrivalWaitMs = arrivalSettleMs;
    };
    // The program's devices and the given pages (made by the layer above, which
    // knows the page classes), with the 5 s wait after an arrival.
    static Services programServices(std::unique_ptr<DevicePageFactory> pages);

    // Scans both kinds, shows the first page and starts the hot-plug watcher.
    // The window may be null (then nothing is done to a window).
    MainComponent(MainWindow* window, Services services);
    ~MainComponent() override;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    // Replaces the shown page by a page of the given kind (the kind that is
    // not shown). The kind's list is scanned first; when it holds no device
    // the shown page stays, and without a page the label at its normal size.
    void showDevice(DeviceKind kind);
    DeviceKind getShownDevice() const { return shownKind; }
    // The set of kinds with a device counted (kindBit).
    int getConnectedDevices() const;
    // The unscaled size of what is shown.
    PixelSize getContentSize() const { return pageSize; }
    void bringWindowToFront();

    // Stops the hot-plug watcher; a report being handed over is dropped.
    void stopUsbDetection();
    // Replaces the watcher by a new one.
    void startUsbDetection();
    bool isWatchingUsb() const { return watcher != nullptr; }

    // Handles one hot-plug report on the message thread, and returns at once:
    // open modal windows are dismissed, a removal is followed at once, and an
    // arrival is only noted and (re)starts the wait, at whose end every noted
    // arrival is looked at, oldest first.
    void handleHotPlugEvent(HotPlugEvent event);
    // Ends the wait now: looks at the noted arrivals (the timer's end does this).
    void endArrivalWait();
    // The kinds of the arrivals noted and not yet looked at, oldest first.
    const std::vector<DeviceKind>& getPendingArrivals() const { return pendingArrivals; }

    int countOf(DeviceKind kind) const;
    float getScale() const { return scale; }
    // The shown page's component, or null while the label is shown.
    juce::Component* getShownPage() const;
    const juce::Label& getLabel() const { return label; }

private:
    struct Placement
    {
        PixelSize size;
        juce::Point<int> windowPosition;
    };

    // Empties and refills the kind's list, updates its count and returns it.
    int scan(DeviceKind kind);
    // Builds the page of the kind on the first device of its list; false when
    // the list is empty or there is no page for the kind.
    bool buildPage(DeviceKind kind);
    void deleteShownPage();
    void showLabel();
    // Applies the scale to the page or lays the label out.
    void layoutShown();
    // Tells the window the new unscaled size and takes the scaled size.
    void fitToPage();
    void handleRemoval(DeviceKind kind);
    void timerCallback() override;
    juce::Rectangle<int> displayUserArea() const;
    int& countRef(DeviceKind kind);
    Placement& placementOf(DeviceKind kind);

    MainWindow* mainWindow;
    Services services;
    std::unique_ptr<DevicePage> page;
    DeviceKind shownKind = DeviceKind::none;
    PixelSize pageSize = labelSize;
    Placement marskPlacement{marskPageSize, {}};
    Placement pelloPlacement{pelloPageSize, {}};
    std::shared_ptr<MessageThreadHandover> handover; // shared with the watcher's callback
    std::unique_ptr<HotPlugWatcher> watcher;
    float scale = 1.0f;
    std::optional<PixelSize> previousSize;
    juce::Label label;
    int pelloCount = 0;
    int marskCount = 0;
    std::vector<DeviceKind> pendingArrivals;
    bool firstFrameLogged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
} // namespace varnel
