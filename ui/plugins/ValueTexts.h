#pragma once
// The texts the dynamics editors' knobs show for a ratio and for a time.

#include "app/toolkit/Knob.h"

namespace varnel::component
{
// A ratio knob's text: the infinity sign at or above the maximum; below it
// "4:1" (compression: the value rounded to a whole number, then ":1") or
// "1:2.5" (expansion: "1:", then the value rounded to one decimal).
Knob::Formatter ratioValueText(double maximum, bool compressionRatioText);

// A time in milliseconds: below 100 ms (after rounding) in "ms", else in
// seconds with at most two decimals, unit "s".
ValueText timeValueText(double milliseconds);

// The number in its shortest form with up to six significant digits (4, 2.5, 0.15).
juce::String shortNumberText(double value);
} // namespace varnel::component
