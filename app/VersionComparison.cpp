/*
 * Compares version texts by parsing each into three ints and comparing the arrays; a text that
 * fails to parse makes the comparison false.
 */
#include "app/VersionComparison.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace varnel
{
namespace
{
using Version = std::array<int, 3>;

// One piece as std::stoi in base 10 reads it, without its exceptions.
std::optional<int> toNumber(const juce::String& piece)
{
    const std::string text = piece.toStdString();
    const char* begin = text.c_str();
    char* end = nullptr;
    // errno is cleared first because strtol only sets it on overflow, so a stale ERANGE would
    // otherwise refuse a valid piece.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // strtol skips leading blanks and stops at the first non-digit: " 7rc" gives 7, while "" or
    // "x" leaves end at begin and is refused.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Version> parse(const juce::String& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Every "." ends a piece, so empty pieces count: "1..2" has three.
    std::vector<juce::String> pieces;
    int start = 0;
    // For "1.2.3": the dots at 1 and 3 give "1" and "2", then the tail "3" is added after the
    // loop.
    for (int dot = text.indexOfChar('.'); dot >= 0; dot = text.indexOfChar(start, '.'))
    {
        pieces.push_back(text.substring(start, dot));
        start = dot + 1;
    }
    pieces.push_back(text.substring(start));
    if (pieces.size() != 3)
        return std::nullopt;
    Version version{};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto number = toNumber(pieces[i]);
        if (!number)
            return std::nullopt;
        version[i] = *number;
    }
    return version;
}
} // namespace

bool isVersionLower(const juce::String& a, const juce::String& b)
{
    const auto left = parse(a);
    const auto right = parse(b);
    if (!left || !right)
        return false;
    return *left < *right; // lexicographic: major, then minor, then patch
}
} // namespace varnel
