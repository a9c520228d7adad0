/*
 * Builds the shared settings window: a concertina of device sections on the left and, on the
 * right, the versions, the update buttons, four stored switches and the web links, all under a
 * title strip. The constructor checks the switch table and the model's link table, adds every
 * child, loads each switch from the settings section and wires the buttons to the handlers further
 * down. Derived windows call buildSections to fill the concertina, and its headers report clicks
 * back through changeListenerCallback. The update buttons share the page's update flag with the
 * update windows: it is set before a check starts and cleared when a check cannot start or is
 * cancelled along with this window.
 */
#include "ui/page/DeviceSettingsComponent.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Label.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"
#include "app/update/FirmwareFileChooser.h"
#include "app/update/UpdatablePage.h"
#include "ui/page/SettingsLabelStyle.h"

#include <stdexcept>
#include <string>

namespace varnel::component
{
namespace
{
// Layout sizes in pixels used by resized; at the class's 900 by 550 size the title strip is 52
// high and each right-hand row is 30 high.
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

// clang-format off
const GeneralSwitchRow kSwitchRows[] = {
    // Shows what the page acts on when the file lacks the key: the shared default.
    {GeneralSwitch::automaticUpdates,    "Automatically check for updates and install?", keys::automaticUpdates,       defaults::automaticUpdates},
    {GeneralSwitch::usageData,           "Send usage data?",                             keys::dataAnalytics,          defaults::dataAnalytics},
    {GeneralSwitch::showTooltips,        "Show tooltips",                                keys::showTooltips,           defaults::showTooltips},
    {GeneralSwitch::retriggerOnboarding, "Retrigger onboarding",                         keys::onboardingDidNotRunYet, defaults::onboardingDidNotRunYet},
};
// clang-format on

// Once for the switches, and for each window's links: rows in the order of their enums, links
// only to secure web addresses or mail.
void checkSwitchRows()
{
    // The static's initializer runs once per process, so later windows skip the loop; if it
    // throws, the static stays uninitialized and the next construction checks again. The enum
    // order matters because switches, switchLabels and storeSwitch all index by the enum's value.
    static const bool checked = [] {
        for (std::size_t i = 0; i < std::size(kSwitchRows); ++i)
            if (static_cast<std::size_t>(kSwitchRows[i].which) != i)
                throw std::logic_error(std::string("settings switch out of order: ") + kSwitchRows[i].label);
        return true;
    }();
    (void)checked;
}

void checkLinkRows(std::span<const WebLinkRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // Row i must carry WebLink i; a table that lists registerProduct first, for example,
        // throws at once.
        if (static_cast<std::size_t>(rows[i].which) != i)
            throw std::logic_error(std::string("settings link out of order: ") + rows[i].text);
        const juce::String address(rows[i].address);
        if (!address.startsWith("https://") && !address.startsWith("mailto:"))
            throw std::logic_error(std::string("settings link not a secure web address or a mail link: ")
                                   + rows[i].text);
    }
}
} // namespace

// Exposes the fixed switch table, in GeneralSwitch order, as a read-only view.
std::span<const GeneralSwitchRow> generalSwitchRows()
{
    return kSwitchRows;
}

DeviceSettingsComponent::DeviceSettingsComponent(ref::PropertyPathList paths, ref::Identity* parent, DeviceRoot* page,
                                                 SettingsPageFacts pageFacts, Model deviceModel,
                                                 std::function<void()> startOnboardingCall)
    : ref::Identity(std::move(paths), parent), DeviceRootReferrer(page), facts(std::move(pageFacts)),
      model(deviceModel), checkForUpdatesButton(VarnelTextButton::Style::action, {}, boldFont(14.0f)),
      manualUpdateButton(VarnelTextButton::Style::standard, {}, boldFont(14.0f)), settingsSection(keys::general),
      startOnboarding(std::move(startOnboardingCall))
{
    // Both checks run before any child is added, so a bad table throws out of the constructor with
    // nothing yet added.
    checkSwitchRows();
    checkLinkRows(model.links);
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &titleSeparator, &columnSeparator, &titleLabel, &updateSeparator, &applicationVersionLabel, &modelLabel,
             &firmwareVersionLabel, &checkForUpdatesButton, &manualUpdateButton})
        addAndMakeVisible(child);
    // Each switch is created here, before its stored state is read further down; its label and the
    // switch sit at the index of the switch's enum value.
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

    // The checker is made from the facts taken at construction; without a page these are the empty
    // defaults, and the handlers below return early instead of starting a check.
    updateChecker =
        std::make_unique<update::UpdateChecker>(facts.applicationVersion, facts.firmwareVersion, facts.updateSite);

    styleSettingsLabel(applicationVersionLabel, "KORVANE version", palette::standardText, juce::Justification::topLeft);
    applicationVersionLabel.setText(juce::translate("KORVANE version") + " " + facts.applicationVersion,
                                    juce::dontSendNotification);
    // The model name uses the accent colour; resized places the firmware version straight after
    // its fitted width, on the same row.
    styleSettingsLabel(modelLabel, model.name, palette::greenAccent, juce::Justification::topLeft);
    styleSettingsLabel(firmwareVersionLabel, "firmware version", palette::standardText, juce::Justification::topLeft);
    firmwareVersionLabel.setText(juce::translate("firmware version") + " " + facts.firmwareVersion,
                                 juce::dontSendNotification);

    checkForUpdatesButton.setButtonText(juce::translate("Check for updates"));
    checkForUpdatesButton.onClick = [this] { onCheckForUpdatesClicked(); };
    manualUpdateButton.setButtonText(juce::translate("Manual update"));
    manualUpdateButton.onClick = [this] { onManualUpdateClicked(); };

    // Loading sends no notification and the onClick handlers are set only afterwards, so opening
    // the window writes nothing back to the settings file; a missing key shows the row's default.
    for (const auto& row : kSwitchRows)
    {
        const auto i = static_cast<std::size_t>(row.which);
        styleSettingsLabel(switchLabels[i], row.label);
        switches[i]->setToggleState(getBoolSetting(settingsSection, row.key, row.defaultValue),
                                    juce::dontSendNotification);
    }
    getSwitch(GeneralSwitch::automaticUpdates).onClick = [this] { onAutomaticUpdatesToggled(); };
    getSwitch(GeneralSwitch::usageData).onClick = [this] { onSendUsageDataToggled(); };
    getSwitch(GeneralSwitch::showTooltips).onClick = [this] { onShowTooltipsToggled(); };
    getSwitch(GeneralSwitch::retriggerOnboarding).onClick = [this] { onRetriggerOnboardingToggled(); };

    // Each link goes to its slot by which, not by its position in the table.
    for (const auto& row : model.links)
    {
        auto& link = links[static_cast<std::size_t>(row.which)];
        link.setButtonText(juce::translate(row.text));
        link.setURL(juce::URL(row.address));
        link.setFont(linkFont(), false, juce::Justification::centredLeft);
        link.setColour(juce::HyperlinkButton::textColourId, findColour(palette::standardText));
    }
}

DeviceSettingsComponent::~DeviceSettingsComponent()
{
    // Headers stop reporting to this window before its members are destroyed.
    for (auto* header : headers)
        header->removeChangeListener(this);
    // A check still running goes with this window, and so does the page's flag it held.
    if (updateChecker != nullptr && updateChecker->isChecking())
    {
        // The flag is cleared only when a check was running, since only a started check holds it;
        // an update window that is already open keeps the flag and clears it itself.
        updateChecker->cancelCheck();
        if (facts.page != nullptr)
            facts.page->getUpdateFlag().exchange(false);
    }
}

void DeviceSettingsComponent::buildSections(std::span<const Section> sectionList,
                                            const std::function<void(int, ConcertinaHeader&)>& decorate)
{
    // All panels are added first, owned by the concertina, and then each gets its header; the last
    // section is the filler.
    const int count = static_cast<int>(sectionList.size());
    for (int i = 0; i < count; ++i)
        sections.addPanel(i, sectionList[static_cast<std::size_t>(i)].panel, true);

    for (int i = 0; i < count; ++i)
    {
        const auto& section = sectionList[static_cast<std::size_t>(i)];
        // An empty name marks the filler: it gets a default header of height 0 and no decoration,
        // so no header shows for it.
        const bool named = *section.name != '\0';
        auto* header = new ConcertinaHeader(
            named ? ConcertinaHeader::Spec{.name = juce::translate(section.name),
                                           .font = juce::Font(uiTypefaceName(), 14.0f, juce::Font::bold),
                                           .textColour = findColour(palette::standardText),
                                           .arrowColour = findColour(palette::concertinaArrow),
                                           .insetLeft = 12,
                                           .insetTop = 0,
                                           .insetRight = 5,
                                           .insetBottom = 20,
                                           .labelIndent = 8}
                  : ConcertinaHeader::Spec{});
        // headers owns the header; the concertina is told not to take ownership of it.
        headers.add(header);
        header->addChangeListener(this);
        // This is where the header sits when every section above it is closed: with headerHeight
        // 45, the third header (i = 2) sits at 90.
        header->collapsedPosition = i * headerHeight;
        // Each header links to the next, so the chain runs in section order.
        if (i > 0)
            headers[i - 1]->nextHeader = header;
        if (named && decorate)
            decorate(i, *header);
        sections.setCustomPanelHeader(section.panel, header, false);
        sections.setPanelHeaderSize(section.panel, named ? headerHeight : 0);
        // Clicks are enabled only once the header is on the concertina.
        header->clickable = true;
    }
}

int DeviceSettingsComponent::openSectionIndex() const
{
    // Only headers that are on the concertina are checked, and the last one, the filler, is
    // skipped. With four headers and none expanded the result is 3; with no headers it is -1.
    for (int i = 0; i < headers.size() - 1; ++i)
        if (headers[i]->getParentComponent() != nullptr && headers[i]->isExpanded())
            return i;
    return headers.size() - 1;
}

void DeviceSettingsComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    auto* header = dynamic_cast<ConcertinaHeader*>(source);
    if (header == nullptr)
        return;
    int index = headers.indexOf(header);
    if (index >= 0 && header->isExpanded())
        index = headers.size() - 1; // closing the open section opens the filler
    // Asks the concertina to give that panel its whole height, animated, so the section that was
    // open gives way. Clicking the closed section 1, for example, opens it. A header not found in
    // headers is ignored.
    if (index >= 0 && index < sections.getNumPanels())
        sections.setPanelSize(sections.getPanel(index), sections.getHeight(), true);
}

void DeviceSettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void DeviceSettingsComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // The title strip is 52 high unless the window is shorter; at 900 by 550 the title label gets
    // (20, 15, 860, 22) and the separator gets the strip's bottom 2 pixels.
    const int t = juce::jmin(h, titleStripHeight);
    titleLabel.setBounds(titleInsetX, titleInsetY, juce::jmax(w - 2 * titleInsetX, 0),
                         juce::jmax(t - 2 * titleInsetY, 0));
    const int lineHeight = juce::jmin(t, separatorThickness);
    titleSeparator.setBounds(0, t - lineHeight, w, lineHeight);

    // The left half holds the concertina, inset by model.sectionsInset on both sides; at 550 high
    // it starts at y 67 and is 473 high.
    const int half = w / 2;
    columnSeparator.setBounds(half, t, separatorThickness, h - t);
    sections.setBounds(model.sectionsInset, t + contentTopGap, juce::jmax(half - 2 * model.sectionsInset, 0),
                       juce::jmax(h - t - contentTopGap - sectionsBottomGap, 0));

    // At width 900 the right column starts at x 472 and is 408 wide.
    const int x0 = half + rightGap;
    const int v = juce::jmax(w - half - rightGap - margin, 0);
    juce::Rectangle<int> rows(x0, t + contentTopGap, v, juce::jmax(h - t - contentTopGap, 0));
    // Each row takes 30 pixels off the top of what remains, or less when little remains, so a
    // short window shrinks the last rows to zero height instead of running past the bottom. At 550
    // high the rows start at y 67, 97, 127 and so on.
    const auto nextRow = [&rows] { return rows.removeFromTop(juce::jmin(rowHeight, rows.getHeight())); };

    applicationVersionLabel.setBounds(nextRow());
    const auto modelRow = nextRow();
    const auto modelBounds = fitLabelWidth(modelLabel, modelRow);
    // The firmware version starts where the model name's fitted width ends.
    firmwareVersionLabel.setBounds(modelBounds.getRight(), modelRow.getY(), v, modelRow.getHeight());

    const auto buttonRow = nextRow();
    const auto check = fitTextButtonWidth(checkForUpdatesButton, buttonRow, minimumButtonWidth);
    // The manual-update button starts one margin right of the fitted check button, but never
    // further than the column's width.
    const int d = juce::jmin(v, check.getWidth() + margin);
    fitTextButtonWidth(manualUpdateButton, buttonRow.withTrimmedLeft(d), minimumButtonWidth);

    const auto separatorRow = nextRow();
    // The line starts just right of the column separator and runs 2 × margin past v, so at 900
    // wide it covers x 452 to 900.
    updateSeparator.setBounds(half + separatorThickness, separatorRow.getY(), v + 2 * margin, separatorRow.getHeight());

    for (std::size_t i = 0; i < switches.size(); ++i)
    {
        const auto row = nextRow();
        const int labelWidth = juce::jmax(v - switchWidth, 0);
        // The switch sits at the row's right end: with v at 408 the label is 368 wide and the
        // switch is at x 840, 6 pixels down the row.
        switches[i]->setBounds(x0 + labelWidth, row.getY() + switchTop, switchWidth, switchHeight);
        switchLabels[i].setBounds(row.withWidth(labelWidth));
        // The usage-data row also carries the learn-more link, placed right after the label's
        // fitted text.
        if (static_cast<GeneralSwitch>(i) == GeneralSwitch::usageData)
        {
            const auto label = fitLabelWidth(switchLabels[i], row);
            auto& learnMore = links[static_cast<std::size_t>(WebLink::learnMore)];
            learnMore.setBounds(label.getRight(), row.getY(), labelWidth, row.getHeight());
            learnMore.changeWidthToFitText();
        }
    }
    // The other three links each take a row below the switches.
    for (auto which : {WebLink::registerProduct, WebLink::onlineSupport, WebLink::fileBug})
    {
        auto& link = links[static_cast<std::size_t>(which)];
        link.setBounds(nextRow());
        link.changeWidthToFitText();
    }
}

// ---- handlers ----

void DeviceSettingsComponent::onCheckForUpdatesClicked()
{
    // exchange(true) sets the page's flag and returns its old value, so a click while a check or
    // an update window holds the flag does nothing.
    if (facts.page == nullptr || facts.device == nullptr || facts.page->getUpdateFlag().exchange(true))
        return;
    // At the check's end the window opens also when nothing is newer, to say so (or that the
    // check failed); it clears the flag when it closes.
    const bool started = updateChecker->checkForUpdates(model.kind, [this](update::Offer offer) {
        updateChecker->showUpdateWindow(facts.device, offer, facts.page, model.kind);
    });
    // A check that could not start never reaches its callback, so the flag is released here.
    if (!started)
        facts.page->getUpdateFlag().exchange(false);
}

void DeviceSettingsComponent::onManualUpdateClicked()
{
    // Any earlier chooser is dropped before a new one is launched.
    firmwareChooser.reset();
    firmwareChooser =
        update::launchFirmwareFileChooser([this](const juce::FileChooser& chooser) { onFirmwareFileChosen(chooser); });
}

void DeviceSettingsComponent::onFirmwareFileChosen(const juce::FileChooser& chooser)
{
    // Without a page nothing starts; the local update is told whether a device is present and
    // opens the local update window for the chosen path through the callback.
    if (facts.page != nullptr)
        update::startLocalUpdate(
            chooser.getResult(), facts.device != nullptr, *facts.page,
            [this](const juce::String& path) { updateChecker->showLocalUpdateWindow(facts.device, path); });
    // The chooser is released after its callback has returned.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<DeviceSettingsComponent>(this)] {
        // The window may have closed before this message runs; the SafePointer is then null and
        // nothing is touched.
        if (safe != nullptr)
            safe->firmwareChooser.reset();
    });
}

bool DeviceSettingsComponent::storeSwitch(GeneralSwitch which)
{
    const auto& row = kSwitchRows[static_cast<std::size_t>(which)];
    // The button's state has already flipped by the time onClick runs, so this reads the new
    // state.
    const bool on = getSwitch(which).getToggleState();
    setSetting(settingsSection, row.key, on);
    return on;
}

void DeviceSettingsComponent::onAutomaticUpdatesToggled()
{
    storeSwitch(GeneralSwitch::automaticUpdates);
}

void DeviceSettingsComponent::onSendUsageDataToggled()
{
    storeSwitch(GeneralSwitch::usageData);
}

void DeviceSettingsComponent::onShowTooltipsToggled()
{
    storeSwitch(GeneralSwitch::showTooltips);
}

void DeviceSettingsComponent::onRetriggerOnboardingToggled()
{
    // Only switching on starts the tour; switching off just stores false.
    if (storeSwitch(GeneralSwitch::retriggerOnboarding) && startOnboarding)
    {
        startOnboarding();
        // The close is deferred because this code runs inside the switch's own click handler.
        closeWindowLater();
    }
}
} // namespace varnel::component
