// The auto-setup wizard's window opens at its size and centred on its page, every time. Under
// a window manager (the window-manager check runs this too), a window shown before it had its
// size could be kept at the size the manager first saw.
#include "app/toolkit/PopupWindow.h"
#include "support/MessageLoop.h"
#include "support/WindowManager.h"
#include "ui/marsk/MarskPageTestSupport.h"
#include "ui/wizards/MarskAutoSetupWindow.h"
#include "ui/wizards/WizardFrame.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using marskpage::MarskPageTest;

class MarskAutoSetupPlacementTest : public MarskPageTest
{
protected:
    void TearDown() override
    {
        if (page != nullptr)
            page->getAutoSetupWindows().close();
        if (pageWindow != nullptr)
            pageWindow->clearContentComponent();
        pageWindow.reset();
    }

    // The page in a window of its own, away from the display's centre.
    void showPageInAWindow()
    {
        openPage();
        pageWindow = std::make_unique<juce::DocumentWindow>("VARNEL KORVANE", juce::Colours::black, 0, false);
        pageWindow->setUsingNativeTitleBar(true);
        pageWindow->setContentNonOwned(page.get(), true);
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        pageWindow->setTopLeftPosition(area.getX() + 40, area.getY() + 60);
        pageWindow->addToDesktop();
        pageWindow->setVisible(true);
    }

    std::unique_ptr<juce::DocumentWindow> pageWindow;
};

TEST_F(MarskAutoSetupPlacementTest, TheWizardOpensAtItsSizeCentredOnThePageEveryTime)
{
    showPageInAWindow();
    ASSERT_TRUE(waitUntilFramed(*pageWindow));
    ASSERT_TRUE(pumpUntil([&] { return pageWindow->getPeer()->getBounds() == pageWindow->getBounds(); }));
    // A window manager may still be moving the page's window into its frame.
    const auto pageCentre = [&] { return page->getScreenBounds().getCentre(); };
    const juce::Rectangle<int> wanted(component::WizardFrame::frameWidth, component::WizardFrame::frameHeight);

    for (int open = 0; open < 10; ++open)
    {
        SCOPED_TRACE("open " + std::to_string(open + 1));
        page->getInputStrip(open % 2).openAutoSetupWindow();
        juce::Component::SafePointer<component::marsk::AutoSetupWindow> wizard =
            page->getAutoSetupWindows().getWindow();
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->getContentComponent()->getLocalBounds(), wanted);
        ASSERT_TRUE(waitUntilFramed(*wizard));

        // The native window, as the system (and a window manager) has it, at the wizard's size;
        // a manager may shift it by its title bar.
        const auto frame = frameOf(*wizard);
        const auto placed = [&] {
            const auto native = wizard->getPeer()->getBounds();
            const auto offset = native.getCentre() - pageCentre();
            return native.getWidth() == wanted.getWidth() && native.getHeight() == wanted.getHeight()
                   && wizard->getContentComponent()->getLocalBounds() == wanted
                   && std::abs(offset.x) <= 1 + frame.getLeftAndRight()
                   && std::abs(offset.y) <= 1 + frame.getTopAndBottom();
        };
        EXPECT_TRUE(pumpUntil(placed)) << wizard->getPeer()->getBounds().toString() << ", the page's centre at "
                                       << pageCentre().toString();

        wizard->closeButtonPressed();
        ASSERT_TRUE(pumpUntil([&] { return wizard == nullptr; }));
    }
}
} // namespace
} // namespace varnel::testing
