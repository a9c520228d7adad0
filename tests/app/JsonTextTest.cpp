#include "app/JsonText.h"

#include <gtest/gtest.h>

namespace varnel
{
namespace
{
struct JsonCase
{
    const char* text;
    bool overlong;
};

TEST(JsonText, FindsNumbersTooLongForTheFrameworksParserOutsideStrings)
{
    const JsonCase cases[] = {
        {R"({"a": 123456789012345678})", false},         // 18 digits
        {R"({"a": 1234567890123456789})", true},         // 19 digits
        {R"({"a": -99999999999999999999})", true},       // negative
        {R"([1, 2, 99999999999999999999.5])", true},     // the integer part of a fraction
        {R"({"a": 0.123456789012345678901234})", false}, // fraction digits
        {R"({"a": 1e999999999})", false},                // the longest exponent the parser sums
        {R"({"a": 1E+1234567890})", true},
        {R"({"a": 1.5e-0000000000123})", false}, // an exponent's leading zeros
        {R"({"a": 2e0, "b": 0.0000000000001})", false},
        {R"({"a": "12345678901234567890"})", false},    // in a string
        {R"({"a": "x\"12345678901234567890"})", false}, // after an escaped quote, still in the string
        {R"({"a\\": 12345678901234567890})", true},     // an escaped backslash ends nothing
        {R"({"a": "b", "c": 12345678901234567890})", true},
        {R"({"a": 'x"', "b": 12345678901234567890})", true},          // a double quote in a single-quoted string
        {R"({"a": '12345678901234567890'})", false},                  // in a single-quoted string
        {R"({"a": -", "b": "c", "d": -55555555555555555555})", true}, // a quote read as a digit
        {R"({"a": -  5, "b": [-1, -0.5, 1e-5, 2E-0]})", false},
        {R"([-])", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasOverlongJsonInteger(juce::String::fromUTF8(c.text)), c.overlong) << c.text;
}
} // namespace
} // namespace varnel
