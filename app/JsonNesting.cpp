#include "app/JsonNesting.h"
#include "app/JsonText.h"

#include <algorithm>

namespace varnel
{
int jsonNestingDepth(const juce::String& text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            depth = std::max(depth - 1, 0);
    }
    return deepest;
}

int jsonMemberCount(const juce::String& text)
{
    int members = 0;
    juce::juce_wchar quote = 0; // the parser reads strings in either kind of quote
    bool escaped = false;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == ':')
            ++members;
    }
    return members;
}

std::optional<juce::var> parseJsonWithinNesting(const juce::String& text, int maximumNesting)
{
    // The integer check first: it refuses a text whose strings the parser would read out of step
    // with these counts (a minus sign before a quote).
    if (hasOverlongJsonInteger(text) || jsonNestingDepth(text) > maximumNesting
        || jsonMemberCount(text) > maximumJsonMembers)
        return std::nullopt;
    juce::var parsed;
    if (juce::JSON::parse(text, parsed).failed())
        return std::nullopt;
    return parsed;
}
} // namespace varnel
