/*
 * Builds the wizard's pages through the page table and gives pages typed access to the shown page.
 * The constructor calls createPage, so the page of the current index is shown as soon as the frame
 * exists.
 */
#include "ui/wizards/MarskAutoSetupFrame.h"

#include "ui/wizards/MarskAutoSetupPages.h"
#include "ui/wizards/MarskAutoSetupPanel.h"

namespace varnel::component::marsk
{
AutoSetupBaseComponent::AutoSetupBaseComponent(ref::Identity* channel, DeviceRoot* root, MillisecondClock timeSource)
    : WizardFrame(channel, root, std::move(timeSource), true)
{
    createPage();
}

void AutoSetupBaseComponent::createPage()
{
    auto built = makeAutoSetupPage(getPageIndex(), this);
    // An index outside the table leaves the shown page as it was.
    if (built == nullptr)
        return;
    // The flag passed is true for every page except the connect page.
    showPage(std::move(built), getPageIndex() != indexOfPage(AutoSetupPage::connect));
}

AutoSetupPanel* AutoSetupBaseComponent::getPage() const noexcept
{
    // Only the MARSK's pages are shown here.
    return static_cast<AutoSetupPanel*>(getShownPage());
}
} // namespace varnel::component::marsk
