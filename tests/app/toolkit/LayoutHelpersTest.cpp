/*
 * Tests the layout helpers. Rectangles are snapped inward onto the device pixel grid at a given
 * scale. Text buttons are sized from their text width and a minimum, then placed at the left,
 * right-aligned or centred. Labels are sized from their font height, their borders and the number
 * of text lines. Several cases check the bounds a helper returns against the bounds it sets on the
 * component, so each helper both computes and applies the rectangle.
 */
#include "KitTestSupport.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"

#include <gtest/gtest.h>

namespace
{
namespace component = varnel::component;
namespace test = varnel::testing;
using test::DefaultLookAndFeel;

// Each case is traced through device pixels. For example, {0.3, 0.3, 10, 10} at scale 2 spans
// device 0.6..20.6. Rounding the left edge up and the right edge down gives 1..20, which is
// 0.5..10 in logical units, a width of 9.5. At scale 1.25, 0..10 spans device 0..12.5, which
// shrinks to 0..12, or 0..9.6 logical.
TEST(SnapToPhysicalPixels, KeepsTheLargestAlignedRectangleInside)
{
    struct Case
    {
        juce::Rectangle<float> input;
        float scale;
        juce::Rectangle<float> expected;
    };
    // A width of zero, or one smaller than a device pixel, gives an empty result at the rounded-up
    // origin rather than a negative size. Negative origins round toward the inside as well: -1.2
    // becomes -1.
    const std::vector<Case> cases{
        {{0.3f, 0.3f, 10.0f, 10.0f}, 2.0f, {0.5f, 0.5f, 9.5f, 9.5f}},
        {{0.3f, 0.3f, 10.0f, 10.0f}, 1.0f, {1.0f, 1.0f, 9.0f, 9.0f}},
        {{0.0f, 0.0f, 10.0f, 10.0f}, 1.25f, {0.0f, 0.0f, 9.6f, 9.6f}},
        {{1.0f, 2.0f, 4.0f, 4.0f}, 1.25f, {1.6f, 2.4f, 3.2f, 3.2f}},
        {{2.0f, 4.0f, 6.0f, 8.0f}, 1.0f, {2.0f, 4.0f, 6.0f, 8.0f}},
        {{-1.2f, -0.7f, 3.0f, 3.0f}, 1.0f, {-1.0f, 0.0f, 2.0f, 2.0f}},
        {{1.5f, 1.5f, 0.0f, 1.0f}, 1.0f, {2.0f, 2.0f, 0.0f, 0.0f}},
        // narrower than one device pixel: empty, never negative
        {{0.2f, 0.2f, 0.5f, 0.5f}, 1.0f, {1.0f, 1.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        const auto r = component::snapToPhysicalPixels(c.input, c.scale);
        EXPECT_NEAR(r.getX(), c.expected.getX(), 1e-5) << c.input.toString() << " @" << c.scale;
        EXPECT_NEAR(r.getY(), c.expected.getY(), 1e-5) << c.input.toString() << " @" << c.scale;
        EXPECT_NEAR(r.getWidth(), c.expected.getWidth(), 1e-5) << c.input.toString() << " @" << c.scale;
        EXPECT_NEAR(r.getHeight(), c.expected.getHeight(), 1e-5) << c.input.toString() << " @" << c.scale;
    }
}

TEST(SnapToPhysicalPixels, EdgesLieOnTheDevicePixelGrid)
{
    for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f})
        for (const float x : {0.1f, 3.33f, 7.9f})
        {
            // Each edge multiplied by the scale must come out whole within 1e-4. The result must
            // also stay within the input's left and right edges. The small slack on the right edge
            // absorbs float rounding in x + 17.3.
            const auto r = component::snapToPhysicalPixels({x, x / 2.0f, 17.3f, 11.1f}, scale);
            for (const float edge : {r.getX(), r.getY(), r.getRight(), r.getBottom()})
                EXPECT_NEAR(edge * scale, std::round(edge * scale), 1e-4) << "scale " << scale << " x " << x;
            EXPECT_GE(r.getX(), x);
            EXPECT_LE(r.getRight(), x + 17.3f + 1e-5f);
        }
}

// The text-button font of the look-and-feel is 16 high for buttons 30 high;
// an empty text has no width, so the minimum decides.
TEST(TextButtonLayout, SizesAfterTheMinimumWidthForShortTexts)
{
    DefaultLookAndFeel lookAndFeel;
    juce::TextButton button;

    // With an empty text and a minimum of 140 the button comes out 154 wide, 14 more than the
    // minimum. Its height stays at the 30 of the area.
    EXPECT_EQ(component::fitTextButtonWidth(button, {10, 20, 300, 30}, 140), juce::Rectangle<int>(10, 20, 154, 30));
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(10, 20, 154, 30));

    // Called with no minimum, this also gives a width of 154. Right alignment puts x at 10 + 300 -
    // 154 = 156.
    EXPECT_EQ(component::placeTextButtonRightAligned(button, {10, 20, 300, 30}),
              juce::Rectangle<int>(156, 20, 154, 30));

    // A minimum of 100 gives a width of 114. Centring in the 400 by 100 area gives x = (400 - 114)
    // / 2 = 143 and y = (100 - 30) / 2 = 35.
    EXPECT_EQ(component::centreTextButton(button, {0, 0, 400, 100}, 100), juce::Rectangle<int>(143, 35, 114, 30));
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(143, 35, 114, 30));
}

TEST(TextButtonLayout, LongTextsWidenTheButtonByTheirWidth)
{
    DefaultLookAndFeel lookAndFeel;
    juce::TextButton shortButton("OK");
    juce::TextButton longButton("Check for updates and install them now, please");

    const auto area = juce::Rectangle<int>(0, 0, 600, 30);
    const int shortWidth = component::fitTextButtonWidth(shortButton, area, 0).getWidth();
    const int longWidth = component::fitTextButtonWidth(longButton, area, 0).getWidth();
    const auto font = component::regularFont(16.0f);
    // Both buttons get the same padding, so their widths differ by exactly the difference between
    // their rounded-up text widths in the 16-high regular font.
    const int extra = static_cast<int>(std::ceil(font.getStringWidthFloat(longButton.getButtonText())))
                      - static_cast<int>(std::ceil(font.getStringWidthFloat("OK")));
    EXPECT_EQ(longWidth - shortWidth, extra);
    EXPECT_GT(longWidth, 140 + 14); // beyond what the minimum would give

    // Right-aligned: the right edge stays at the area's right edge.
    EXPECT_EQ(component::placeTextButtonRightAligned(longButton, {50, 5, 600, 30}).getRight(), 650);
}

TEST(LabelLayout, FitsHeightWidthAndCentresAfterFontAndBorder)
{
    juce::Label label;
    label.setFont(component::regularFont(15.0f));
    label.setBorderSize({1, 5, 1, 5});

    // The font height 15 plus borders of 1 and 1 gives a height of 17. Centring in a 40-high area
    // starting at y 4 puts it at 4 + (40 - 17) / 2 = 15.
    EXPECT_EQ(component::fitLabelHeight(label, {3, 4, 100, 40}), juce::Rectangle<int>(3, 4, 100, 17));
    EXPECT_EQ(component::centreLabelVertically(label, {3, 4, 100, 40}), juce::Rectangle<int>(3, 15, 100, 17));
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(3, 15, 100, 17));

    label.setText({}, juce::dontSendNotification);
    // An empty text measures zero, leaving only the left and right borders: 5 + 5 = 10.
    EXPECT_EQ(component::fitLabelWidth(label, {7, 8, 300, 30}), juce::Rectangle<int>(7, 8, 10, 30));

    label.setText("Channel mapping", juce::dontSendNotification);
    const int textWidth = static_cast<int>(std::ceil(label.getFont().getStringWidthFloat("Channel mapping")));
    EXPECT_EQ(component::fitLabelWidth(label, {7, 8, 300, 30}).getWidth(), 10 + textWidth);
}

TEST(LabelLayout, FitLabelHeightRoundsTheFontHeightUpAndAddsTopAndBottomBorders)
{
    juce::Label label;
    label.setFont(juce::Font(13.2f));
    label.setBorderSize({2, 5, 3, 5});
    // A font height of 13.2 rounds up to 14; the borders of 2 and 3 bring the height to 19.
    EXPECT_EQ(component::fitLabelHeight(label, {4, 6, 80, 200}), juce::Rectangle<int>(4, 6, 80, 2 + 3 + 14));
}

TEST(LabelLayout, SizeLabelToTextCountsLines)
{
    juce::Label label;
    label.setFont(component::regularFont(14.5f)); // 15 when rounded up
    label.setBorderSize({2, 3, 4, 5});

    struct Case
    {
        juce::String text;
        int lines;
    };
    // A trailing newline counts as one more line, and an empty text counts as none. Every case
    // also adds the top and bottom borders, 2 + 4 = 6, on top of 15 per line.
    const std::vector<Case> cases{{"", 0}, {"one line", 1}, {"first\nsecond", 2}, {"a\nb\n", 3}};
    for (const auto& c : cases)
    {
        label.setText(c.text, juce::dontSendNotification);
        const auto bounds = component::sizeLabelToText(label, {12, 34});
        EXPECT_EQ(bounds.getPosition(), juce::Point<int>(12, 34)) << c.text;
        EXPECT_EQ(bounds.getHeight(), 6 + c.lines * 15) << c.text;
        EXPECT_EQ(label.getBounds(), bounds) << c.text;
    }
    label.setText({}, juce::dontSendNotification);
    // With no text the width is just the left and right borders, 3 + 5 = 8.
    EXPECT_EQ(component::sizeLabelToText(label, {0, 0}).getWidth(), 8);
}
} // namespace
