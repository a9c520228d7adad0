/*
 * Sizes labels and text buttons from their font metrics and sets each result through one helper
 * that applies the bounds and returns them; also snaps float rectangles to the device pixel grid
 * and maps a value into a range. Text widths and font heights are rounded up, so a fractional
 * pixel never cuts off text.
 */
#include "app/toolkit/LayoutHelpers.h"

#include <cmath>

namespace varnel::component
{
namespace
{
int stringWidth(const juce::Font& font, const juce::String& text)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

int labelFontHeight(const juce::Label& label)
{
    return static_cast<int>(std::ceil(label.getFont().getHeight()));
}

// Width of a text button for a height: the text (at least the minimum) plus
// the height's margin, less the font's own height.
int textButtonWidth(juce::TextButton& button, int height, int minimumWidth)
{
    const auto font = button.getLookAndFeel().getTextButtonFont(button, height);
    const int textWidth = stringWidth(font, button.getButtonText());
    // The height serves as the margin around the text. For example, height 30, text width 80,
    // minimum 140 and font height 17 give 30 + 140 - 17 = 153.
    return height + juce::jmax(textWidth, minimumWidth) - juce::roundToInt(font.getHeight());
}

juce::Rectangle<int> place(juce::Component& component, juce::Rectangle<int> bounds)
{
    component.setBounds(bounds);
    return bounds;
}
} // namespace

juce::Rectangle<int> fitTextButtonWidth(juce::TextButton& button, juce::Rectangle<int> area, int minimumWidth)
{
    const int w = textButtonWidth(button, area.getHeight(), minimumWidth);
    return place(button, {area.getX(), area.getY(), w, area.getHeight()});
}

juce::Rectangle<int> placeTextButtonRightAligned(juce::TextButton& button, juce::Rectangle<int> area)
{
    const int w = textButtonWidth(button, area.getHeight(), 140);
    return place(button, {area.getRight() - w, area.getY(), w, area.getHeight()});
}

juce::Rectangle<int> centreTextButton(juce::TextButton& button, juce::Rectangle<int> area, int minimumWidth)
{
    // The button is always 30 high, whatever the area, and its font is looked up for that height
    // rather than the area's.
    constexpr int height = 30;
    const int w = textButtonWidth(button, height, minimumWidth);
    // Integer division puts an odd leftover pixel to the right or below. A 153 wide button in a
    // 200 wide area starts 23 in. In an area smaller than the button the offset goes negative and
    // the button overhangs both sides.
    return place(button,
                 {(area.getWidth() - w) / 2 + area.getX(), (area.getHeight() - height) / 2 + area.getY(), w, height});
}

juce::Rectangle<int> fitLabelWidth(juce::Label& label, juce::Rectangle<int> area)
{
    const auto border = label.getBorderSize();
    const int w = border.getLeftAndRight() + stringWidth(label.getFont(), label.getText());
    return place(label, {area.getX(), area.getY(), w, area.getHeight()});
}

juce::Rectangle<int> fitLabelHeight(juce::Label& label, juce::Rectangle<int> area)
{
    const int h = label.getBorderSize().getTopAndBottom() + labelFontHeight(label);
    return place(label, {area.getX(), area.getY(), area.getWidth(), h});
}

juce::Rectangle<int> centreLabelVertically(juce::Label& label, juce::Rectangle<int> area)
{
    const int h = label.getBorderSize().getTopAndBottom() + labelFontHeight(label);
    return place(label, {area.getX(), area.getY() + (area.getHeight() - h) / 2, area.getWidth(), h});
}

juce::Rectangle<int> sizeLabelToText(juce::Label& label, juce::Point<int> topLeft)
{
    const auto text = label.getText();
    // The count is one more than the newlines, so "a\nb" is two lines high.
    const int lines = text.isEmpty() ? 0 : 1 + text.retainCharacters("\n").length();
    const auto border = label.getBorderSize();
    const int w = border.getLeftAndRight() + stringWidth(label.getFont(), text);
    const int h = border.getTopAndBottom() + lines * labelFontHeight(label);
    return place(label, {topLeft.x, topLeft.y, w, h});
}

juce::Rectangle<float> snapToPhysicalPixels(juce::Rectangle<float> r, float scale)
{
    // At scale 2, a left edge of 1.3 becomes ceil(2.6) / 2 = 1.5, and a right edge of 5.7 becomes
    // floor(11.4) / 2 = 5.5.
    const float left = std::ceil(r.getX() * scale) / scale;
    const float top = std::ceil(r.getY() * scale) / scale;
    const float right = std::floor(r.getRight() * scale) / scale;
    const float bottom = std::floor(r.getBottom() * scale) / scale;
    // A rectangle narrower than one device pixel holds no aligned one: keep it empty, not negative.
    return {left, top, juce::jmax(right - left, 0.0f), juce::jmax(bottom - top, 0.0f)};
}

std::optional<double> proportionInRange(double value, double start, double end)
{
    // !(start < end) also rejects start == end, which would divide by zero. An infinite value
    // passes and clamps to 0 or 1; for example, 5 in 0..4 gives 1.25, clamped to 1.
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end) || std::isnan(value))
        return std::nullopt;
    return juce::jlimit(0.0, 1.0, (value - start) / (end - start));
}
} // namespace varnel::component
