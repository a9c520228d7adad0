#pragma once
// The page of one connected PELLO: header, monitor panel, input and output strips, captions and
// status line over the device's parameter tree, polled every 20 ms; covered by the firmware
// banner when the device runs in firmware-download mode or its firmware is not newer than
// the expected version.
//
// Lifetime: the main component owns the page and the device list owns the device; the page is
// deleted before the device (the main component stops its polling first). The page owns its
// tree, which its widgets are bound to, and the slots of the windows its strips and caption
// open, its last members; its destructor closes those windows and the header's settings window
// before any other part of the page goes. Everything runs on the message thread.

#include "app/Tooltips.h"
#include "app/toolkit/ChannelsCaption.h"
#include "app/toolkit/Component.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Overlays.h"
#include "app/toolkit/StatusBar.h"
#include "app/toolkit/TextButton.h"
#include "app/toolkit/WindowSlot.h"
#include "app/update/UpdatablePage.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateServer.h"
#include "device/pello/PelloDevice.h"
#include "model/Identity.h"
#include "ui/page/FirmwareBanner.h"
#include "ui/page/PageUpdates.h"
#include "ui/page/PagePolling.h"
#include "ui/pello/CaptionInputChannel.h"
#include "ui/pello/FirstRunTour.h"
#include "ui/pello/InputChannelPanel.h"
#include "ui/pello/MainHeaderPanel.h"
#include "ui/pello/MonitorPanel.h"
#include "ui/pello/OutputChannelPanel.h"
#include "ui/pello/PelloLayout.h"
#include "ui/pello/PelloWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace varnel::component::pello
{
// The firmware the page was made for; the page opens only for firmware strictly newer.
inline constexpr const char* kExpectedPelloFirmware = "1.0.6";

// True when the version text is three numbers above the expected firmware.
bool isPelloFirmwareAccepted(const juce::String& firmwareVersion);

// The texts of the measurement banner, by kind: 0 auto-gain, 1 denoise, others auto-setup.
enum class MeasurementKind
{
    autoGain = 0,
    denoise = 1,
    autoSetup = 2,
};

class PelloComponent : public Component,
                       public juce::Timer,
                       public Distributor,
                       public ref::Identity,
                       public DeviceRoot,
                       public tooltips::TooltipDisplayComponent,
                       public update::UpdatablePage
{
public:
    static constexpr int pollIntervalMs = PagePolling::intervalMs;
    static constexpr int updateCheckTicks = PageUpdates::automaticCheckTicks; // 30 s of polling

    // The device may be null (nothing is polled). The update site is the maker's unless tests
    // point the page elsewhere.
    PelloComponent(VRN::Pello::PelloDevice* device, bool applicationMode, juce::String updateSite = update::baseUrl);
    ~PelloComponent() override;

    // ---- juce::Component ----
    void paint(juce::Graphics& g) override;
    void resized() override;

    // ---- the poll cycle ----
    void timerCallback() override;

    // ---- DeviceRoot, tooltips, update windows ----
    tree::ParameterTree& getParameterTree() override { return parameterTree; }
    void displayTooltip(const juce::String& text) override;
    std::atomic<bool>& getUpdateFlag() override { return updates.flag(); }
    // Stops polling and the main component's hot-plug watcher for the rest of this run.
    void suspendForFirmwareUpdate() override;

    // ---- what the panels and windows use ----
    // Stops the poll timer and lets the device settle for 40 ms.
    void stopPolling();
    // Synchronises once (sending pending changes and commands), waits 40 ms and restarts the
    // timer. A device error is logged, the timer restarts all the same and the next tick retries.
    void resumePolling();
    // Puts the one-shot command word into the device's pending commands between stopPolling
    // and resumePolling, which sends it at once when the device answers.
    void sendCommand(VRN::Pello::APIv1::Command command);
    // Puts the command word into the device's pending commands for the next tick to send.
    void queueCommand(VRN::Pello::APIv1::Command command);
    // A command word (a measurement's start among them) waits in the device's pending commands.
    bool commandWaitsToBeSent() const override;
    // Switches the device's USB mode at once; the device then restarts. Nothing when the device
    // already runs in that mode. Throws std::runtime_error for a value of neither mode, before
    // anything is written. False when the device could not be told.
    bool setDeviceMode(VRN::Pello::PelloDeviceMode mode);
    // Shows (by kind's text) or hides the banner over the input strips and disables or enables
    // the caption's Autosetup button.
    void showMeasurementBanner(bool on, MeasurementKind kind);
    // ---- the first-run tour ----
    // Starts the tour at its welcome step (only on a page that runs the device's application).
    void startTour();
    // Shows tour step n; 0, and 6 and above, hide the tour.
    void setOnboardingStep(int n);
    // "Next" or "Finish" on step n: the welcome's choices are stored, the last step ends the tour.
    void onOnboardingNext(int n);
    // "Skip": hides the tour for good.
    void skipOnboarding();
    FirstRunTour& getTour() noexcept { return tour; }

    VRN::Pello::PelloDevice* getDevice() const noexcept { return device; }
    VRN::Pello::PelloDeviceMode getDeviceMode() const noexcept { return deviceMode; }
    const juce::String& getFirmwareVersion() const noexcept { return firmwareVersion; }
    const juce::String& getApplicationVersion() const noexcept { return updates.applicationVersion(); }
    bool isApplicationMode() const noexcept { return applicationMode; }
    bool isFirmwareOk() const noexcept { return firmwareOk; }
    // The firmware banner covers the page.
    bool isBannerShown() const noexcept { return !(applicationMode && firmwareOk); }
    // The device was synchronised once and the tree is built and bound.
    bool isLive() const { return polling.isLive(); }
    int getUpdateCheckCountdown() const noexcept { return updates.countdown(); }
    update::UpdateChecker& getUpdateChecker() { return updates.checker(); }
    // Where the page's update checks ask (the settings window's checker asks there too).
    const juce::String& getUpdateSite() const noexcept { return updates.site(); }

    // The panels, for the tour and the tests.
    MainHeaderPanel& getHeader() noexcept { return header; }
    CaptionInputChannel& getInputsCaption() noexcept { return inputsCaption; }
    InputChannelPanel& getInputStrip(int channel) noexcept { return channel == 0 ? microphoneStrip : instrumentStrip; }
    OutputChannelPanel& getOutputStrip(OutputKind kind) noexcept;
    MonitorPanel& getMonitorPanel() noexcept { return monitorPanel; }
    StatusBar& getStatusBar() noexcept { return statusBar; }
    DarkOverlayWithLabel& getMeasurementBanner() noexcept { return measurementBanner; }
    juce::Component* getChild(layout::Area area) noexcept;
    std::array<DarkOverlay, layout::overlayCount>& getOverlays() noexcept { return overlays; }
    VarnelTextButton& getUpdateFirmwareButton() noexcept { return banner.getUpdateFirmwareButton(); }
    VarnelTextButton& getManualUpdateButton() noexcept { return banner.getManualUpdateButton(); }
    VarnelTextButton& getCancelButton() noexcept { return banner.getCancelButton(); }
    const juce::Label& getBannerTitle() const noexcept { return banner.getTitle(); }

    // ---- the banner's buttons ----
    void onUpdateFirmwareClicked();
    void onManualUpdateClicked();
    void onFirmwareFileChosen(const juce::FileChooser& chooser);
    void onCancelFirmwareUpdate();

private:
    // What this model adds to the shared poll cycle: its tree, the input lock of a device that
    // runs at 96 kHz when the tree is built, and before each synchronisation the reactions to
    // what the previous one read.
    PollSteps pollSteps();
    void readDeviceFacts();
    void showFirmwareBanner();
    void followSampleRateOfNewTree();
    void bringWindowForwardOnButtonPress();
    void followDeviceMeasurement();
    void followHighSampleRate();
    void lockInputsForHighRate(bool locked);
    void bringWindowToFront();
    void closeWindows();
    void sendPendingCommand();

    tree::ParameterTree parameterTree;
    tooltips::TooltipStore tooltipStore;
    tooltips::TooltipKey tooltipSection;
    ChannelsCaption outputsCaption;
    ChannelsCaption monitoringCaption;
    CaptionInputChannel inputsCaption;
    MainHeaderPanel header;
    InputChannelPanel microphoneStrip;
    InputChannelPanel instrumentStrip;
    OutputChannelPanel loopbackStrip;
    OutputChannelPanel speakerStrip;
    OutputChannelPanel headphoneStrip;
    MonitorPanel monitorPanel;
    StatusBar statusBar;
    VRN::Pello::PelloDevice* device;
    bool applicationMode;
    bool firmwareOk = false;
    std::array<DarkOverlay, layout::overlayCount> overlays;
    DarkOverlayWithLabel measurementBanner{juce::String()};
    juce::String settingsSection{"general"};
    bool deviceMeasurementShown = false;
    juce::String firmwareVersion;
    VRN::Pello::PelloDeviceMode deviceMode = VRN::Pello::PelloDeviceMode::normal;
    int sampleRate = 0;
    PageUpdates updates;
    FirmwareBanner banner;
    FirstRunTour tour;
    PagePolling polling{*this, device, applicationMode, updates, settingsSection, "PELLO", pollSteps()};

public:
    // What the page's measurement and wizard windows show: the program's own unless a test sets
    // others on the page it builds.
    WindowContents windowContents = realWindowContents();

    // The one open window of each kind for the whole page, opened by the strips and the caption.
    // Last, so that they go first.
    WindowSlot<AutoSetupWindow> autoSetupWindow;
    WindowSlot<AutoGainWindow> autoGainWindow;
    WindowSlot<DenoiseWindow> denoiseWindow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PelloComponent)
};

// The page behind a device root; null when the root is another page or none.
PelloComponent* asPelloComponent(DeviceRoot* root);
} // namespace varnel::component::pello
