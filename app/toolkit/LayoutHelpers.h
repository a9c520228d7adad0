#pragma once
// Layout helpers of the screens: text buttons and labels sized after their
// text, and rectangles snapped to the device pixel grid before stretched
// images are drawn into them. Each sizing helper sets the component's bounds
// and returns them.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace varnel::component
{
// (area x, area y, w, area height) with w = area height + max(text width,
// minimum width) - font height; the font is the look-and-feel's text-button
// font for the area's height.
juce::Rectangle<int> fitTextButtonWidth(juce::TextButton& button, juce::Rectangle<int> area, int minimumWidth);

// As fitTextButtonWidth with minimum width 140, aligned to the area's right edge.
juce::Rectangle<int> placeTextButtonRightAligned(juce::TextButton& button, juce::Rectangle<int> area);

// A 30 pixel high button, max(text width, minimum width) - font height + 30
// wide, centred in the area.
juce::Rectangle<int> centreTextButton(juce::TextButton& button, juce::Rectangle<int> area, int minimumWidth);

// The label as wide as its text (plus its border), as high as the area.
juce::Rectangle<int> fitLabelWidth(juce::Label& label, juce::Rectangle<int> area);

// The label as high as one line of its font (plus its border), as wide as the area.
juce::Rectangle<int> fitLabelHeight(juce::Label& label, juce::Rectangle<int> area);

// As fitLabelHeight, centred vertically in the area.
juce::Rectangle<int> centreLabelVertically(juce::Label& label, juce::Rectangle<int> area);

// The label sized to its whole text at the point: as wide as the text, as
// many lines high as the text has (none for an empty text).
juce::Rectangle<int> sizeLabelToText(juce::Label& label, juce::Point<int> topLeft);

// The largest rectangle inside r whose edges lie on the device pixel grid of
// the scale: left and top rounded up, right and bottom rounded down.
juce::Rectangle<float> snapToPhysicalPixels(juce::Rectangle<float> r, float scale);

// Where the value lies in the range, 0 at its start and 1 at its end, clamped
// to that; none when the value is not a number or the range is empty or not
// finite. Faders and meters draw nothing then.
std::optional<double> proportionInRange(double value, double start, double end);
} // namespace varnel::component
