// Windows opened while the PELLO did not answer yet: the page has no tree to bind them to. The
// settings window and the wizard are bound as soon as the tree is built; a measurement, which
// needs the device's answers, is not started before, and its buttons show it.
#include "ui/wizards/PelloWizardTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
using ::testing::IsEmpty;

class PelloEarlyWindows : public PelloWizardTest
{
protected:
    void SetUp() override
    {
        plugAndOpen();
        // The device does not answer the page's synchronisations until answer() is called.
        bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, -1},
                        addressOf(settingsId));
        makePage();
        installWindows();
        forgetTraffic();
    }

    void answer()
    {
        bus.clearFaults();
        tick();
    }
};

TEST_F(PelloEarlyWindows, TheSettingsAndTheWizardOpenedBeforeTheFirstAnswerAreBoundWhenTheTreeIsBuilt)
{
    ASSERT_FALSE(page->isLive());
    ASSERT_FALSE(page->isBannerShown()) << "the firmware version came with the device";
    clickNow(page->getHeader().getSettingsButton());
    clickNow(page->getInputsCaption().getAutosetupButton());
    auto* settings = page->getHeader().getSettingsWindow();
    auto* wizard = page->autoSetupWindow.getComponent();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(boundBinders(*settings->getContentComponent()), 0);
    EXPECT_EQ(boundBinders(*wizard->getContentComponent()), 0);

    answer();
    ASSERT_TRUE(page->isLive());
    EXPECT_GT(boundBinders(*settings->getContentComponent()), 0) << "the settings show the device";
    EXPECT_GT(boundBinders(*wizard->getContentComponent()), 0) << "the wizard's page writes to the device";

    // The wizard's choices now reach the device, and its end still closes it there.
    clickNow(page->getHeader().getSettingsButton());
    EXPECT_EQ(page->getHeader().getSettingsWindow(), settings) << "brought forward, not opened twice";
    wizard->closeButtonPressed();
    tick();
    EXPECT_THAT(commands(),
                ::testing::ElementsAre(api::Command::MeasurementWindowOpened, api::Command::MeasurementWindowClosed));
}

TEST_F(PelloEarlyWindows, AMeasurementIsNotStartedBeforeTheFirstAnswer)
{
    ASSERT_FALSE(page->isLive());
    auto& strip = page->getInputStrip(0);
    clickNow(strip.button(InputWidget::denoise));
    clickNow(strip.button(InputWidget::autogain));
    EXPECT_EQ(page->denoiseWindow.getComponent(), nullptr);
    EXPECT_EQ(page->autoGainWindow.getComponent(), nullptr);
    EXPECT_FALSE(page->getMeasurementBanner().isVisible());
    EXPECT_FALSE(strip.button(InputWidget::denoise).getToggleState());
    EXPECT_THAT(commands(), IsEmpty());

    answer();
    ASSERT_TRUE(page->isLive());
    clickNow(strip.button(InputWidget::autogain));
    ASSERT_NE(page->autoGainWindow.getComponent(), nullptr);
    EXPECT_GT(boundBinders(*page->autoGainWindow->getContentComponent()), 0);
    EXPECT_TRUE(page->getMeasurementBanner().isVisible());
}

// Autogain and Denoise of both strips show disabled while the device's reads fail, and enabled
// from the first read that succeeds on, whatever fails after it; the strips' other buttons are
// usable throughout.
TEST_F(PelloEarlyWindows, AutogainAndDenoiseShowDisabledUntilTheFirstAnswerAndEnabledFromThenOn)
{
    const auto expectMeasurementButtons = [this](bool enabled, const char* when) {
        for (int channel : {0, 1})
        {
            auto& strip = page->getInputStrip(channel);
            EXPECT_EQ(strip.button(InputWidget::autogain).isEnabled(), enabled) << when << ", strip " << channel;
            EXPECT_EQ(strip.button(InputWidget::denoise).isEnabled(), enabled) << when << ", strip " << channel;
            EXPECT_TRUE(strip.button(InputWidget::compress).isEnabled()) << when << ", strip " << channel;
            EXPECT_TRUE(strip.button(InputWidget::mute).isEnabled()) << when << ", strip " << channel;
        }
    };
    ASSERT_FALSE(page->isLive());
    expectMeasurementButtons(false, "at construction");
    tick(3);
    ASSERT_FALSE(page->isLive());
    expectMeasurementButtons(false, "while the reads fail");

    answer();
    ASSERT_TRUE(page->isLive());
    expectMeasurementButtons(true, "after the first answer");

    bus.injectFault(standin::Function::AudioControlRequestGet, {tusb::kStatusFailed, false, -1}, addressOf(settingsId));
    tick(3);
    expectMeasurementButtons(true, "when the reads fail again");
    bus.clearFaults();
    tick();
    expectMeasurementButtons(true, "when the device answers again");
}
} // namespace
} // namespace varnel::testing
