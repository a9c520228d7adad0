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
    char quote = 0; // the quote that opened the string being read, 0 outside strings
    bool escaped = false;
    int digits = 0, exponentDigits = 0; // the exponent's leading zeros add nothing to its sum
    bool integerPart = false, exponent = false;
    char previous = 0, beforePrevious = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = bytes[i];
        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '-')
        {
            // The parser takes whatever follows a minus sign (after blanks) as the number's first
            // digit, even a quote: such a text is no JSON, and reading on would leave this check
            // out of step with the parser's idea of where strings are.
            auto next = i + 1;
            while (next < size && (bytes[next] == ' ' || (bytes[next] >= '\t' && bytes[next] <= '\r')))
                ++next;
            if (next == size || bytes[next] < '0' || bytes[next] > '9')
                return true;
            digits = 0;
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
            if (c == '"' || c == '\'') // the parser reads strings in either kind of quote
                quote = c;
        }
        beforePrevious = previous;
        previous = c;
    }
    return false;
}
} // namespace varnel
