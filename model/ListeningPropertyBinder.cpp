/*
 * Keeps the leaf bound at each path index, and one watch per distinct leaf: a juce::Value that
 * refers to the leaf's value and has this binder as listener. Reads of a bound value go through
 * the watch, found by leaf pointer. The set and get helpers instead find the leaf by its path and
 * read or assign the leaf's own value. indexOf and pathOf turn a changed Value back into the index
 * and path it belongs to.
 */
#include "model/ListeningPropertyBinder.h"

#include "model/Value.h"

#include <algorithm>

namespace varnel::ref
{

ListeningPropertyBinder::ListeningPropertyBinder(PropertyPathList pathsToUse, Identity* explicitParent)
    : PropertyBinder(std::move(pathsToUse), explicitParent)
{
}

ListeningPropertyBinder::ListeningPropertyBinder(PropertyPath path, Identity* explicitParent)
    : PropertyBinder(PropertyPathList(std::move(path)), explicitParent)
{
}

// The watches' own values leave the leaves' value sources as they go: nothing
// here touches a leaf, which may already be gone.
ListeningPropertyBinder::~ListeningPropertyBinder() = default;

void ListeningPropertyBinder::bind(PropertyInterface* property, std::size_t index)
{
    // Rebinding the same leaf at the same index changes nothing.
    if (index < properties.size() && properties[index] == property)
        return;

    if (properties.size() <= index)
        properties.resize(index + 1, nullptr);

    // A replaced leaf bound nowhere else stops calling this binder.
    if (auto* replaced = properties[index]; replaced != nullptr && !isBoundElsewhere(replaced, index))
        std::erase_if(watches, [replaced](const Watch& watch) { return watch.property == replaced; });

    properties[index] = property;
    // A null property only clears the index.
    if (property == nullptr)
        return;
    // There is one watch per leaf: binding a leaf already watched at another index adds none.
    const bool watched = std::any_of(watches.begin(), watches.end(),
                                     [property](const Watch& watch) { return watch.property == property; });
    if (!watched)
    {
        auto value = std::make_unique<juce::Value>();
        value->referTo(property->getValue()); // before listening: referTo tells the listeners
        value->addListener(this);
        watches.push_back({property, std::move(value)});
    }
}

bool ListeningPropertyBinder::isBoundElsewhere(const PropertyInterface* property, std::size_t exceptIndex) const
{
    // For properties {A, B, A}, A at index 0 is bound elsewhere (at 2), while B at index 1 is not.
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (i != exceptIndex && properties[i] == property)
            return true;
    return false;
}

PropertyInterface* ListeningPropertyBinder::findProperty(const PropertyPath& path) const
{
    const auto& paths = getPaths();
    const auto count = std::min(properties.size(), paths.size());
    // The first index whose path equals the given one and whose leaf is bound wins; indices past
    // either list are not searched.
    for (std::size_t i = 0; i < count; ++i)
        if (properties[i] != nullptr && paths[i] == path)
            return properties[i];
    return nullptr;
}

const juce::Value* ListeningPropertyBinder::watchedValue(const PropertyInterface* property) const
{
    // Found by the pointer alone: the leaf itself may be gone by now.
    for (const auto& watch : watches)
        if (watch.property == property)
            return watch.value.get();
    return nullptr;
}

int ListeningPropertyBinder::indexOf(const juce::Value& value) const
{
    // A leaf bound at several indices shares one watch, so the lowest of those indices is
    // returned.
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (const auto* watched = watchedValue(properties[i]);
            watched != nullptr && watched->refersToSameSourceAs(value))
            return static_cast<int>(i);
    return -1;
}

const PropertyPath* ListeningPropertyBinder::pathOf(const juce::Value& value) const
{
    const auto index = indexOf(value);
    // bind can grow the leaf list past the paths, so an index without a path yields no path.
    if (index < 0 || static_cast<std::size_t>(index) >= getPaths().size())
        return nullptr;
    return &getPaths()[static_cast<std::size_t>(index)];
}

juce::var ListeningPropertyBinder::boundValue(std::size_t index) const
{
    // An unbound index, or a leaf with no watch, reads as a void var.
    if (index >= properties.size() || properties[index] == nullptr)
        return {};
    const auto* watched = watchedValue(properties[index]);
    return watched != nullptr ? watched->getValue() : juce::var();
}

double ListeningPropertyBinder::valueAsDouble(std::size_t index) const
{
    return static_cast<double>(boundValue(index));
}

bool ListeningPropertyBinder::valueAsBool(std::size_t index) const
{
    return static_cast<bool>(boundValue(index));
}

int ListeningPropertyBinder::valueAsInt(std::size_t index) const
{
    return dev::saturatingInt(boundValue(index));
}

namespace
{
template <typename T>
void setByPath(ListeningPropertyBinder& binder, const PropertyPath& path, T value)
{
    // Nothing happens when no bound leaf has that path; the assignment goes straight to the leaf's
    // value, not the watch.
    if (auto* property = binder.findProperty(path))
        property->getValue() = juce::var(value);
}

juce::var getByPath(const ListeningPropertyBinder& binder, const PropertyPath& path)
{
    if (auto* property = binder.findProperty(path))
        return property->getValue().getValue();
    // An unbound path reads as a void var.
    return {};
}
} // namespace

void setDouble(ListeningPropertyBinder& binder, const PropertyPath& path, double value)
{
    setByPath(binder, path, value);
}

void setBool(ListeningPropertyBinder& binder, const PropertyPath& path, bool value)
{
    setByPath(binder, path, value);
}

void setInt(ListeningPropertyBinder& binder, const PropertyPath& path, int value)
{
    setByPath(binder, path, value);
}

double getDouble(const ListeningPropertyBinder& binder, const PropertyPath& path)
{
    return static_cast<double>(getByPath(binder, path));
}

int getInt(const ListeningPropertyBinder& binder, const PropertyPath& path)
{
    return dev::saturatingInt(getByPath(binder, path));
}

bool getBool(const ListeningPropertyBinder& binder, const PropertyPath& path)
{
    return static_cast<bool>(getByPath(binder, path));
}

int intFromVar(juce::var value)
{
    // Rounds to the nearest integer: 2.6 gives 3 and -1.4 gives -1.
    return juce::roundToInt(static_cast<double>(value));
}

} // namespace varnel::ref
