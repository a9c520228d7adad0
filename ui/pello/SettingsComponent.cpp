#include "ui/pello/SettingsComponent.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/AlertBox.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Label.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"
#include "app/update/FirmwareFileChooser.h"
#include "model/StateIds.h"
#include "ui/pello/AudioSettingsComponent.h"
#include "ui/pello/CustomSettingsComponent.h"
#include "ui/pello/LedSettingsComponent.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloImages.h"
#include "ui/pello/PelloWindows.h"
#include "ui/pello/WidgetTableCheck.h"

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;
using VRN::Pello::PelloDeviceMode;

constexpr int titleStripHeight = 52;
constexpr int margin = 20;
constexpr int rowHeight = 30;
constexpr int firstRowY = 67;
constexpr int sectionsTop = titleStripHeight + 15;
constexpr int sectionsBottomGap = 10;
constexpr int switchWidth = 40;
constexpr int switchHeight = 18;
constexpr int minimumButtonWidth = 140;
constexpr int sectionCount = 4;
constexpr int customButtonIconOffset = 20;

// The section headers: name, then the bar's insets and the name's indent.
constexpr const char* kSectionNames[sectionCount] = {"Audio", "LEDs", "Custom button", ""};

const GeneralSwitchRow kSwitchRows[] = {
    // Shows what the page acts on when the file lacks the key: the shared default.
    {GeneralSwitch::automaticUpdates, "Automatically check for updates and install?", keys::automaticUpdates,
     defaults::automaticUpdates},
    {GeneralSwitch::usageData, "Send usage data?", keys::dataAnalytics, defaults::dataAnalytics},
    {GeneralSwitch::showTooltips, "Show tooltips", keys::showTooltips, defaults::showTooltips},
    {GeneralSwitch::retriggerOnboarding, "Retrigger onboarding", keys::onboardingDidNotRunYet,
     defaults::onboardingDidNotRunYet},
};

#define VARNEL_PELLO_CAMPAIGN "utm_medium=Software&utm_source=Korvane&utm_campaign=PELLO"
const WebLinkRow kLinkRows[] = {
    {WebLink::learnMore, "Learn more", "https://www.varnel-audio.com/about/privacy?" VARNEL_PELLO_CAMPAIGN},
    {WebLink::registerProduct, "Register your product at myVARNEL",
     "https://my.varnel-audio.com/?" VARNEL_PELLO_CAMPAIGN},
    {WebLink::onlineSupport, "Online support",
     "https://www.varnel-audio.com/support/online-guides/pello?" VARNEL_PELLO_CAMPAIGN},
    {WebLink::fileBug, "File a bug", "mailto:support@varnel-audio.com?subject=Korvane&body="},
};
#undef VARNEL_PELLO_CAMPAIGN

void checkTables()
{
    static const bool checked = [] {
        WidgetTableCheck check("settings", SettingsComponent::width, SettingsComponent::height);
        for (std::size_t i = 0; i < std::size(kSwitchRows); ++i)
            check.inOrder(kSwitchRows[i].label, static_cast<std::size_t>(kSwitchRows[i].which), i);
        for (std::size_t i = 0; i < std::size(kLinkRows); ++i)
        {
            check.inOrder(kLinkRows[i].text, static_cast<std::size_t>(kLinkRows[i].which), i);
            const juce::String address(kLinkRows[i].address);
            check.require(kLinkRows[i].text, address.startsWith("https://") || address.startsWith("mailto:"),
                          "a secure web address or a mail link");
        }
        return true;
    }();
    (void)checked;
}

// Cuts a row of at most 30 pixels from the top of what remains.
juce::Rectangle<int> nextRow(juce::Rectangle<int>& remaining)
{
    return remaining.removeFromTop(juce::jmin(rowHeight, remaining.getHeight()));
}

juce::String factoryResetRestartMessage()
{
    return juce::translate("Performing a factory reset will") + "\n"
           + juce::translate("restart your VARNEL USB device. Do") + "\n" + juce::translate("you want to continue?");
}
} // namespace

std::span<const GeneralSwitchRow> generalSwitchRows()
{
    return kSwitchRows;
}

std::span<const WebLinkRow> webLinkRows()
{
    return kLinkRows;
}

SettingsComponent::SettingsComponent(ref::Identity* parent, DeviceRoot* page, std::function<void()> retrigger)
    : ref::Identity(ref::PropertyPathList{ref::PropertyPath(ids::HardwareBox), ref::PropertyPath(ids::FactoryReset)},
                    parent),
      DeviceRootReferrer(page), checkForUpdatesButton(VarnelTextButton::Style::action, {}, regularFont(13.0f)),
      manualUpdateButton(VarnelTextButton::Style::standard, {}, regularFont(13.0f)),
      factoryResetButton(ref::PropertyPathList(ids::FactoryReset), VarnelTextButton::Style::standard,
                         juce::translate("Factory reset"), juce::Font()),
      settingsSection(keys::general), onRetriggerOnboarding(std::move(retrigger))
{
    checkTables();
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &titleSeparator, &columnSeparator, &titleLabel, &sections, &updateSeparator, &applicationVersionLabel,
             &modelLabel, &firmwareVersionLabel, &checkForUpdatesButton, &manualUpdateButton})
        addAndMakeVisible(child);
    for (std::size_t i = 0; i < switches.size(); ++i)
    {
        switches[i] = std::make_unique<CapsuleToggleButton>(ref::PropertyPathList());
        addAndMakeVisible(switchLabels[i]);
        addAndMakeVisible(*switches[i]);
    }
    for (auto& link : links)
        addAndMakeVisible(link);
    addAndMakeVisible(factoryResetButton);

    titleLabel.setText(juce::translate("Settings"), juce::dontSendNotification);
    titleLabel.setFont(juce::Font(uiTypefaceName(), 16.0f, juce::Font::bold));
    titleLabel.setColour(juce::Label::textColourId, findColour(palette::standardText));
    titleLabel.setJustificationType(juce::Justification::topLeft);
    titleLabel.setBorderSize({0, 0, 0, 5});

    auto* pello = pelloPage();
    const juce::String applicationVersion = pello != nullptr ? pello->getApplicationVersion() : juce::String();
    const juce::String firmwareVersion = pello != nullptr ? pello->getFirmwareVersion() : juce::String();
    updateChecker = std::make_unique<update::UpdateChecker>(
        applicationVersion, firmwareVersion, pello != nullptr ? pello->getUpdateSite() : juce::String(update::baseUrl));

    styleSettingsLabel(applicationVersionLabel, "KORVANE version", palette::standardText, juce::Justification::topLeft);
    applicationVersionLabel.setText(juce::translate("KORVANE version") + " " + applicationVersion,
                                    juce::dontSendNotification);
    styleSettingsLabel(modelLabel, "PELLO", palette::greenAccent, juce::Justification::topLeft);
    styleSettingsLabel(firmwareVersionLabel, "firmware version", palette::standardText, juce::Justification::topLeft);
    firmwareVersionLabel.setText(juce::translate("firmware version") + " " + firmwareVersion,
                                 juce::dontSendNotification);

    checkForUpdatesButton.setFont(boldFont(14.0f));
    checkForUpdatesButton.setButtonText(juce::translate("Check for updates"));
    checkForUpdatesButton.onClick = [this] { onCheckForUpdatesClicked(); };
    manualUpdateButton.setFont(boldFont(14.0f));
    manualUpdateButton.setButtonText(juce::translate("Manual update"));
    manualUpdateButton.onClick = [this] { onManualUpdateClicked(); };

    for (const auto& row : kSwitchRows)
    {
        const auto i = static_cast<std::size_t>(row.which);
        styleSettingsLabel(switchLabels[i], row.label);
        switches[i]->onClick = [this, which = row.which] { onSwitchToggled(which); };
        switches[i]->setToggleState(getBoolSetting(settingsSection, row.key, row.defaultValue),
                                    juce::dontSendNotification);
    }

    for (const auto& row : kLinkRows)
    {
        auto& link = links[static_cast<std::size_t>(row.which)];
        link.setButtonText(juce::translate(row.text));
        link.setURL(juce::URL(row.address));
        link.setFont(linkFont(), false, juce::Justification::centredLeft);
        link.setColour(juce::HyperlinkButton::textColourId, findColour(palette::standardText));
    }

    factoryResetButton.setFont(boldFont(14.0f));
    // The click asks first; only "Yes" queues the command.
    factoryResetButton.triggersOnClick = false;
    factoryResetButton.onClick = [this] { onFactoryResetClicked(); };

    buildSections();
    setSize(width, height);
}

SettingsComponent::~SettingsComponent()
{
    for (auto* header : headers)
        header->removeChangeListener(this);
}

PelloComponent* SettingsComponent::pelloPage() const
{
    return getDeviceRootAs<PelloComponent>();
}

void SettingsComponent::buildSections()
{
    auto filler = std::make_unique<Label>(ref::PropertyPathList(), juce::String(), juce::String(),
                                          juce::Justification::centredLeft, regularFont(13.0f));
    juce::Component* panels[sectionCount] = {new AudioSettingsComponent(getDeviceRoot()),
                                             new LEDsSettingsComponent(getDeviceRoot()),
                                             new CustomSettingsComponent(getDeviceRoot()), filler.release()};
    for (int i = 0; i < sectionCount; ++i)
        sections.addPanel(i, panels[i], true);

    for (int i = 0; i < sectionCount; ++i)
    {
        const bool named = *kSectionNames[i] != '\0';
        auto* header = named ? new ConcertinaHeader(
                           juce::translate(kSectionNames[i]), juce::Font(uiTypefaceName(), 14.0f, juce::Font::bold),
                           findColour(palette::standardText), findColour(palette::concertinaArrow), 12, 0, 5, 20, 8)
                             : new ConcertinaHeader({}, juce::Font(), {}, {}, 0, 0, 0, 0, 0);
        headers.add(header);
        header->addChangeListener(this);
        header->collapsedPosition = i * headerHeight;
        if (i > 0)
            headers[i - 1]->nextHeader = header;
        if (static_cast<SettingsSection>(i) == SettingsSection::customButton)
            header->addTitleIcon(images::image(images::names::customButtonIcon), customButtonIconOffset);
        sections.setCustomPanelHeader(panels[i], header, false);
        sections.setPanelHeaderSize(panels[i], named ? headerHeight : 0);
        header->clickable = true;
    }
}

juce::Component& SettingsComponent::getSection(SettingsSection section) noexcept
{
    return *sections.getPanel(static_cast<int>(section));
}

SettingsSection SettingsComponent::openSection() const
{
    for (int i = 0; i < sectionCount - 1; ++i)
        if (headers[i]->getParentComponent() != nullptr && headers[i]->isExpanded())
            return static_cast<SettingsSection>(i);
    return SettingsSection::filler;
}

void SettingsComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    auto* header = dynamic_cast<ConcertinaHeader*>(source);
    if (header == nullptr)
        return;
    int index = headers.indexOf(header);
    if (index >= 0 && header->isExpanded())
        index = headers.size() - 1; // closing the open section opens the filler
    if (index >= 0 && index < sections.getNumPanels())
        sections.setPanelSize(sections.getPanel(index), sections.getHeight(), true);
}

void SettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void SettingsComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    auto remaining = getLocalBounds();

    const auto strip = remaining.removeFromTop(juce::jmin(h, titleStripHeight));
    titleLabel.setBounds(margin, 15, w - 2 * margin, strip.getHeight() - 30);
    titleSeparator.setBounds(strip.withTop(strip.getBottom() - 2));

    const int left = w / 2;
    columnSeparator.setBounds(left, titleStripHeight, 2, h - titleStripHeight);
    sections.setBounds(0, sectionsTop, left, h - sectionsTop - sectionsBottomGap);

    const int x0 = left + 2;
    const int cx = x0 + margin;
    const int g = w - left - 2 - 2 * margin;
    juce::Rectangle<int> rows(cx, firstRowY, g, juce::jmax(h - firstRowY, 0));

    applicationVersionLabel.setBounds(nextRow(rows));
    const auto modelRow = nextRow(rows);
    const auto model = fitLabelWidth(modelLabel, modelRow);
    firmwareVersionLabel.setBounds(model.getRight(), modelRow.getY(), g, modelRow.getHeight());

    const auto buttonRow = nextRow(rows);
    const auto check = fitTextButtonWidth(checkForUpdatesButton, buttonRow, minimumButtonWidth);
    fitTextButtonWidth(manualUpdateButton, buttonRow.withX(cx + juce::jmin(g, check.getWidth() + margin)),
                       minimumButtonWidth);

    const auto separatorRow = nextRow(rows);
    updateSeparator.setBounds(x0, separatorRow.getY(), g + 2 * margin, separatorRow.getHeight());

    for (std::size_t i = 0; i < switches.size(); ++i)
    {
        const auto row = nextRow(rows);
        switches[i]->setBounds(cx + g - switchWidth, row.getY() + (row.getHeight() - switchHeight) / 2, switchWidth,
                               switchHeight);
        switchLabels[i].setBounds(row.withWidth(juce::jmax(g - switchWidth, 0)));
        if (static_cast<GeneralSwitch>(i) == GeneralSwitch::usageData)
        {
            const auto label = fitLabelWidth(switchLabels[i], row);
            auto& learnMore = links[static_cast<std::size_t>(WebLink::learnMore)];
            learnMore.setBounds(label.getRight(), row.getY(), juce::jmax(g - switchWidth, 0), row.getHeight());
            learnMore.changeWidthToFitText();
        }
    }
    for (auto which : {WebLink::registerProduct, WebLink::onlineSupport, WebLink::fileBug})
    {
        auto& link = links[static_cast<std::size_t>(which)];
        link.setBounds(nextRow(rows));
        link.changeWidthToFitText();
    }

    factoryResetButton.setBounds(w - juce::jmin(w, 160), h - juce::jmin(h, 50), minimumButtonWidth, 30);
}

// ---- handlers ----

void SettingsComponent::onCheckForUpdatesClicked()
{
    auto* page = pelloPage();
    if (page == nullptr || page->getDevice() == nullptr || page->getUpdateFlag().exchange(true))
        return;
    // The window opens also when nothing is newer, to say so; it clears the flag when it closes.
    const auto offer = updateChecker->checkForUpdates(update::DeviceModel::pello);
    updateChecker->showUpdateWindow(page->getDevice(), offer, page, update::DeviceModel::pello);
}

void SettingsComponent::onManualUpdateClicked()
{
    firmwareChooser.reset();
    firmwareChooser =
        update::launchFirmwareFileChooser([this](const juce::FileChooser& chooser) { onFirmwareFileChosen(chooser); });
}

void SettingsComponent::onFirmwareFileChosen(const juce::FileChooser& chooser)
{
    if (auto* page = pelloPage())
        update::startLocalUpdate(
            chooser.getResult(), page->getDevice() != nullptr, *page,
            [this, page](const juce::String& path) { updateChecker->showLocalUpdateWindow(page->getDevice(), path); });
    // The chooser is released after its callback has returned.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<SettingsComponent>(this)] {
        if (safe != nullptr)
            safe->firmwareChooser.reset();
    });
}

void SettingsComponent::onSwitchToggled(GeneralSwitch which)
{
    const auto& row = kSwitchRows[static_cast<std::size_t>(which)];
    const bool on = getSwitch(which).getToggleState();
    setSetting(settingsSection, row.key, on);
    if (which == GeneralSwitch::retriggerOnboarding && on && onRetriggerOnboarding)
    {
        onRetriggerOnboarding();
        closeWindowLater();
    }
}

void SettingsComponent::closeWindowLater()
{
    auto* window = findParentComponentOfClass<SettingsWindow>();
    if (window == nullptr)
        return;
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<juce::Component>(window)] { delete safe.getComponent(); });
}

void SettingsComponent::onFactoryResetClicked()
{
    box::askYesNo(juce::translate("Factory reset"),
                  juce::translate("A factory reset sets every setting of your VARNEL USB device") + "\n"
                      + juce::translate("back to its default. Do you want to continue?"),
                  [safe = juce::Component::SafePointer<SettingsComponent>(this)] {
                      if (safe != nullptr)
                          safe->performFactoryReset();
                  });
}

void SettingsComponent::performFactoryReset()
{
    auto* page = pelloPage();
    if (page == nullptr || page->getDevice() == nullptr)
        return;
    // The leaf's action and the page write the same command word: it goes out once, with the
    // next poll tick.
    factoryResetButton.trigger();
    page->queueCommand(static_cast<int>(VRN::Pello::APIv1::Command::FactoryReset));
    if (page->getDeviceMode() == PelloDeviceMode::macosStreaming)
        restartWindow = new PowerCycleWindow(page, PelloDeviceMode::normal, factoryResetRestartMessage());
}
} // namespace varnel::component::pello
