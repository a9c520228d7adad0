// The MARSK page as the program builds it, through its own page factory: every window opens from
// its real button with the program's own content, bound to the page's tree; the ducker windows
// and the connection overlays as the page itself wires them.
#include "MarskPageTestSupport.h"
#include "ui/marsk/SettingsComponent.h"
#include "ui/plugins/DuckerComponent.h"
#include "ui/plugins/PluginBaseComponent.h"
#include "ui/wizards/MarskAutoSetupFrame.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using namespace marskpage;
using component::marsk::CommonWidget;
using component::marsk::InputWidget;
using component::marsk::OutputWidget;

using MarskProgramPage = ProgramPageTest<MarskPageTest, MarskComponent, DeviceKind::marsk>;

// Each window is opened from its own button first; only then is its content checked for the
// program's type and its binding to the page's tree. This is repeated for the settings window and,
// on both inputs, the three plugin windows and the autosetup wizard.
TEST_F(MarskProgramPage, EveryWindowOpensFromItsButtonWithTheProgramsContentBound)
{
    clickNow(shown->getHeader().getSettingsButton());
    boundContent<component::marsk::SettingsComponent_Marsk>(shown->getHeader().getSettingsWindow());

    for (int input = 0; input < 2; ++input)
    {
        SCOPED_TRACE(input);
        auto& strip = shown->getInputStrip(input);
        clickNow(strip.button(InputWidget::equalizerButton));
        clickNow(strip.button(InputWidget::compressorButton));
        clickNow(strip.button(InputWidget::expanderButton));
        boundContent<component::PluginBaseComponent>(strip.getEqualizerWindow());
        boundContent<component::PluginBaseComponent>(strip.getCompressorWindow());
        boundContent<component::PluginBaseComponent>(strip.getExpanderWindow());

        clickNow(strip.button(InputWidget::autosetupButton));
        auto* wizard = shown->getAutoSetupWindows().getWindow();
        boundContent<component::marsk::AutoSetupBaseComponent>(wizard);
        ASSERT_NE(wizard, nullptr);
        // The wizard's title names the strip that opened it.
        EXPECT_EQ(wizard->getName(), "Autosetup wizard - " + strip.getPanelName());
    }
}

// All six duckers are opened before any is checked, so windows that are open at the same time must
// each keep their own channel. Channels count from one: strip i gets channel i + 1.
TEST_F(MarskProgramPage, EveryCommonStripOpensItsDuckerWithItsOwnChannelNumber)
{
    for (int i = 0; i < 6; ++i)
        clickNow(shown->getCommonStrip(i).button(CommonWidget::duckerButton));
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        auto& strip = shown->getCommonStrip(i);
        auto* ducker = boundContent<component::DuckerComponent>(strip.getDuckerWindow());
        ASSERT_NE(ducker, nullptr);
        EXPECT_EQ(ducker->getChannelNumber(), i + 1);
        EXPECT_EQ(strip.getDuckerWindow()->getName(), "Ducker - " + strip.getPanelName());
    }
}

struct OverlayCase
{
    const char* state;
    std::uint8_t auxByte;
    std::uint8_t mobileByte;
    bool auxShown;
    bool mobileShown;
};

TEST_F(MarskProgramPage, TheConnectionOverlaysFollowTheAuxPlugAndTheMobilePort)
{
    // The aux overlay hides only when the aux byte is 1, and the mobile overlays only when the
    // mobile byte is 1; a byte of 2 counts as not connected. The last row reconnects both after
    // they were cut.
    const OverlayCase cases[] = {
        {"nothing connected", 0, 0, false, false},
        {"aux cable in", 1, 0, true, false},
        {"a phone on the mobile port", 1, 1, true, true},
        {"another port state", 0, 2, false, false},
        {"both back", 1, 1, true, true},
    };
    // Only these three strips carry overlays: common strip 0 for aux, common strip 1 for mobile
    // in, and output strip 6 for mobile out.
    auto& aux = shown->getCommonStrip(0);
    auto& mobileIn = shown->getCommonStrip(1);
    auto& mobileOut = shown->getOutputStrip(6);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        // The aux state is set on the bus and written into byte 0 of the status block, so both
        // reports agree.
        bus.setAuxConnected(busId, c.auxByte == 1);
        changeOnHardware(statusId, 0, c.auxByte);
        bus.setMobileStatus(busId, c.mobileByte);
        // Calling the timer callback directly runs one tick, which reads the new state and updates
        // the overlays.
        shown->timerCallback();

        for (auto* overlaid : {&aux, &mobileIn})
        {
            ASSERT_NE(overlaid->getOverlayPicture(), nullptr);
            const bool connected = overlaid == &aux ? c.auxShown : c.mobileShown;
            // A connected strip shows its ducker button and hides its overlay picture and label; a
            // disconnected one does the opposite.
            EXPECT_EQ(overlaid->widget(CommonWidget::duckerButton).isVisible(), connected);
            EXPECT_EQ(overlaid->getOverlayPicture()->isVisible(), !connected);
            EXPECT_EQ(overlaid->getOverlayLabel()->isVisible(), !connected);
        }
        ASSERT_NE(mobileOut.getOverlayPicture(), nullptr);
        EXPECT_EQ(mobileOut.widget(OutputWidget::muteButton)->isVisible(), c.mobileShown);
        EXPECT_EQ(mobileOut.getOverlayPicture()->isVisible(), !c.mobileShown);
        // The other strips have no overlay.
        EXPECT_EQ(shown->getCommonStrip(2).getOverlayPicture(), nullptr);
        EXPECT_EQ(shown->getOutputStrip(3).getOverlayPicture(), nullptr);
    }
    // The overlay label asks the user to connect the named strip, for example "Connect\n" followed
    // by the panel name.
    EXPECT_EQ(aux.getOverlayLabel()->getText(), "Connect\n" + aux.getPanelName());
    EXPECT_EQ(mobileIn.getOverlayLabel()->getText(), "Connect\n" + mobileIn.getPanelName());
}
} // namespace
} // namespace varnel::testing
