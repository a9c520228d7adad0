/*
 * Checks the information bar: which sign icon shows for each message kind, that empty text hides
 * the bar, where the icon, text and close button are laid out, and that the close button hides the
 * bar until setMessage is called again. The constructor flag decides whether a close button takes
 * part, and placeIn centres the 23-high bar vertically in the area it is given.
 */
#include "KitTestSupport.h"
#include "app/toolkit/InformationBar.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;
using varnel::testing::pumpUntil;
using Kind = component::InformationBar::MessageKind;

TEST(InformationBar, ShowsTheSignOfTheKindAndHidesWithoutText)
{
    DefaultLookAndFeel lookAndFeel;
    component::InformationBar bar(false);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(bar.getInfoIcon().isVisible());
    EXPECT_FALSE(bar.getWarningIcon().isVisible());
    EXPECT_FALSE(bar.getCloseButton().isVisible());

    struct Case
    {
        juce::String text;
        Kind kind;
        bool info, warning, visible;
    };
    const std::vector<Case> cases{
        {"Measuring", Kind::warning, false, true, true},
        {"Done", Kind::info, true, false, true},
        {"Plain", Kind::plain, false, false, true},
        {"Odd kind", static_cast<Kind>(7), false, false, true},
        {"", Kind::info, true, false, false},
    };
    // A kind outside the named values shows neither sign; empty text hides the bar while its label
    // still takes the empty text.
    for (const auto& c : cases)
    {
        bar.setMessage(c.text, c.kind);
        EXPECT_EQ(bar.getInfoIcon().isVisible(), c.info) << c.text;
        EXPECT_EQ(bar.getWarningIcon().isVisible(), c.warning) << c.text;
        EXPECT_EQ(bar.isVisible(), c.visible) << c.text;
        EXPECT_EQ(bar.getText().getText(), c.text);
    }
}

TEST(InformationBar, LaysOutIconCellGapCloseCellAndText)
{
    DefaultLookAndFeel lookAndFeel;
    component::InformationBar bar(true);
    // The 43-high area centres the 23-high bar: y = 100 + (43 − 23) / 2 = 110.
    bar.placeIn({10, 100, 400, 43});
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(10, 110, 400, 23));

    bar.setMessage("Speak into the microphone", Kind::warning);
    // A 23-wide icon cell and a 6-pixel gap put the text at 29, and the 23-wide close cell on the
    // right leaves 400 − 29 − 23 = 348.
    EXPECT_EQ(bar.getText().getBounds(), juce::Rectangle<int>(29, 0, 348, 23));
    EXPECT_EQ(bar.getWarningIcon().getBounds(), juce::Rectangle<int>(3, 3, 16, 16)); // logical size centred in 23 x 23
    // The 12 by 12 close button sits (23 − 12) / 2, rounded down to 5, into its cell, which starts
    // at 377.
    EXPECT_EQ(bar.getCloseButton().getBounds(), juce::Rectangle<int>(377 + 5, 5, 12, 12));

    bar.setMessage("No sign", Kind::plain);
    // Without a sign, the text starts at 0 and runs up to the close cell at 377.
    EXPECT_EQ(bar.getText().getBounds(), juce::Rectangle<int>(0, 0, 377, 23));

    component::InformationBar plain(false);
    plain.setSize(400, 23);
    plain.setMessage("Info", Kind::info);
    // Without a close button, the text runs to the full width: 400 − 29 = 371.
    EXPECT_EQ(plain.getText().getBounds(), juce::Rectangle<int>(29, 0, 371, 23));

    bar.setMessage("Speak into the microphone", Kind::warning);
    juce::Component background;
    background.setSize(400, 23);
    background.addAndMakeVisible(bar);
    bar.setTopLeftPosition(0, 0);
    // Kept at three times the size under the name information-bar; it is not compared.
    test::keepSnapshot(test::snapshot(background, juce::Colour(0xFF282828)).rescaled(1200, 69), "information-bar");
}

TEST(InformationBar, TheCloseButtonHidesTheBarUntilTheNextMessage)
{
    DefaultLookAndFeel lookAndFeel;
    component::InformationBar bar(true);
    bar.setSize(300, 23);
    bar.setMessage("Hello", Kind::info);
    ASSERT_TRUE(bar.getCloseButton().isVisible());
    // The click takes effect asynchronously, so the test waits for the bar to hide.
    bar.getCloseButton().triggerClick();
    pumpUntil([&bar] { return !bar.isVisible(); });
    EXPECT_FALSE(bar.isVisible());
    bar.setMessage("Again", Kind::info);
    EXPECT_TRUE(bar.isVisible());
}

} // namespace
