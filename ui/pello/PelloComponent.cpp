/*
 * Builds and runs the whole PELLO page. It holds the captions, input strips, output strips,
 * monitor panel, header, status bar and measurement banner, gives each a sub-range of the page's
 * tooltip block from 2000 to 3000, and lays them out from the layout tables. In application mode
 * with a device it synchronises, starts polling and reads the firmware version and mode. The
 * update state, the firmware banner and the onboarding tour work on top of this and share the
 * overlay tiles and the settings section. Device commands are written into the device's trigger
 * area while polling is stopped. Destruction ends polling and closes the windows before the
 * members go.
 */
#include "ui/pello/PelloComponent.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/UserFolders.h"
#include "app/VersionComparison.h"
#include "app/update/ProgramActions.h"
#include "device/pello/PelloDevice.h"
#include "model/StateIds.h"
#include "app/toolkit/Palette.h"
#include "ui/pello/PelloImages.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;
namespace api = VRN::Pello::APIv1;
namespace art = pageImages::names;

// The page's block of tooltip numbers and the sub-blocks of its children.
constexpr int tooltipBase = 2000;
// Sub-ranges are taken from this block relative to its start, e.g. range(100, 200) for the
// microphone strip.
constexpr int tooltipEnd = 3000;
} // namespace

bool isPelloFirmwareAccepted(const juce::String& firmwareVersion)
{
    return isVersionLower(kExpectedPelloFirmware, firmwareVersion);
}

PelloComponent* asPelloComponent(DeviceRoot* root)
{
    // Null for any device root of another kind. The header relies on this to decide whether a
    // settings window can be built.
    return dynamic_cast<PelloComponent*>(root);
}

// The tour's first callback passes step - 1 to setOnboardingStep; the other two go to
// onOnboardingNext and skipOnboarding.
PelloComponent::PelloComponent(VRN::Pello::PelloDevice* deviceToShow, bool runsApplication, juce::String site)
    : ref::Identity(ids::Main), tooltipSection(tooltipBase, tooltipEnd, &tooltipStore),
      outputsCaption(juce::translate("Outputs"), pageImages::image(art::outputsCaption)),
      monitoringCaption(juce::translate("Monitoring"), pageImages::image(art::monitoringCaption)),
      inputsCaption(tooltipSection.range(1, 2), ref::PropertyPathList{ref::PropertyPath()}, this,
                    juce::translate("Inputs"), pageImages::image(art::inputsCaption),
                    pageImages::buttonImages(art::autosetupButton)),
      header(tooltipSection.range(300, 400), this, pageImages::image(art::header), [this] { startTour(); }),
      microphoneStrip(tooltipSection.range(100, 200), ref::PropertyPathList(ids::Microphone), {}, this, 0),
      instrumentStrip(tooltipSection.range(200, 300), ref::PropertyPathList(ids::Instrument), {}, this, 1),
      loopbackStrip(tooltipSection.range(370, 380), ref::PropertyPath(ids::Loopback), {},
                    pageImages::image(art::loopbackStrip), OutputKind::loopback),
      speakerStrip(tooltipSection.range(380, 390), ref::PropertyPath(ids::Speaker), {},
                   pageImages::image(art::speakerStrip), OutputKind::speaker),
      headphoneStrip(tooltipSection.range(390, 400), ref::PropertyPath(ids::Headphone), {},
                     pageImages::image(art::headphoneStrip), OutputKind::headphone),
      monitorPanel(tooltipSection.range(400, 410), ref::PropertyPathList(ids::Monitor), {}, this),
      statusBar(pageImages::image(art::statusBar)), device(deviceToShow), applicationMode(runsApplication),
      updates(*this, deviceToShow, update::DeviceModel::pello, std::move(site)),
      tour(*this, overlays, statusBar,
           {[this](int step) { setOnboardingStep(step - 1); }, [this](int step) { onOnboardingNext(step); },
            [this] { skipOnboarding(); }})
{
    setOpaque(true);
    // Children are added in list order, so later ones sit above earlier ones when they overlap.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &header, &inputsCaption, &outputsCaption, &monitoringCaption, &microphoneStrip, &instrumentStrip,
             &loopbackStrip, &speakerStrip, &headphoneStrip, &monitorPanel, &statusBar})
        addAndMakeVisible(child);
    // The measurement banner is added hidden; showMeasurementBanner makes it visible.
    addChildComponent(measurementBanner);

    // Loads the tooltip texts for the system language, with "en" given as the second argument.
    tooltipStore.load(systemLanguage(), "en");

    if (applicationMode && device != nullptr)
    {
        // A device error here is no reason to fail the page: the tree is built with the
        // first synchronisation that succeeds, and the ticks keep trying.
        polling.synchronise();
        // The facts are read after the first synchronisation and with polling running.
        polling.start();
        readDeviceFacts();
    }
    // Above the panels and below the firmware banner's buttons and texts.
    if (applicationMode)
        tour.addToPage();
    if (isBannerShown())
        showFirmwareBanner();

    // Uses the firmware version as read above; outside application mode it is whatever the member
    // held before.
    updates.makeChecker(firmwareVersion);
    // The page sets its own fixed size from the layout constants and keeps its position.
    setBounds(getX(), getY(), layout::pageWidth, layout::pageHeight);

    // While the firmware banner shows, neither the first-run tour nor the automatic update check
    // starts.
    if (!isBannerShown())
    {
        if (getBoolSetting(settingsSection, keys::onboardingDidNotRunYet, defaults::onboardingDidNotRunYet))
            startTour();
        updates.armAutomaticCheck(settingsSection);
    }
}

PelloComponent::~PelloComponent()
{
    // Polling ends first, so no tick runs while the windows and parts go.
    polling.end();
    updates.dismissChooser();
    // The windows end as they end any other way, while every part of the page that their end
    // touches is still there; the closing command a wizard's end leaves for the next poll goes
    // out now, as there is none (a device that is gone does not hear it, which is no fault).
    closeWindows();
    // Sending after the windows close lets a command left by a window's end still reach the
    // device.
    sendPendingCommand();
}

void PelloComponent::closeWindows()
{
    denoiseWindow.close();
    autoGainWindow.close();
    autoSetupWindow.close();
    // The settings window's end clears the update flag of a check it still runs; the header that
    // holds the window goes after the page's update state.
    header.closeSettingsWindow();
}

void PelloComponent::sendPendingCommand()
{
    // A pending command is sent by one extra synchronisation.
    if (device != nullptr && api::getCommand(device->triggers().get()) != api::Command::None)
        polling.synchronise();
}

// ---- device ----

void PelloComponent::readDeviceFacts()
{
    firmwareVersion = readFirmwareVersion(*device, firmwareVersion, "PELLO");
    try
    {
        // On failure deviceMode keeps its previous value.
        deviceMode = device->getDeviceMode();
    }
    catch (const std::runtime_error& error)
    {
        // A product id of neither mode (the firmware-download one while the device says it
        // runs its application): the page shows the normal mode.
        spdlog::warn("PELLO: unknown device mode ({})", error.what());
    }
    // Stored for the page to check later against the version just read.
    firmwareOk = isPelloFirmwareAccepted(firmwareVersion);
}

void PelloComponent::stopPolling()
{
    polling.stop();
}

void PelloComponent::resumePolling()
{
    polling.resume();
}

void PelloComponent::queueCommand(api::Command command)
{
    if (device != nullptr)
        api::setCommand(device->triggers().get(), command);
}

bool PelloComponent::commandWaitsToBeSent() const
{
    return device != nullptr && !device->triggers().isEmpty();
}

void PelloComponent::sendCommand(api::Command command)
{
    // The trigger is written while polling is stopped, so no tick runs in the middle of the write.
    stopPolling();
    queueCommand(command);
    resumePolling();
}

bool PelloComponent::setDeviceMode(VRN::Pello::PelloDeviceMode mode)
{
    using VRN::Pello::PelloDeviceMode;
    // An unrecognised mode throws even when there is no device, since this check comes first.
    if (mode != PelloDeviceMode::normal && mode != PelloDeviceMode::macosStreaming)
        throw std::runtime_error("Device mode not recognized");
    // Returns false with no device and also when the device rejects the switch. True only after
    // setDeviceMode returns normally.
    if (device == nullptr)
        return false;
    try
    {
        device->setDeviceMode(mode);
        return true;
    }
    catch (const std::runtime_error& error)
    {
        spdlog::warn("PELLO: the mode switch did not reach the device ({})", error.what());
        return false;
    }
}

void PelloComponent::suspendForFirmwareUpdate()
{
    polling.suspendForFirmwareUpdate();
}

// ---- screen ----

void PelloComponent::showMeasurementBanner(bool on, MeasurementKind kind)
{
    if (on)
    {
        // Any kind other than autoGain and denoise shows the autosetup text.
        const char* text = kind == MeasurementKind::autoGain  ? "Autogain measurement active"
                           : kind == MeasurementKind::denoise ? "Denoise measurement active"
                                                              : "Autosetup measurement active";
        measurementBanner.setText(juce::translate(text));
    }
    measurementBanner.setVisible(on);
    // The autosetup button stays disabled for as long as a measurement banner is shown.
    inputsCaption.getAutosetupButton().setEnabled(!on);
}

void PelloComponent::startTour()
{
    // The tour always starts at step 1.
    setOnboardingStep(1);
}

// Builds step n only when the tour is on the page and no firmware banner shows. Any n at or above
// tourStepCount builds step 0 instead.
void PelloComponent::setOnboardingStep(int n)
{
    // Under the firmware banner the page shows nothing else.
    if (tour.isOnPage() && !isBannerShown())
        tour.buildOnboardingStep(n >= tourStepCount ? 0 : n);
}

void PelloComponent::onOnboardingNext(int n)
{
    // The tour decides the next step and calls back into setOnboardingStep, so the same checks
    // hold.
    tour.advance(n, settingsSection, [this](int step) { setOnboardingStep(step); });
}

void PelloComponent::skipOnboarding()
{
    // The tour records the skip in the settings section and builds its follow-up step through
    // setOnboardingStep.
    tour.skipForGood(settingsSection, [this](int step) { setOnboardingStep(step); });
}

void PelloComponent::displayTooltip(const juce::String& text)
{
    // The status bar doubles as the page's tooltip display.
    statusBar.setText(text);
}

void PelloComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

juce::Component* PelloComponent::getChild(layout::Area area) noexcept
{
    using layout::Area;
    // Returns null for an area not listed. resized dereferences the result, so every area in
    // layout::placements must appear here.
    switch (area)
    {
        case Area::inputsCaption: return &inputsCaption;
        case Area::outputsCaption: return &outputsCaption;
        case Area::monitoringCaption: return &monitoringCaption;
        case Area::microphoneStrip: return &microphoneStrip;
        case Area::instrumentStrip: return &instrumentStrip;
        case Area::loopbackStrip: return &loopbackStrip;
        case Area::speakerStrip: return &speakerStrip;
        case Area::headphoneStrip: return &headphoneStrip;
        case Area::monitorPanel: return &monitorPanel;
        case Area::statusBar: return &statusBar;
        case Area::measurementBanner: return &measurementBanner;
    }
    return nullptr;
}

OutputChannelPanel& PelloComponent::getOutputStrip(OutputKind kind) noexcept
{
    // Any kind other than loopback and speaker yields the headphone strip.
    return kind == OutputKind::loopback ? loopbackStrip : kind == OutputKind::speaker ? speakerStrip : headphoneStrip;
}

void PelloComponent::resized()
{
    const auto page = getLocalBounds();
    // Each child is placed where the layout tables give its area within the page's bounds.
    for (const auto& placement : layout::placements())
        getChild(placement.area)->setBounds(layout::boundsOf(placement.area, page));
    const auto tiles = layout::overlayTiles(page);
    // Overlay i takes tile i, so the number of tiles must not exceed the number of overlays.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        overlays[i].setBounds(tiles[i]);
    // The banner's parts are placed only while the banner is shown.
    if (isBannerShown())
        banner.place({layout::banner::updateFirmware, layout::banner::manualUpdate, layout::banner::cancel,
                      layout::banner::title, layout::banner::lines});
}

// ---- firmware banner ----

void PelloComponent::showFirmwareBanner()
{
    // The three callbacks handle update firmware, manual update and cancel, in that order.
    banner.show(*this, overlays,
                {[this] { onUpdateFirmwareClicked(); }, [this] { onManualUpdateClicked(); },
                 [this] { onCancelFirmwareUpdate(); }});
}

void PelloComponent::onUpdateFirmwareClicked()
{
    updates.updateFirmware();
}

void PelloComponent::onManualUpdateClicked()
{
    // Opens a file chooser; the chosen file goes to onFirmwareFileChosen.
    updates.chooseFirmwareFile([this](const juce::FileChooser& chooser) { onFirmwareFileChosen(chooser); });
}

void PelloComponent::onFirmwareFileChosen(const juce::FileChooser& chooser)
{
    updates.flashChosenFile(chooser);
}

void PelloComponent::onCancelFirmwareUpdate()
{
    // Cancelling the firmware update quits the program.
    update::programActions().quit();
}
} // namespace varnel::component::pello
