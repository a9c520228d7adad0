// The PELLO page as the program builds it, through its own page factory: the settings window,
// the wizard and both measurement windows open from their real buttons with the program's own
// content, bound to the page's tree.
#include "PelloPageTestSupport.h"
#include "ui/pello/SettingsComponent.h"
#include "ui/wizards/PelloAutoSetupFrame.h"
#include "ui/wizards/PelloMeasurementWindows.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using component::pello::InputWidget;

using PelloProgramPage = ProgramPageTest<PelloPageTest, PelloComponent, DeviceKind::pello>;

TEST_F(PelloProgramPage, EveryWindowOpensFromItsButtonWithTheProgramsContentBound)
{
    clickNow(shown->getHeader().getSettingsButton());
    boundContent<component::pello::SettingsComponent>(shown->getHeader().getSettingsWindow());

    clickNow(shown->getInputsCaption().getAutosetupButton());
    boundContent<component::pello::AutoSetupBaseComponent>(shown->autoSetupWindow.getComponent());
    ASSERT_NE(shown->autoSetupWindow.getComponent(), nullptr);
    shown->autoSetupWindow->closeButtonPressed();

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE(channel);
        auto& strip = shown->getInputStrip(channel);
        clickNow(strip.button(InputWidget::autogain));
        boundContent<component::pello::AutoGainMainComponent>(shown->autoGainWindow.getComponent());
        ASSERT_NE(shown->autoGainWindow.getComponent(), nullptr);
        EXPECT_TRUE(shown->getMeasurementBanner().isVisible());
        shown->autoGainWindow->closeButtonPressed();

        clickNow(strip.button(InputWidget::denoise));
        boundContent<component::pello::DenoiseMainComponent>(shown->denoiseWindow.getComponent());
        ASSERT_NE(shown->denoiseWindow.getComponent(), nullptr);
        shown->denoiseWindow->closeButtonPressed();
        EXPECT_FALSE(shown->getMeasurementBanner().isVisible());
    }
}
} // namespace
} // namespace varnel::testing
