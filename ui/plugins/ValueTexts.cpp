/*
 * Turns knob values into texts. shortNumberText prints with %g, and the ratio and time formatters
 * round first, then pick the unit or the infinity sign.
 */
#include "ui/plugins/ValueTexts.h"

#include "app/Glyphs.h"

#include <cmath>
#include <cstdio>

namespace varnel::component
{
juce::String shortNumberText(double value)
{
    char text[32];
    // -0.0 compares equal to 0.0, so the comparison swaps it for positive zero before printing.
    std::snprintf(text, sizeof(text), "%g", value == 0.0 ? 0.0 : value); // no "-0"
    return text;
}

Knob::Formatter ratioValueText(double maximum, bool compressionRatioText)
{
    return [maximum, compressionRatioText](double value) {
        if (value >= maximum)
            return ValueText(glyphs::infinity, {});
        // std::round takes halves away from zero.
        if (compressionRatioText)
            return ValueText(shortNumberText(std::round(value)) + ":1", {});
        // For example, 2.46 becomes 24.6, then 25, then 2.5, so the text is "1:2.5".
        return ValueText("1:" + shortNumberText(std::round(value * 10.0) / 10.0), {});
    };
}

ValueText timeValueText(double milliseconds)
{
    const double rounded = std::round(milliseconds);
    if (rounded < 100.0)
        return {shortNumberText(rounded), juce::translate("ms")};
    // For example, 1234.4 rounds to 1234, then 123.4 to 123, divided by 100 gives "1.23" s. 99.6
    // rounds to 100 and shows as "0.1" s.
    return {shortNumberText(std::round(rounded / 10.0) / 100.0), juce::translate("s")};
}
} // namespace varnel::component
