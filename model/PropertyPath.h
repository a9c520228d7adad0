#pragma once

// Paths of state identifiers by which identities and binders name places in
// a parameter tree.

#include <juce_core/juce_core.h>

#include <concepts>
#include <initializer_list>
#include <vector>

namespace varnel::ref
{

class PropertyPath
{
public:
    // The empty relative path: it stands for the place of the enclosing identity.
    PropertyPath() = default;

    // The path of one name; relative unless said otherwise.
    PropertyPath(const juce::Identifier& name);

    // The flag must be a real bool: a text in its place would otherwise turn
    // silently into `true`. The name is deduced so that a braced list of
    // names picks the list constructor below.
    template <typename Name, typename Flag>
    requires std::same_as<Flag, bool> && std::constructible_from<juce::Identifier, const Name&>
    PropertyPath(const Name& name, Flag isRelative) : names{juce::Identifier(name)}, relative(isRelative)
    {
    }

    // The relative path [first, second], normalised.
    PropertyPath(const juce::Identifier& first, const juce::Identifier& second);
    PropertyPath(const char* first, const char* second);

    // A path of any names; normalised.
    template <typename Flag>
    requires std::same_as<Flag, bool> PropertyPath(std::vector<juce::Identifier> namesToUse, Flag isRelative)
        : names(std::move(namesToUse)), relative(isRelative)
    {
        normalize();
    }

    // The name that steps up one level.
    static const juce::Identifier& parentName();

    // other when it is absolute; else base's names followed by other's,
    // normalised, with base's flag.
    static PropertyPath join(const PropertyPath& base, const PropertyPath& other);

    // Removes every ".." together with the name before it, where that name is
    // not itself a "..". Leading ".." stay.
    void normalize();

    juce::String toString(const juce::String& separator) const;

    // Removes and returns the first name; "" for an empty path.
    juce::String popFront();

    bool operator==(const PropertyPath& other) const = default;

    const std::vector<juce::Identifier>& getNames() const noexcept { return names; }
    std::size_t size() const noexcept { return names.size(); }
    bool empty() const noexcept { return names.empty(); }
    const juce::Identifier& operator[](std::size_t index) const { return names[index]; }
    bool isRelative() const noexcept { return relative; }

private:
    std::vector<juce::Identifier> names;
    bool relative = true;
};

// The paths of an identity or binder; a path's position is its binding index.
class PropertyPathList : public std::vector<PropertyPath>
{
public:
    PropertyPathList() = default;
    // One relative path of that name.
    explicit PropertyPathList(const juce::Identifier& name);
    PropertyPathList(PropertyPath path);
    PropertyPathList(std::initializer_list<PropertyPath> paths);

    // Position of the first equal path, -1 when there is none.
    int indexOf(const PropertyPath& path) const;
    void add(const PropertyPath& path);
    // A copy with the path appended unless an equal path is already listed.
    PropertyPathList withAdded(const PropertyPath& path) const;
};

} // namespace varnel::ref
