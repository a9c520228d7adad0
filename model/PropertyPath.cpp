/*
 * Implements paths of identifiers that are either relative or absolute, can be joined, and are cut
 * back at each "..", together with lists of such paths whose positions serve as binding indexes.
 * The constructors taking two or more names normalise at once, and join normalises its result, so
 * paths built that way carry no removable ".." pairs. indexOf and withAdded compare whole paths,
 * including the relative flag.
 */
#include "model/PropertyPath.h"

#include <algorithm>

namespace varnel::ref
{

// A single name needs no normalising; a lone ".." stays as a leading step.
PropertyPath::PropertyPath(const juce::Identifier& name) : names{name} {}

PropertyPath::PropertyPath(const juce::Identifier& first, const juce::Identifier& second) : names{first, second}
{
    normalize();
}

PropertyPath::PropertyPath(const char* first, const char* second)
    : PropertyPath(juce::Identifier(first), juce::Identifier(second))
{
}

const juce::Identifier& PropertyPath::parentName()
{
    // Created on first call, so it is ready even when used during another translation unit's
    // static initialisation.
    static const juce::Identifier name{".."};
    return name;
}

PropertyPath PropertyPath::join(const PropertyPath& base, const PropertyPath& other)
{
    // An absolute other ignores base entirely. For example, base [Main, Microphone] with relative
    // other [.., Volume] gives [Main, Microphone, .., Volume], which normalises to [Main, Volume].
    if (!other.relative)
        return other;

    PropertyPath result;
    result.relative = base.relative;
    result.names.reserve(base.names.size() + other.names.size());
    result.names.insert(result.names.end(), base.names.begin(), base.names.end());
    result.names.insert(result.names.end(), other.names.begin(), other.names.end());
    result.normalize();
    return result;
}

void PropertyPath::normalize()
{
    const auto& up = parentName();
    std::size_t i = 1;
    while (i < names.size())
    {
        // Trace of [A, B, .., .., C]: at i = 2, B and ".." go, leaving [A, .., C] with i = 1; then
        // A and ".." go, leaving [C], and i stays 1, so the loop ends.
        if (names[i] == up && names[i - 1] != up)
        {
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i - 1),
                        names.begin() + static_cast<std::ptrdiff_t>(i + 1));
            // Look again at the name that moved into position i - 1.
            i = std::max<std::size_t>(i - 1, 1);
        }
        else
        {
            ++i;
        }
    }
}

juce::String PropertyPath::toString(const juce::String& separator) const
{
    juce::String text;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // There is no separator before the first name, and an empty path gives an empty string.
        if (i > 0)
            text << separator;
        text << names[i].toString();
    }
    return text;
}

juce::String PropertyPath::popFront()
{
    if (names.empty())
        return {};
    auto first = names.front().toString();
    names.erase(names.begin());
    return first;
}

PropertyPathList::PropertyPathList(const juce::Identifier& name)
{
    emplace_back(name);
}

PropertyPathList::PropertyPathList(PropertyPath path)
{
    push_back(std::move(path));
}

PropertyPathList::PropertyPathList(std::initializer_list<PropertyPath> paths) : std::vector<PropertyPath>(paths) {}

int PropertyPathList::indexOf(const PropertyPath& path) const
{
    const auto found = std::find(begin(), end(), path);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

void PropertyPathList::add(const PropertyPath& path)
{
    push_back(path);
}

PropertyPathList PropertyPathList::withAdded(const PropertyPath& path) const
{
    PropertyPathList copy(*this);
    // Duplicates are tested against this list, so an equal path keeps its old position and
    // therefore its binding index.
    if (indexOf(path) < 0)
        copy.add(path);
    return copy;
}

} // namespace varnel::ref
