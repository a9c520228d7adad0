#pragma once
// The page of one connected MARSK: header, group captions, the two input strips with their
// stereo link, the six strips of aux, mobile and playback channels, the two mix panels, the
// seven output strips and the status line, over the device's parameter tree, polled every
// 20 ms; covered by the firmware banner when the device runs its firmware-download image or
// its firmware is not newer than the expected version.
//
// Lifetime: the main component owns the page and the device list owns the device; the page is
// deleted before the device (the main component stops its polling first). The page owns its
// tree, which its widgets are bound to; the tree is its first member and goes last, after every
// widget and window bound to it. Its destructor closes the auto-setup wizard and the header's
// settings window before any other part of the page goes. Everything runs on the message thread.

#include "app/Tooltips.h"
#include "app/toolkit/ChannelsCaption.h"
#include "app/toolkit/Component.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Label.h"
#include "app/toolkit/Overlays.h"
#include "app/toolkit/Panel.h"
#include "app/toolkit/PopupWindow.h"
#include "app/toolkit/StatusBar.h"
#include "app/toolkit/TextButton.h"
#include "app/update/UpdatablePage.h"
#include "app/update/UpdateChecker.h"
#include "app/update/UpdateServer.h"
#include "device/marsk/MarskDevice.h"
#include "model/Identity.h"
#include "ui/page/FirmwareBanner.h"
#include "ui/page/PageUpdates.h"
#include "ui/page/PagePolling.h"
#include "ui/marsk/CommonChannelPanel.h"
#include "ui/marsk/InputChannelPanel.h"
#include "ui/marsk/MainHeader.h"
#include "ui/marsk/MarskLayout.h"
#include "ui/marsk/MixerPanel.h"
#include "ui/marsk/OutputChannelPanel.h"
#include "ui/marsk/StereoLink.h"
#include "ui/marsk/Tour.h"
#include "ui/wizards/MarskAutoSetupWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace varnel::component::marsk
{
// The firmware the page was made for; the page opens only for firmware strictly newer.
inline constexpr const char* kExpectedMarskFirmware = "2.2.4";

// True when the version text is three numbers above the expected firmware.
bool isMarskFirmwareAccepted(const juce::String& firmwareVersion);

class MarskComponent : public Component,
                       public juce::Timer,
                       public Distributor,
                       public ref::Identity,
                       public DeviceRoot,
                       public tooltips::TooltipDisplayComponent,
                       public update::UpdatablePage,
                       public AutoSetupHost
{
public:
    static constexpr int pollIntervalMs = PagePolling::intervalMs;
    static constexpr int updateCheckTicks = PageUpdates::automaticCheckTicks; // 30 s of polling

    // The device may be null (nothing is polled). The update site is the maker's unless tests
    // point the page elsewhere.
    MarskComponent(VRN::Marsk::MarskDevice* device, bool applicationMode, juce::String updateSite = update::baseUrl);
    ~MarskComponent() override;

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

    // ---- what the main component, the header and the windows use ----
    // Stops the poll timer for good and lets a running device request settle for 40 ms.
    void stopPolling();
    // Shows the first step of the first-run tour, whatever the settings say (application mode).
    void startOnboarding();

    // ---- the first-run tour ----
    // Puts the tour's widgets on the page, hidden; once, in application mode.
    void createOnboardingOverlay();
    // Shows step n; 0, and 7 or more, hide the tour.
    void setOnboardingStep(int n);
    // Next (Finish on the last step) at step n; the welcome stores its two choices first.
    void onOnboardingNext(int n);
    // Hides the tour and stores that it ran.
    void skipOnboarding();
    FirstRunTour& getTour() noexcept { return tour; }

    VRN::Marsk::MarskDevice* getDevice() const noexcept { return device; }
    const juce::String& getFirmwareVersion() const noexcept { return firmwareVersion; }
    const juce::String& getApplicationVersion() const noexcept { return updates.applicationVersion(); }
    bool isApplicationMode() const noexcept { return applicationMode; }
    bool isFirmwareAccepted() const noexcept { return firmwareAccepted; }
    // The firmware banner covers the page.
    bool isBannerShown() const noexcept { return !(applicationMode && firmwareAccepted); }
    // The device was synchronised once and the tree is built and bound.
    bool isLive() const { return polling.isLive(); }
    int getUpdateCheckCountdown() const noexcept { return updates.countdown(); }
    update::UpdateChecker& getUpdateChecker() { return updates.checker(); }
    const juce::String& getUpdateSite() const noexcept { return updates.site(); }

    // The one auto-setup wizard of the page, opened by either input strip's "Autosetup" button.
    AutoSetupWindowHolder& getAutoSetupWindows() override { return autoSetupWindows; }

    // The children, for the tour and the tests.
    MainHeader& getHeader() noexcept { return header; }
    juce::Component* getChild(layout::Region region) noexcept;
    InputChannelPanel& getInputStrip(int index) noexcept { return inputStrips[static_cast<std::size_t>(index)]; }
    CommonChannelPanel& getCommonStrip(int index) noexcept { return commonStrips[static_cast<std::size_t>(index)]; }
    MixerPanel& getMixPanel(int index) noexcept { return mixPanels[static_cast<std::size_t>(index)]; }
    OutputChannelPanel& getOutputStrip(int index) noexcept { return outputStrips[static_cast<std::size_t>(index)]; }
    Button& getStereoLinkButton() noexcept { return stereoLinkButton; }
    Label& getLinkCover() noexcept { return linkCover; }
    StatusBar& getStatusBar() noexcept { return statusBar; }
    std::array<DarkOverlay, layout::regionCount>& getTiles() noexcept { return tiles; }
    VarnelTextButton& getUpdateFirmwareButton() noexcept { return banner.getUpdateFirmwareButton(); }
    VarnelTextButton& getManualUpdateButton() noexcept { return banner.getManualUpdateButton(); }
    VarnelTextButton& getCancelButton() noexcept { return banner.getCancelButton(); }
    const juce::Label& getBannerTitle() const noexcept { return banner.getTitle(); }
    const std::array<juce::Label, 3>& getBannerLines() const noexcept { return banner.getLines(); }

    // ---- the banner's buttons ----
    void onUpdateFirmwareClicked();
    void onManualUpdateClicked();
    void onFirmwareFileChosen(const juce::FileChooser& chooser);
    void onCancelFirmwareUpdate();

private:
    // What this model adds to the shared poll cycle.
    PollSteps pollSteps();
    void addConnectionOverlays();
    void showFirmwareBanner();
    void deleteOpenWindows();

    tree::ParameterTree parameterTree;
    tooltips::TooltipStore tooltipStore;
    tooltips::TooltipKey tooltipSection;
    MainHeader header;
    std::array<ChannelsCaption, 5> captions;
    std::array<InputChannelPanel, 2> inputStrips;
    StereoLinkButton stereoLinkButton;
    StereoLinkCover linkCover;
    std::array<CommonChannelPanel, 6> commonStrips;
    std::array<MixerPanel, 2> mixPanels;
    std::array<OutputChannelPanel, 7> outputStrips;
    StatusBar statusBar;
    EmptyPanel fillerA;
    EmptyPanel fillerB;
    VRN::Marsk::MarskDevice* device;
    bool applicationMode;
    bool firmwareAccepted = false;
    std::array<DarkOverlay, layout::regionCount> tiles;
    FirstRunTour tour{*this, tiles, statusBar,
                      FirstRunTour::Actions{[this](int n) { setOnboardingStep(n - 1); },
                                            [this](int n) { onOnboardingNext(n); }, [this] { skipOnboarding(); }}};
    juce::String settingsSection{"general"};
    juce::String firmwareVersion{"0.0.0"};
    PageUpdates updates;
    FirmwareBanner banner;
    PagePolling polling{*this, device, applicationMode, updates, settingsSection, "MARSK", pollSteps()};
    // Last, so that it goes first: the wizard and what a wizard left to watch are bound to the
    // tree below the input strips, and keep the page.
    AutoSetupWindowHolder autoSetupWindows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MarskComponent)
};

// The page behind a device root; null when the root is another page or none.
MarskComponent* asMarskComponent(DeviceRoot* root);
} // namespace varnel::component::marsk
