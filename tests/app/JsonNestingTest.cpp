#include "app/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel
{
namespace
{
TEST(JsonMembers, CountsTheColonsOfMembersOutsideStrings)
{
    const std::pair<const char*, int> cases[] = {
        {R"({"a": 1, "b": {"c": 2, "d": [1, {"e": 3}]}})", 5},
        {R"({"a": "x:y", "b:c": 1})", 2},
        {R"({"a\":": 1})", 1},           // an escaped quote does not end the key
        {R"({"a": 'x:"y', "b": 2})", 2}, // a double quote in a single-quoted string
        {R"(["a:b", 'c:d'])", 0},
        {"", 0},
    };
    for (const auto& [text, members] : cases)
        EXPECT_EQ(jsonMemberCount(juce::String::fromUTF8(text)), members) << text;
}

// The framework's reader looks each member up among the ones before it: a preset or answer of a
// hundred thousand members took minutes.
TEST(JsonMembers, ATextOfMoreMembersThanAnyPresetOrAnswerIsRefused)
{
    for (const int count : {maximumJsonMembers, maximumJsonMembers + 1})
    {
        std::string text = "{\"outer\": {";
        for (int i = 1; i < count; ++i)
            text += (i > 1 ? ", \"" : "\"") + std::to_string(i) + "\": 0";
        text += "}}";
        const auto parsed = parseJsonWithinNesting(juce::String(text), 8);
        EXPECT_EQ(parsed.has_value(), count == maximumJsonMembers) << count;
    }
}
} // namespace
} // namespace varnel
