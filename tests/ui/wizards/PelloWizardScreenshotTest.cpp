// The wizard's pages and the stand-alone measurement windows drawn at display scales 1 and 2.
// Every pixel is the screen's own (the pages are opaque pictures covering the frame). With
// VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "PelloWizardTestSupport.h"
#include "ui/ScreenshotChecks.h"

#include <gtest/gtest.h>

namespace varnel::testing
{
namespace
{
// The magenta backdrop each snapshot is drawn over. Any pixel still this colour afterwards is one
// the screen did not paint.
const juce::Colour unpainted(0xFFFF00FF);

class PelloWizardScreenshotTest : public WizardRun
{
protected:
    // Waits out any pressed button, then takes snapshots at scales 1 and 2 and keeps each one,
    // adding "@2x" to the name at scale 2. Each picture must be 945 times the scale wide and
    // contain no unpainted pixel. A wizard frame that is showing a page also gets the page's
    // drawing checks.
    void expectFullyPainted(juce::Component& screen, const juce::String& name)
    {
        // A click's flash of the pressed state is over.
        pumpUntil([&screen] {
            bool pressed = false;
            // Walks every component under the screen. The wait ends only when no button is in the
            // buttonDown state.
            ref::forEachComponent(&screen, [&pressed](juce::Component* c) {
                if (auto* button = dynamic_cast<juce::Button*>(c))
                    pressed = pressed || button->getState() == juce::Button::buttonDown;
            });
            return !pressed;
        });
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = testing::snapshot(screen, unpainted, scale);
            testing::keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            // At scale 2 the picture must be 1890 pixels wide.
            EXPECT_EQ(picture.getWidth(), static_cast<int>(945 * scale));
            EXPECT_EQ(testing::countColour(picture, picture.getBounds(), unpainted), 0) << name << " at " << scale;
            // The stand-alone measurement windows are not wizard frames, so they only get the
            // width and coverage checks.
            if (auto* frame = dynamic_cast<AutoSetupBaseComponent*>(&screen); frame != nullptr && frame->getPage())
            {
                SCOPED_TRACE(name + " at scale " + juce::String(scale));
                expectWizardPageDrawn(picture, scale, *frame->getPage());
            }
        }
    }
};

TEST_F(PelloWizardScreenshotTest, EveryPageOfTheWizard)
{
    script({.statusReads = 60});
    // Each pair is an action script and the name its picture is kept under. They are played in
    // order on one wizard, so each script starts from the page the previous one left.
    const std::pair<const char*, const char*> stops[] = {
        {"W", "pello-wizard-0"},  {"c0", "pello-wizard-1"},
        {"c0", "pello-wizard-2"}, {"c0", "pello-wizard-4"},
        {"m", "pello-wizard-5"},  {"c1", "pello-wizard-6"},
        {"c0", "pello-wizard-7"}, {"c0", "pello-wizard-8"},
        {"m", "pello-wizard-9"},  {"c0", "pello-wizard-10-microphone"},
    };
    for (const auto& [action, name] : stops)
    {
        act(action);
        expectFullyPainted(*wizard(), name);
    }
    // "x" closes the wizard window; the rest reopens it and reaches page 10 by another path.
    act("x W c2 m");
    expectFullyPainted(*wizard(), "pello-wizard-10-both");
    act("x W c1 c0 m c0 c0 c1 c1");
    expectFullyPainted(*wizard(), "pello-wizard-10-instrument");
}

TEST_F(PelloWizardScreenshotTest, AMeasurementPageRunningAndOneWithItsMessage)
{
    // With resultFlags 0 the run ends with the no-signal message, as the next test asserts.
    script({.statusReads = 400, .resultFlags = 0});
    act("W c1 c0");
    auto& shown = measurementPage();
    clickNow(shown.getStartButton());
    // Twenty steps of 200 ms put the run 4 s in, while it is still running.
    for (int i = 0; i < 20; ++i)
        step(shown, shown.getCountdown());
    expectFullyPainted(*wizard(), "pello-wizard-4-running");
    // measurementSteps bounds the wait to 26 s. letRingRunOut then waits for the ring to stop.
    for (int i = 0; i < measurementSteps && shown.getRun().isRunning(); ++i)
        step(shown, shown.getCountdown());
    letRingRunOut();
    expectFullyPainted(*wizard(), "pello-wizard-4-no-signal");
}

// The message stays on the bar on the pages after: with the low-cut page's warning above it,
// and on the preamp page after a gain found on a clipping signal.
TEST_F(PelloWizardScreenshotTest, AMessageKeptOnThePagesAfter)
{
    script({.statusReads = 60, .resultFlags = 0});
    act("W c1 c0 m b");
    ASSERT_EQ(pageIndex(), 3);
    ASSERT_EQ(message(), "No signal detected! Please repeat measurement.");
    expectFullyPainted(*wizard(), "pello-wizard-3-message-kept");
    // The new script replaces the old one mid-test. A clip at 70 percent ends the preamp
    // measurement with the clipping message.
    script({.statusReads = 120, .clipAtPercent = 70});
    act("c0 m");
    ASSERT_EQ(pageIndex(), 5);
    ASSERT_EQ(message(), "Clipping detected! Please repeat measurement.");
    expectFullyPainted(*wizard(), "pello-wizard-5-clipping-kept");
}

TEST_F(PelloWizardScreenshotTest, TheStandAloneWindows)
{
    script({.statusReads = 400, .resultFlags = 0});
    clickNow(page->getInputStrip(0).button(InputWidget::autogain));
    // The stand-alone window's content must be a measurement component, otherwise the test stops
    // here.
    auto* gain = dynamic_cast<MeasurementMainComponent*>(page->autoGainWindow->getContentComponent());
    ASSERT_NE(gain, nullptr);
    auto& m = gain->getMeasurement();
    for (int i = 0; i < 25; ++i)
        step(m, m.getCountdown());
    expectFullyPainted(*gain, "pello-autogain-running");
    // The Close button appears when the no-signal run ends.
    for (int i = 0; i < measurementSteps && !m.getCloseButton().isVisible(); ++i)
        step(m, m.getCountdown());
    expectFullyPainted(*gain, "pello-autogain-no-signal");
    clickNow(m.getCloseButton());
    // Lets the message loop delete the closed window before the denoise window opens.
    settle();

    clickNow(page->getInputStrip(1).button(InputWidget::denoise));
    auto* noise = dynamic_cast<MeasurementMainComponent*>(page->denoiseWindow->getContentComponent());
    ASSERT_NE(noise, nullptr);
    auto& d = noise->getMeasurement();
    // Eight steps (1.6 s) catch the denoise run while it is still running.
    for (int i = 0; i < 8; ++i)
        step(d, d.getCountdown());
    expectFullyPainted(*noise, "pello-denoise-running");
}
} // namespace
} // namespace varnel::testing
