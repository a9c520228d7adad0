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

std::optional<juce::var> parseJsonWithinNesting(const juce::String& text, int maximumNesting)
{
    if (jsonNestingDepth(text) > maximumNesting || hasOverlongJsonInteger(text))
        return std::nullopt;
    juce::var parsed;
    if (juce::JSON::parse(text, parsed).failed())
        return std::nullopt;
    return parsed;
}
} // namespace varnel
