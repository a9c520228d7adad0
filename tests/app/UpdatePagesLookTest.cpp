// The update pages as the user sees them: what each page draws in its
// states, written as snapshots when VARNEL_KIT_SNAPSHOTS names a folder.
#include "app/update/UpdateComponent.h"
#include "app/update/UpdateComponentNoUpdates.h"
#include "app/update/UpdateComponentUpdateAvailable.h"
#include "toolkit/KitTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::component
{
namespace
{
using kittest::DefaultLookAndFeel;

juce::Image renderPage(juce::Component& page)
{
    page.setSize(420, 190);
    return kittest::render(page);
}

TEST(UpdatePagesLook, EveryPageAndStateDraws)
{
    DefaultLookAndFeel lookAndFeel;

    UpdateComponentNoUpdates none(nullptr, 0);
    kittest::saveSnapshot(renderPage(none), "update-no-updates");

    UpdateComponentUpdateAvailable offer(3, {"", "2.1.0", "11"}, {"", "1.4.2", "12"}, nullptr, "", nullptr, 0);
    kittest::saveSnapshot(renderPage(offer), "update-offer");
    offer.setState(3);
    kittest::saveSnapshot(renderPage(offer), "update-downloading");

    UpdateComponent local;
    local.setSize(420, 190);
    local.setProgressPercent(42);
    local.getButton().setVisible(true);
    kittest::saveSnapshot(kittest::render(local), "update-local");
}
} // namespace
} // namespace varnel::component
