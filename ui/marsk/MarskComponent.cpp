/*
 * Assembles the MARSK page. Each strip and panel is built from the PanelSpec for its Region, which
 * supplies its tooltip range, tree group, default name and options. getChild maps every Region
 * back to its component, so resized can place all of them from one table of region bounds. In
 * application mode with a device, the page starts polling and reads the firmware version; it then
 * either shows the firmware banner or starts the first-run tour and the update check. Destruction
 * stops polling and closes the wizard and settings windows before the members they touch go.
 */
#include "ui/marsk/MarskComponent.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/UserFolders.h"
#include "app/VersionComparison.h"
#include "app/toolkit/Palette.h"
#include "app/update/ProgramActions.h"
#include "model/StateIds.h"
#include "ui/marsk/PageChildren.h"
#include "ui/marsk/PageImages.h"
#include "ui/marsk/StripImages.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace art = pageImages::names;
using layout::Region;

// A panel's tooltip key is the page key narrowed to the spec's from-to range.
tooltips::TooltipKey keyOf(const tooltips::TooltipKey& page, const children::PanelSpec& spec)
{
    return page.range(spec.tooltipFrom, spec.tooltipTo);
}

ChannelsCaption caption(const char* text, std::string_view background)
{
    return ChannelsCaption(juce::translate(text), pageImages::image(background));
}

// Returned by value straight into the page's arrays: C++17's guaranteed copy elision builds each
// strip in place, which the non-copyable panels need.
InputChannelPanel inputStrip(const tooltips::TooltipKey& pageKey, DeviceRoot* page, Region region)
{
    const auto& spec = children::panel(region);
    return InputChannelPanel(keyOf(pageKey, spec), ref::PropertyPath(juce::Identifier(spec.group)),
                             juce::translate(spec.defaultName), page);
}

CommonChannelPanel commonStrip(const tooltips::TooltipKey& pageKey, DeviceRoot* page, Region region)
{
    const auto& spec = children::panel(region);
    return CommonChannelPanel(keyOf(pageKey, spec), ref::PropertyPath(juce::Identifier(spec.group)),
                              juce::translate(spec.defaultName), spec.narrow, page, spec.channel);
}

MixerPanel mixPanel(const tooltips::TooltipKey& pageKey, Region region)
{
    const auto& spec = children::panel(region);
    return MixerPanel(keyOf(pageKey, spec), ref::PropertyPathList{ref::PropertyPath(juce::Identifier(spec.group))},
                      juce::translate(spec.defaultName));
}

OutputChannelPanel outputStrip(const tooltips::TooltipKey& pageKey, Region region)
{
    const auto& spec = children::panel(region);
    return OutputChannelPanel(keyOf(pageKey, spec), ref::PropertyPath(juce::Identifier(spec.group)),
                              stripImages::outputIcon(spec.icon), spec.withMute);
}
} // namespace

bool isMarskFirmwareAccepted(const juce::String& firmwareVersion)
{
    return isVersionLower(kExpectedMarskFirmware, firmwareVersion);
}

MarskComponent* asMarskComponent(DeviceRoot* root)
{
    return dynamic_cast<MarskComponent*>(root);
}

MarskComponent::MarskComponent(VRN::Marsk::MarskDevice* deviceToShow, bool runsApplication, juce::String site)
    : ref::Identity(ids::Main), tooltipSection(children::pageTooltipFirst, children::pageTooltipLast, &tooltipStore),
      header(tooltipSection.range(children::headerTooltipFrom, children::headerTooltipTo), this,
             [this] { startOnboarding(); }),
      captions{caption("Hardware inputs", art::hardwareInputsCaption),
               caption("Software channels", art::softwareChannelsCaption),
               caption("Master mixes", art::masterMixesCaption),
               caption("Loopback channels", art::loopbackChannelsCaption),
               caption("Hardware outputs", art::hardwareOutputsCaption)},
      inputStrips{inputStrip(tooltipSection, this, Region::input1), inputStrip(tooltipSection, this, Region::input2)},
      stereoLinkButton(tooltipSection.single(children::stereoLinkTooltip)),
      commonStrips{
          commonStrip(tooltipSection, this, Region::auxIn), commonStrip(tooltipSection, this, Region::mobileIn),
          commonStrip(tooltipSection, this, Region::out12), commonStrip(tooltipSection, this, Region::out34),
          commonStrip(tooltipSection, this, Region::out56), commonStrip(tooltipSection, this, Region::out78)},
      mixPanels{mixPanel(tooltipSection, Region::mixA), mixPanel(tooltipSection, Region::mixB)},
      outputStrips{outputStrip(tooltipSection, Region::loopback1),  outputStrip(tooltipSection, Region::loopback2),
                   outputStrip(tooltipSection, Region::loopback3),  outputStrip(tooltipSection, Region::speakers),
                   outputStrip(tooltipSection, Region::headphone1), outputStrip(tooltipSection, Region::headphone2),
                   outputStrip(tooltipSection, Region::mobileOut)},
      statusBar(pageImages::image(art::statusBar)), device(deviceToShow), applicationMode(runsApplication),
      updates(*this, deviceToShow, update::DeviceModel::marsk, std::move(site))
{
    setOpaque(true);
    addAndMakeVisible(header);
    for (auto& caption : captions)
        addAndMakeVisible(caption);
    for (auto& strip : inputStrips)
        addAndMakeVisible(strip);
    // Added hidden and after the input strips, so when shown it paints over them; the stereo link
    // button comes after every strip and so stays above all of them.
    addChildComponent(linkCover);
    for (auto& strip : commonStrips)
        addAndMakeVisible(strip);
    for (auto& panel : mixPanels)
        addAndMakeVisible(panel);
    for (auto& strip : outputStrips)
        addAndMakeVisible(strip);
    addAndMakeVisible(stereoLinkButton);
    addAndMakeVisible(statusBar);
    addAndMakeVisible(fillerA);
    addAndMakeVisible(fillerB);

    addConnectionOverlays();

    tooltipStore.load(systemLanguage(), "en");

    if (applicationMode && device != nullptr)
    {
        // A device error here is no reason to fail the page: the tree is built with the first
        // synchronisation that succeeds, and the ticks keep trying.
        polling.synchronise();
        polling.start();
        firmwareVersion = readFirmwareVersion(*device, firmwareVersion, "MARSK");
        // firmwareAccepted is set only here, so without a device or outside application mode it
        // keeps its initial value.
        firmwareAccepted = isMarskFirmwareAccepted(firmwareVersion);
    }
    // Only application mode adds the tour's overlay, and setOnboardingStep builds nothing while
    // the overlay is not on the page.
    if (applicationMode)
        createOnboardingOverlay();
    if (isBannerShown())
        showFirmwareBanner();

    // The checker gets whatever version is known by now, which outside application mode is the
    // member's initial value.
    updates.makeChecker(firmwareVersion);
    // Sizing the page runs resized(), which also places the banner if it was shown just above.
    setBounds(getX(), getY(), layout::pageWidth, layout::pageHeight);

    // While the banner is up, neither the tour nor the automatic update check starts.
    if (!isBannerShown())
    {
        if (getBoolSetting(settingsSection, keys::onboardingDidNotRunYet, defaults::onboardingDidNotRunYet))
            startOnboarding();
        updates.armAutomaticCheck(settingsSection);
    }
}

MarskComponent::~MarskComponent()
{
    // Polling ends and the firmware file chooser is dismissed before any window or member is torn
    // down.
    polling.end();
    updates.dismissChooser();
    // The windows go before any part of the page they might touch.
    deleteOpenWindows();
}

void MarskComponent::deleteOpenWindows()
{
    // The wizard's content keeps the page and is bound to its tree; a watch it left ends with
    // the strips.
    autoSetupWindows.close();
    autoSetupWindows.forgetCalibration();
    // The settings window's end clears the update flag of a check it still runs; the header that
    // holds the window goes after the page's update state.
    header.closeSettingsWindow();
}

void MarskComponent::addConnectionOverlays()
{
    // Indices follow the constructor's order: commonStrips[0] is auxIn, commonStrips[1] is
    // mobileIn, and outputStrips[6] is mobileOut.
    auto& aux = commonStrips[0];
    auto& mobile = commonStrips[1];
    // An absolute path from Main, unlike the aux strip's relative Connected path, so mobile in and
    // mobile out both follow the same hardware-box status.
    const ref::PropertyPath mobileStatus(std::vector<juce::Identifier>{ids::Main, ids::HardwareBox, ids::MobileStatus},
                                         false);
    aux.addConnectionOverlay(ref::PropertyPath(ids::Connected), stripImages::auxPlugPicture(), {});
    mobile.addConnectionOverlay(mobileStatus, stripImages::mobileCablePicture(), {});
    outputStrips[6].addConnectionOverlay(mobileStatus, stripImages::mobileCablePicture());
    // The overlay text is rebuilt on each rename: the translated word Connect, a line break, then
    // the strip's current name.
    for (auto* strip : {&aux, &mobile})
        strip->setNameChangedCallback(
            [strip] { strip->setOverlayText(juce::translate("Connect") + "\n" + strip->getPanelName()); });
}

// ---- polling ----

void MarskComponent::stopPolling()
{
    polling.stop();
}

void MarskComponent::suspendForFirmwareUpdate()
{
    polling.suspendForFirmwareUpdate();
}

void MarskComponent::startOnboarding()
{
    // The tour starts at step 1.
    setOnboardingStep(1);
}

// ---- first-run tour ----

void MarskComponent::createOnboardingOverlay()
{
    if (!tour.isOnPage())
        tour.addToPage();
}

void MarskComponent::setOnboardingStep(int n)
{
    // Under the firmware banner the tiles belong to the banner.
    if (tour.isOnPage() && !isBannerShown())
        tour.buildOnboardingStep(n >= tourStepCount ? 0 : n);
}

void MarskComponent::onOnboardingNext(int n)
{
    // Both tour actions get the settings section and a callback that builds the next step through
    // setOnboardingStep.
    tour.advance(n, settingsSection, [this](int step) { setOnboardingStep(step); });
}

void MarskComponent::skipOnboarding()
{
    tour.skipForGood(settingsSection, [this](int step) { setOnboardingStep(step); });
}

// ---- screen ----

void MarskComponent::displayTooltip(const juce::String& text)
{
    statusBar.setText(text);
}

void MarskComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

juce::Component* MarskComponent::getChild(Region region) noexcept
{
    // Within each array the index is the region's distance from its group's first region (e.g.
    // input2 - input1 = 1), so each group's regions must stay consecutive and in array order.
    const auto index = static_cast<int>(region);
    switch (region)
    {
        case Region::header: return &header;
        case Region::hardwareInputsCaption:
        case Region::softwareChannelsCaption:
        case Region::masterMixesCaption:
        case Region::loopbackChannelsCaption:
        case Region::hardwareOutputsCaption:
            return &captions[static_cast<std::size_t>(index - static_cast<int>(Region::hardwareInputsCaption))];
        case Region::input1:
        case Region::input2: return &inputStrips[static_cast<std::size_t>(index - static_cast<int>(Region::input1))];
        case Region::auxIn:
        case Region::mobileIn:
        case Region::out12:
        case Region::out34:
        case Region::out56:
        case Region::out78: return &commonStrips[static_cast<std::size_t>(index - static_cast<int>(Region::auxIn))];
        case Region::mixA:
        case Region::mixB: return &mixPanels[static_cast<std::size_t>(index - static_cast<int>(Region::mixA))];
        case Region::loopback1:
        case Region::loopback2:
        case Region::loopback3:
        case Region::speakers:
        case Region::headphone1:
        case Region::headphone2:
        case Region::mobileOut:
            return &outputStrips[static_cast<std::size_t>(index - static_cast<int>(Region::loopback1))];
        case Region::statusLine: return &statusBar;
        case Region::fillerA: return &fillerA;
        case Region::fillerB: return &fillerB;
    }
    return nullptr;
}

void MarskComponent::resized()
{
    // regionBounds must yield regionCount rectangles in Region order. The status bar is skipped in
    // this loop and set later, after the link cover and the stereo link button.
    const auto regions = layout::regionBounds(getLocalBounds());
    for (int i = 0; i < layout::regionCount; ++i)
        if (auto* child = getChild(static_cast<Region>(i)); child != &statusBar)
            child->setBounds(regions[static_cast<std::size_t>(i)]);
    linkCover.setBounds(layout::linkCoverBounds(regions[static_cast<std::size_t>(Region::input2)]));
    const auto& linkImage = stereoLinkButton.getImages().defaultImage;
    stereoLinkButton.setBounds(layout::stereoLinkButtonBounds(linkImage.getWidth(), linkImage.getHeight()));
    statusBar.setBounds(regions[static_cast<std::size_t>(Region::statusLine)]);
    // tiles[i] takes region i's bounds, so the tiles cover the first tiles.size() regions in
    // Region order.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        tiles[i].setBounds(regions[i]);
    if (isBannerShown())
        banner.place({layout::banner::updateFirmware, layout::banner::manualUpdate, layout::banner::cancel,
                      layout::banner::title, layout::banner::lines});
}

// ---- firmware banner ----

void MarskComponent::showFirmwareBanner()
{
    // The three callbacks come in the same order as the banner places its buttons in resized:
    // update, manual update, cancel.
    banner.show(*this, tiles,
                {[this] { onUpdateFirmwareClicked(); }, [this] { onManualUpdateClicked(); },
                 [this] { onCancelFirmwareUpdate(); }});
}

void MarskComponent::onUpdateFirmwareClicked()
{
    updates.updateFirmware();
}

void MarskComponent::onManualUpdateClicked()
{
    // The chosen file comes back through onFirmwareFileChosen, which flashes it.
    updates.chooseFirmwareFile([this](const juce::FileChooser& chooser) { onFirmwareFileChosen(chooser); });
}

void MarskComponent::onFirmwareFileChosen(const juce::FileChooser& chooser)
{
    updates.flashChosenFile(chooser);
}

void MarskComponent::onCancelFirmwareUpdate()
{
    // Cancelling the banner quits the whole program, not just the banner.
    update::programActions().quit();
}
} // namespace varnel::component::marsk
