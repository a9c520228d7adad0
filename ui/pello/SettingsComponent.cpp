/*
 * Builds the device's settings content on DeviceSettingsComponent: the page's facts, the link
 * rows, three sections and a filler go to the base, and a factory-reset button sits at the bottom
 * right. A reset click opens a yes/no box whose callback reaches performFactoryReset through a
 * SafePointer. That method marks the button's leaf, queues the command on the page and, in macOS
 * streaming mode, opens a restart window that deletes itself.
 */
#include "ui/pello/SettingsComponent.h"

#include "app/toolkit/AlertBox.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Label.h"
#include "model/StateIds.h"
#include "ui/pello/AudioSettingsComponent.h"
#include "ui/pello/CustomSettingsComponent.h"
#include "ui/pello/LedSettingsComponent.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloImages.h"
#include "ui/pello/PelloWindows.h"

namespace varnel::component::pello
{
namespace
{
using VRN::Pello::PelloDeviceMode;
namespace ids = tree::ids;

// The first value is the reset button's fixed width; the second is the offset passed with the
// custom-button header's icon.
constexpr int minimumButtonWidth = 140;
constexpr int customButtonIconOffset = 20;

// The macro only appends the same query text to the three web links, and it is undefined right
// after the table.
#define VARNEL_PELLO_CAMPAIGN "utm_medium=Software&utm_source=Korvane&utm_campaign=PELLO"
// clang-format off
const WebLinkRow kLinkRows[] = {
    {WebLink::learnMore,       "Learn more",                        "https://www.varnel-audio.com/about/privacy?" VARNEL_PELLO_CAMPAIGN},
    {WebLink::registerProduct, "Register your product at myVARNEL", "https://my.varnel-audio.com/?" VARNEL_PELLO_CAMPAIGN},
    {WebLink::onlineSupport,   "Online support",                    "https://www.varnel-audio.com/support/online-guides/pello?" VARNEL_PELLO_CAMPAIGN},
    {WebLink::fileBug,         "File a bug",                        "mailto:support@varnel-audio.com?subject=Korvane&body="},
};
// clang-format on
#undef VARNEL_PELLO_CAMPAIGN

// A null page gives default facts; this is also what the constructor's dynamic_cast yields for a
// root that is not the page.
SettingsPageFacts factsOf(PelloComponent* page)
{
    if (page == nullptr)
        return {};
    return {page, page->getDevice(), page->getApplicationVersion(), page->getFirmwareVersion(), page->getUpdateSite()};
}

juce::String factoryResetRestartMessage()
{
    return juce::translate("Performing a factory reset will") + "\n"
           + juce::translate("restart your VARNEL USB device. Do") + "\n" + juce::translate("you want to continue?");
}
} // namespace

std::span<const WebLinkRow> webLinkRows()
{
    return kLinkRows;
}

// The base gets the parent identity, the paths HardwareBox then FactoryReset, and the page's
// facts; the reset button binds FactoryReset itself.
SettingsComponent::SettingsComponent(ref::Identity* parent, DeviceRoot* page, std::function<void()> retrigger)
    : DeviceSettingsComponent(
        ref::PropertyPathList{ref::PropertyPath(ids::HardwareBox), ref::PropertyPath(ids::FactoryReset)}, parent, page,
        factsOf(dynamic_cast<PelloComponent*>(page)), {"PELLO", update::DeviceModel::pello, kLinkRows, 0},
        std::move(retrigger)),
      factoryResetButton(ref::PropertyPathList(ids::FactoryReset), VarnelTextButton::Style::standard,
                         juce::translate("Factory reset"), juce::Font())
{
    addAndMakeVisible(factoryResetButton);
    factoryResetButton.setFont(boldFont(14.0f));
    // The click asks first; only "Yes" queues the command.
    factoryResetButton.triggersOnClick = false;
    factoryResetButton.onClick = [this] { onFactoryResetClicked(); };

    auto filler = std::make_unique<Label>(ref::PropertyPathList(), juce::String(), juce::String(),
                                          juce::Justification::centredLeft, regularFont(13.0f));
    const Section sectionList[] = {{"Audio", new AudioSettingsComponent(getDeviceRoot())},
                                   {"LEDs", new LEDsSettingsComponent(getDeviceRoot())},
                                   {"Custom button", new CustomSettingsComponent(getDeviceRoot())},
                                   {"", filler.release()}};
    // The callback gets each section's index, and only the custom-button header receives the icon.
    buildSections(sectionList, [](int index, ConcertinaHeader& header) {
        if (static_cast<SettingsSection>(index) == SettingsSection::customButton)
            header.addTitleIcon(pageImages::image(pageImages::names::customButtonIcon), customButtonIconOffset);
    });
    setSize(width, height);
}

PelloComponent* SettingsComponent::pelloPage() const
{
    return getDeviceRootAs<PelloComponent>();
}

void SettingsComponent::resized()
{
    DeviceSettingsComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    // The button is pinned 160 px from the right and 50 px from the bottom, clamped at 0 on a
    // smaller component. For example, at 500x400 it sits at (340, 350) with a size of 140x30.
    factoryResetButton.setBounds(w - juce::jmin(w, 160), h - juce::jmin(h, 50), minimumButtonWidth, 30);
}

void SettingsComponent::closeWindowLater()
{
    deleteWindowLater<SettingsWindow>();
}

void SettingsComponent::onFactoryResetClicked()
{
    // The SafePointer makes a late answer do nothing once this component is gone.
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
    // Without a page or a device, not even the leaf is written.
    if (page == nullptr || page->getDevice() == nullptr)
        return;
    // The leaf's action and the page write the same command word: it goes out once, with the
    // next poll tick.
    factoryResetButton.trigger();
    page->queueCommand(VRN::Pello::APIv1::Command::FactoryReset);
    // The restart window asks for the normal mode; the SafePointer only remembers it, and it
    // deletes itself.
    if (page->getDeviceMode() == PelloDeviceMode::macosStreaming)
        restartWindow = new PowerCycleWindow(page, PelloDeviceMode::normal, factoryResetRestartMessage());
}
} // namespace varnel::component::pello
