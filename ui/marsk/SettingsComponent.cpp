/*
 * Builds the device's settings content on the shared DeviceSettingsComponent: it supplies the page
 * facts, model and link rows, adds the general and channel mapping sections plus a filler, and
 * changes how the automatic-updates switch reports. closeWindowLater deletes the enclosing
 * SettingsWindow, and makeSettingsContent is the header's maker.
 */
#include "ui/marsk/SettingsComponent.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Label.h"
#include "model/StateIds.h"
#include "ui/marsk/ChannelMapping.h"
#include "ui/marsk/GeneralSettingsComponent.h"
#include "ui/marsk/MarskComponent.h"
#include "ui/marsk/SettingsWindow.h"

namespace varnel::component::marsk
{
namespace
{
constexpr int sectionsInset = 20;

// A query suffix joined to the web links by literal concatenation; the mail link does not take it,
// and the #undef keeps the macro local.
#define VARNEL_MARSK_CAMPAIGN "utm_medium=Software&utm_source=Korvane&utm_campaign=MARSK"
// clang-format off
const WebLinkRow kLinkRows[] = {
    {WebLink::learnMore,       "Learn more",                        "https://www.varnel-audio.com/about/privacy?" VARNEL_MARSK_CAMPAIGN},
    {WebLink::registerProduct, "Register your product at myVARNEL", "https://my.varnel-audio.com/?" VARNEL_MARSK_CAMPAIGN},
    {WebLink::onlineSupport,   "Online support",                    "https://www.varnel-audio.com/support/online-guides/marsk?" VARNEL_MARSK_CAMPAIGN},
    {WebLink::fileBug,         "File a bug",                        "mailto:support@varnel-audio.com?subject=Korvane&body="},
};
// clang-format on
#undef VARNEL_MARSK_CAMPAIGN

SettingsPageFacts factsOf(MarskComponent* page)
{
    // A null page gives default facts and nothing is read from it.
    if (page == nullptr)
        return {};
    return {page, page->getDevice(), page->getApplicationVersion(), page->getFirmwareVersion(), page->getUpdateSite()};
}
} // namespace

std::span<const WebLinkRow> webLinkRows()
{
    return kLinkRows;
}

SettingsComponent_Marsk::SettingsComponent_Marsk(ref::Identity* parent, DeviceRoot* page,
                                                 std::function<void()> startOnboarding)
    : DeviceSettingsComponent(
        ref::PropertyPathList{ref::PropertyPath(tree::ids::HardwareBox)}, parent, page, factsOf(asMarskComponent(page)),
        {"MARSK", update::DeviceModel::marsk, kLinkRows, sectionsInset}, std::move(startOnboarding))
{
    // Every state change of the automatic-updates switch is stored, not only clicks; the hover
    // and press changes leave it alone.
    auto& automaticUpdates = getSwitch(GeneralSwitch::automaticUpdates);
    // Cleared so that the state handler below is the switch's only reporter.
    automaticUpdates.onClick = nullptr;
    // last starts from the switch's state at construction and lives in the mutable lambda, so only
    // real toggle changes reach onAutomaticUpdatesToggled.
    automaticUpdates.onStateChange = [this, last = automaticUpdates.getToggleState()]() mutable {
        const bool on = getSwitch(GeneralSwitch::automaticUpdates).getToggleState();
        if (on != last)
        {
            last = on;
            onAutomaticUpdatesToggled();
        }
    };

    auto filler = std::make_unique<Label>(ref::PropertyPathList(), juce::String(), juce::String(),
                                          juce::Justification::centredLeft, regularFont(13.0f));
    // The order must match SettingsSection, since getHeader and getSection index by its values;
    // the filler comes last and has no title.
    const Section sectionList[] = {{"General", new GeneralSettingsComponent(getDeviceRoot())},
                                   {"Channel mapping info", new MappingInfoComponent(getDeviceRoot())},
                                   {"", filler.release()}};
    buildSections(sectionList);
    setSize(width, height);
}

void SettingsComponent_Marsk::closeWindowLater()
{
    // The type argument names the window class the header opened, which owns this content.
    deleteWindowLater<SettingsWindow>();
}

std::unique_ptr<juce::Component> makeSettingsContent(ref::Identity& pageIdentity, DeviceRoot* page,
                                                     std::function<void()> startOnboarding)
{
    // Has the shape of SettingsContentMaker, so the header can use it as its maker.
    return std::make_unique<SettingsComponent_Marsk>(&pageIdentity, page, std::move(startOnboarding));
}
} // namespace varnel::component::marsk
