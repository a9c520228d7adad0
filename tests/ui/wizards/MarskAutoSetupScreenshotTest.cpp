// Every page of the wizard in its frame, drawn at display scales 1 and 2, with the states that
// change its look: the busy measurement, a message on the bar, both summaries. The frame is
// opaque and its pages cover it. With VARNEL_SNAPSHOT_DIR set the pictures are kept to look at.
#include "MarskAutoSetupTestSupport.h"
#include "ui/ScreenshotChecks.h"

namespace varnel::testing::marskwizard
{
namespace
{
class MarskAutoSetupScreenshot : public MarskAutoSetupTest
{
public:
    void expectFullyPainted(const juce::String& name)
    {
        for (const float scale : {1.0f, 2.0f})
        {
            const auto picture = snapshot(frame(), juce::Colour(0xFFFF00FF), scale);
            keepSnapshot(picture, name + (scale > 1.0f ? "@2x" : ""));
            EXPECT_EQ(picture.getWidth(), static_cast<int>(945 * scale));
            EXPECT_EQ(countColour(picture, picture.getBounds(), juce::Colour(0xFFFF00FF)), 0)
                << name << " at scale " << scale;
            SCOPED_TRACE(name + " at scale " + juce::String(scale));
            expectWizardPageDrawn(picture, scale, dynamic_cast<component::WizardPanel&>(shownPage()));
        }
    }
};

TEST_F(MarskAutoSetupScreenshot, EveryPage)
{
    const char* const names[] = {"connect",    "advanced-or-basic", "sing-or-talk",  "low-cut",      "sound-test",
                                 "compressor", "expander",          "ambient-noise", "summary-basic"};
    open(input1);
    for (int index = 0; index < 9; ++index)
    {
        frame().goTo(index);
        expectFullyPainted(juce::String("marsk-autosetup-") + names[index]);
    }
    frame().advancedFlag() = true;
    frame().goTo(4);
    frame().goTo(8); // the equalizer now off: its check shows
    expectFullyPainted("marsk-autosetup-summary-advanced");
}

TEST_F(MarskAutoSetupScreenshot, TheMeasurementRunningAndItsMessage)
{
    calibrationAnswers({.durationMs = 30000, .clipping = true});
    open(input1);
    frame().goTo(4);
    click("Start measure");
    run(6000);
    expectFullyPainted("marsk-autosetup-sound-test-running");
}

// The message stays on the bar on the pages after: below the switch page's warning.
TEST_F(MarskAutoSetupScreenshot, AMessageKeptOnThePageBefore)
{
    calibrationAnswers({.durationMs = 2000, .clipping = true});
    open(input1);
    frame().goTo(3);
    click("Low-cut ON");
    click("Start measure");
    run(15100);
    frame().back(); // as the Back button does, without its click's flash
    ASSERT_EQ(pageIndex(), 3);
    ASSERT_EQ(message(), "Clipping detected! Please repeat measurement.");
    expectFullyPainted("marsk-autosetup-low-cut-message-kept");
}
} // namespace
} // namespace varnel::testing::marskwizard
