#include "app/JsonText.h"

#include <cstring>

namespace varnel
{
bool hasOverlongJsonInteger(const juce::String& text)
{
    // Byte by byte: every character that matters is ASCII, and the bytes of other characters
    // never look like one; damaged UTF-8 is read safely too.
    const char* bytes = text.toRawUTF8();
    const auto size = std::strlen(bytes);
    bool inString = false, escaped = false;
    int digits = 0, exponentDigits = 0; // the exponent's leading zeros add nothing to its sum
    bool integerPart = false, exponent = false;
    char previous = 0, beforePrevious = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = bytes[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c >= '0' && c <= '9')
        {
            // Fraction digits are read as a floating-point number; the exponent into an int.
            if (digits == 0)
            {
                exponent =
                    previous == 'e' || previous == 'E'
                    || ((previous == '+' || previous == '-') && (beforePrevious == 'e' || beforePrevious == 'E'));
                integerPart = !exponent && previous != '.';
                exponentDigits = 0;
            }
            ++digits;
            if (exponent && (exponentDigits > 0 || c != '0'))
                ++exponentDigits;
            if ((integerPart && digits > maximumJsonIntegerDigits) || exponentDigits > maximumJsonExponentDigits)
                return true;
        }
        else
        {
            digits = 0;
            inString = c == '"';
        }
        beforePrevious = previous;
        previous = c;
    }
    return false;
}
} // namespace varnel
