#pragma once
// A check of JSON text read from outside (preset files, the update server's answers) that the
// framework's parser lacks: it adds up the digits of a number's integer part and of its exponent
// without a limit, so a long run of digits overflows its sum (undefined behaviour).

#include <juce_core/juce_core.h>

namespace varnel
{
// The most digits of a number's integer part (summed in a 64-bit integer) and of its exponent
// (summed in an int, leading zeros skipped) that the framework's parser reads without overflow.
inline constexpr int maximumJsonIntegerDigits = 18;
inline constexpr int maximumJsonExponentDigits = 9;

// True when a number outside the strings of the text has an integer part or an exponent of more
// digits than that, or when a minus sign there is not followed by a digit (the parser would take
// any character, a quote too, as the number's first digit). Such a text is refused as no JSON
// (the program never writes such numbers).
bool hasOverlongJsonInteger(const juce::String& text);
} // namespace varnel
