#include "ui/marsk/SettingsComponent.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Label.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"
#include "app/update/FirmwareFileChooser.h"
#include "model/StateIds.h"
#include "ui/marsk/ChannelMapping.h"
#include "ui/marsk/GeneralSettingsComponent.h"
#include "ui/marsk/MarskComponent.h"
#include "ui/marsk/SettingsLabels.h"
#include "ui/marsk/SettingsWindow.h"

namespace varnel::component::marsk
{
namespace
{
constexpr int titleStripHeight = 52;
constexpr int titleInsetX = 20;
constexpr int titleInsetY = 15;
constexpr int separatorThickness = 2;
constexpr int margin = 20;
constexpr int rightGap = 22;
constexpr int contentTopGap = 15;
constexpr int sectionsBottomGap = 10;
constexpr int rowHeight = 30;
constexpr int switchWidth = 40;
constexpr int switchHeight = 18;
constexpr int switchTop = 6;
constexpr int minimumButtonWidth = 140;
constexpr int sectionCount = 3;

constexpr const char* kSectionNames[sectionCount] = {"General", "Channel mapping info", ""};

const GeneralSwitchRow kSwitchRows[] = {
    // Shows what the page acts on when the file lacks the key: the shared default.
    {GeneralSwitch::automaticUpdates, "Automatically check for updates and install?", keys::automaticUpdates,
     defaults::automaticUpdates},
    {GeneralSwitch::usageData, "Send usage data?", keys::dataAnalytics, defaults::dataAnalytics},
    {GeneralSwitch::showTooltips, "Show tooltips", keys::showTooltips, defaults::showTooltips},
    {GeneralSwitch::retriggerOnboarding, "Retrigger onboarding", keys::onboardingDidNotRunYet,
     defaults::onboardingDidNotRunYet},
};

#define VARNEL_MARSK_CAMPAIGN "utm_medium=Software&utm_source=Korvane&utm_campaign=MARSK"
const WebLinkRow kLinkRows[] = {
    {WebLink::learnMore, "Learn more", "https://www.varnel-audio.com/about/privacy?" VARNEL_MARSK_CAMPAIGN},
    {WebLink::registerProduct, "Register your product at myVARNEL",
     "https://my.varnel-audio.com/?" VARNEL_MARSK_CAMPAIGN},
    {WebLink::onlineSupport, "Online support",
     "https://www.varnel-audio.com/support/online-guides/marsk?" VARNEL_MARSK_CAMPAIGN},
    {WebLink::fileBug, "File a bug", "mailto:support@varnel-audio.com?subject=Korvane&body="},
};
#undef VARNEL_MARSK_CAMPAIGN

// Once: both tables list their rows in the order of their enums.
void checkTables()
{
    static const bool checked = [] {
        for (std::size_t i = 0; i < std::size(kSwitchRows); ++i)
            if (static_cast<std::size_t>(kSwitchRows[i].which) != i)
                throw std::logic_error(std::string("settings switch out of order: ") + kSwitchRows[i].label);
        for (std::size_t i = 0; i < std::size(kLinkRows); ++i)
            if (static_cast<std::size_t>(kLinkRows[i].which) != i)
                throw std::logic_error(std::string("settings link out of order: ") + kLinkRows[i].text);
        return true;
    }();
    (void)checked;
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

SettingsComponent_Marsk::SettingsComponent_Marsk(ref::Identity* parent, DeviceRoot* page,
                                                 std::function<void()> startOnboardingCall)
    : ref::Identity(ref::PropertyPathList{ref::PropertyPath(tree::ids::HardwareBox)}, parent), DeviceRootReferrer(page),
      checkForUpdatesButton(VarnelTextButton::Style::action, {}, boldFont(14.0f)),
      manualUpdateButton(VarnelTextButton::Style::standard, {}, boldFont(14.0f)), settingsSection(keys::general),
      startOnboarding(std::move(startOnboardingCall))
{
    checkTables();
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &titleSeparator, &columnSeparator, &titleLabel, &updateSeparator, &applicationVersionLabel, &modelLabel,
             &firmwareVersionLabel, &checkForUpdatesButton, &manualUpdateButton})
        addAndMakeVisible(child);
    for (std::size_t i = 0; i < switches.size(); ++i)
    {
        switches[i] = std::make_unique<CapsuleToggleButton>(ref::PropertyPathList());
        addAndMakeVisible(switchLabels[i]);
        addAndMakeVisible(*switches[i]);
    }
    for (auto& link : links)
        addAndMakeVisible(link);
    addAndMakeVisible(sections);

    styleSettingsLabel(titleLabel, "Settings", palette::standardText, juce::Justification::topLeft);
    titleLabel.setFont(juce::Font(uiTypefaceName(), 16.0f, juce::Font::bold));

    auto* marsk = marskPage();
    const juce::String applicationVersion = marsk != nullptr ? marsk->getApplicationVersion() : juce::String();
    const juce::String firmwareVersion = marsk != nullptr ? marsk->getFirmwareVersion() : juce::String();
    updateChecker = std::make_unique<update::UpdateChecker>(
        applicationVersion, firmwareVersion, marsk != nullptr ? marsk->getUpdateSite() : juce::String(update::baseUrl));

    styleSettingsLabel(applicationVersionLabel, "KORVANE version", palette::standardText, juce::Justification::topLeft);
    applicationVersionLabel.setText(juce::translate("KORVANE version") + " " + applicationVersion,
                                    juce::dontSendNotification);
    styleSettingsLabel(modelLabel, "MARSK", palette::greenAccent, juce::Justification::topLeft);
    styleSettingsLabel(firmwareVersionLabel, "firmware version", palette::standardText, juce::Justification::topLeft);
    firmwareVersionLabel.setText(juce::translate("firmware version") + " " + firmwareVersion,
                                 juce::dontSendNotification);

    checkForUpdatesButton.setButtonText(juce::translate("Check for updates"));
    checkForUpdatesButton.onClick = [this] { onCheckForUpdatesClicked(); };
    manualUpdateButton.setButtonText(juce::translate("Manual update"));
    manualUpdateButton.onClick = [this] { onManualUpdateClicked(); };

    for (const auto& row : kSwitchRows)
    {
        const auto i = static_cast<std::size_t>(row.which);
        styleSettingsLabel(switchLabels[i], row.label);
        switches[i]->setToggleState(getBoolSetting(settingsSection, row.key, row.defaultValue),
                                    juce::dontSendNotification);
        if (row.which == GeneralSwitch::automaticUpdates)
            switches[i]->onStateChange = [this, which = row.which, last = switches[i]->getToggleState()]() mutable {
                // Every state change, not only clicks; the hover and press changes leave it alone.
                const bool on = getSwitch(which).getToggleState();
                if (on != last)
                {
                    last = on;
                    onSwitchToggled(which);
                }
            };
        else
            switches[i]->onClick = [this, which = row.which] { onSwitchToggled(which); };
    }

    for (const auto& row : kLinkRows)
    {
        auto& link = links[static_cast<std::size_t>(row.which)];
        link.setButtonText(juce::translate(row.text));
        link.setURL(juce::URL(row.address));
        link.setFont(linkFont(), false, juce::Justification::centredLeft);
        link.setColour(juce::HyperlinkButton::textColourId, findColour(palette::standardText));
    }

    buildSections();
    setSize(width, height);
}

SettingsComponent_Marsk::~SettingsComponent_Marsk()
{
    for (auto* header : headers)
        header->removeChangeListener(this);
}

MarskComponent* SettingsComponent_Marsk::marskPage() const
{
    return asMarskComponent(getDeviceRoot());
}

void SettingsComponent_Marsk::buildSections()
{
    auto filler = std::make_unique<Label>(ref::PropertyPathList(), juce::String(), juce::String(),
                                          juce::Justification::centredLeft, regularFont(13.0f));
    juce::Component* panels[sectionCount] = {new GeneralSettingsComponent(getDeviceRoot()),
                                             new MappingInfoComponent(getDeviceRoot()), filler.release()};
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
        sections.setCustomPanelHeader(panels[i], header, false);
        sections.setPanelHeaderSize(panels[i], named ? headerHeight : 0);
        header->clickable = true;
    }
}

juce::Component& SettingsComponent_Marsk::getSection(SettingsSection section) noexcept
{
    return *sections.getPanel(static_cast<int>(section));
}

SettingsSection SettingsComponent_Marsk::openSection() const
{
    for (int i = 0; i < sectionCount - 1; ++i)
        if (headers[i]->getParentComponent() != nullptr && headers[i]->isExpanded())
            return static_cast<SettingsSection>(i);
    return SettingsSection::filler;
}

void SettingsComponent_Marsk::changeListenerCallback(juce::ChangeBroadcaster* source)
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

void SettingsComponent_Marsk::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void SettingsComponent_Marsk::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    const int t = juce::jmin(h, titleStripHeight);
    titleLabel.setBounds(titleInsetX, titleInsetY, juce::jmax(w - 2 * titleInsetX, 0),
                         juce::jmax(t - 2 * titleInsetY, 0));
    const int lineHeight = juce::jmin(t, separatorThickness);
    titleSeparator.setBounds(0, t - lineHeight, w, lineHeight);

    const int half = w / 2;
    columnSeparator.setBounds(half, t, separatorThickness, h - t);
    sections.setBounds(margin, t + contentTopGap, juce::jmax(half - 2 * margin, 0),
                       juce::jmax(h - t - contentTopGap - sectionsBottomGap, 0));

    const int x0 = half + rightGap;
    const int v = juce::jmax(w - half - rightGap - margin, 0);
    juce::Rectangle<int> rows(x0, t + contentTopGap, v, juce::jmax(h - t - contentTopGap, 0));
    const auto nextRow = [&rows] { return rows.removeFromTop(juce::jmin(rowHeight, rows.getHeight())); };

    applicationVersionLabel.setBounds(nextRow());
    const auto modelRow = nextRow();
    const auto model = fitLabelWidth(modelLabel, modelRow);
    firmwareVersionLabel.setBounds(model.getRight(), modelRow.getY(), v, modelRow.getHeight());

    const auto buttonRow = nextRow();
    const auto check = fitTextButtonWidth(checkForUpdatesButton, buttonRow, minimumButtonWidth);
    const int d = juce::jmin(v, check.getWidth() + margin);
    fitTextButtonWidth(manualUpdateButton, buttonRow.withTrimmedLeft(d), minimumButtonWidth);

    const auto separatorRow = nextRow();
    updateSeparator.setBounds(half + separatorThickness, separatorRow.getY(), v + 2 * margin, separatorRow.getHeight());

    for (std::size_t i = 0; i < switches.size(); ++i)
    {
        const auto row = nextRow();
        const int labelWidth = juce::jmax(v - switchWidth, 0);
        switches[i]->setBounds(x0 + labelWidth, row.getY() + switchTop, switchWidth, switchHeight);
        switchLabels[i].setBounds(row.withWidth(labelWidth));
        if (static_cast<GeneralSwitch>(i) == GeneralSwitch::usageData)
        {
            const auto label = fitLabelWidth(switchLabels[i], row);
            auto& learnMore = links[static_cast<std::size_t>(WebLink::learnMore)];
            learnMore.setBounds(label.getRight(), row.getY(), labelWidth, row.getHeight());
            learnMore.changeWidthToFitText();
        }
    }
    for (auto which : {WebLink::registerProduct, WebLink::onlineSupport, WebLink::fileBug})
    {
        auto& link = links[static_cast<std::size_t>(which)];
        link.setBounds(nextRow());
        link.changeWidthToFitText();
    }
}

// ---- handlers ----

void SettingsComponent_Marsk::onCheckForUpdatesClicked()
{
    auto* page = marskPage();
    if (page == nullptr || page->getDevice() == nullptr || page->getUpdateFlag().exchange(true))
        return;
    // The window opens also when nothing is newer, to say so; it clears the flag when it closes.
    const auto offer = updateChecker->checkForUpdates(update::DeviceModel::marsk);
    updateChecker->showUpdateWindow(page->getDevice(), offer, page, update::DeviceModel::marsk);
}

void SettingsComponent_Marsk::onManualUpdateClicked()
{
    firmwareChooser.reset();
    firmwareChooser =
        update::launchFirmwareFileChooser([this](const juce::FileChooser& chooser) { onFirmwareFileChosen(chooser); });
}

void SettingsComponent_Marsk::onFirmwareFileChosen(const juce::FileChooser& chooser)
{
    if (auto* page = marskPage())
        update::startLocalUpdate(
            chooser.getResult(), page->getDevice() != nullptr, *page,
            [this, page](const juce::String& path) { updateChecker->showLocalUpdateWindow(page->getDevice(), path); });
    // The chooser is released after its callback has returned.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<SettingsComponent_Marsk>(this)] {
        if (safe != nullptr)
            safe->firmwareChooser.reset();
    });
}

void SettingsComponent_Marsk::onSwitchToggled(GeneralSwitch which)
{
    const auto& row = kSwitchRows[static_cast<std::size_t>(which)];
    const bool on = getSwitch(which).getToggleState();
    setSetting(settingsSection, row.key, on);
    if (which == GeneralSwitch::retriggerOnboarding && on && startOnboarding)
    {
        startOnboarding();
        closeWindowLater();
    }
}

void SettingsComponent_Marsk::closeWindowLater()
{
    auto* window = findParentComponentOfClass<SettingsWindow>();
    if (window == nullptr)
        return;
    // The click handler that got here still runs on this window's switch.
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<juce::Component>(window)] { delete safe.getComponent(); });
}

std::unique_ptr<juce::Component> makeSettingsContent(ref::Identity& pageIdentity, DeviceRoot* page,
                                                     std::function<void()> startOnboarding)
{
    return std::make_unique<SettingsComponent_Marsk>(&pageIdentity, page, std::move(startOnboarding));
}
} // namespace varnel::component::marsk
