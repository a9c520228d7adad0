#include "model/TreeNodes.h"

#include <juce_events/juce_events.h>

namespace varnel::tree
{

Group::Group(const juce::Identifier& name, std::initializer_list<PropertyEntry> entries,
             std::initializer_list<Group*> subgroups)
    : tree(name)
{
    children.reserve(entries.size() + subgroups.size());
    pullers.reserve(entries.size() + subgroups.size());
    for (const auto& entry : entries)
        addEntry(entry);
    for (auto* subgroup : subgroups)
        addSubgroup(subgroup);
    tree.addListener(this);
}

Group::Group(const juce::Identifier& name, std::vector<PropertyEntry> entries,
             std::vector<std::unique_ptr<Group>> subgroups)
    : tree(name)
{
    children.reserve(entries.size() + subgroups.size());
    pullers.reserve(entries.size() + subgroups.size());
    for (const auto& entry : entries)
        addEntry(entry);
    for (auto& subgroup : subgroups)
        addSubgroup(subgroup.release());
    tree.addListener(this);
}

void Group::addEntry(const PropertyEntry& entry)
{
    auto adapter = entry.takeValue();
    tree.setProperty(entry.name, adapter->get(), nullptr);
    auto value = tree.getPropertyAsValue(entry.name, nullptr, true);
    auto* property = new Property(entry.name, std::move(value), std::move(adapter));
    addSubItem(property);
    children.push_back(property);
    pullers.push_back(property);
}

void Group::addSubgroup(Group* subgroup)
{
    tree.appendChild(subgroup->tree, nullptr);
    addSubItem(subgroup);
    children.push_back(subgroup);
    pullers.push_back(subgroup);
}

Group::~Group()
{
    tree.removeListener(this);
    // Delete the leaves and subgroups while this group is still whole.
    children.clear();
    pullers.clear();
    clearSubItems();
}

Item* Group::find(const PathCursor& cursor)
{
    const auto& path = *cursor.path;
    if (cursor.index >= path.size() || path[cursor.index] != tree.getType())
        return nullptr;

    if (cursor.index + 1 == path.size())
        return this;

    const PathCursor next{cursor.path, cursor.index + 1};
    for (auto* child : children)
        if (auto* found = child->find(next))
            return found;

    return nullptr;
}

void Group::pull()
{
    for (auto* puller : pullers)
        puller->pull();
}

void Group::pullAfterFailedSync()
{
    for (auto* puller : pullers)
        puller->pullAfterFailedSync();
}

Property::Property(const juce::Identifier& nameToUse, juce::Value valueOnTree,
                   std::unique_ptr<dev::ValueInterface> adapterToOwn)
    : name(nameToUse), value(std::move(valueOnTree)), adapter(std::move(adapterToOwn))
{
    // Only actions have no zero of their own.
    isAction = adapter->defaultValue().isVoid();
    value.addListener(this);
}

Property::~Property()
{
    value.removeListener(this);
}

Item* Property::find(const PathCursor& cursor)
{
    const auto& path = *cursor.path;
    if (cursor.index + 1 == path.size() && path[cursor.index] == name)
        return this;
    return nullptr;
}

void Property::pull()
{
    userChangeWaits = false;
    const auto deviceValue = adapter->get();
    if (deviceValue != value.getValue())
    {
        const auto* outer = valueBeingPulled;
        valueBeingPulled = &deviceValue;
        value = deviceValue; // notifies the bound widgets at once
        valueBeingPulled = outer;
    }
}

void Property::pullAfterFailedSync()
{
    if (!userChangeWaits)
        pull();
}

void Property::valueChanged(juce::Value& changedValue)
{
    const auto newValue = changedValue.getValue();

    // The notification of this leaf's own pull: the device already holds it.
    if (valueBeingPulled != nullptr && newValue.equalsWithSameType(*valueBeingPulled))
        return;

    if (adapter->isReadOnly())
        return;

    // Putting an action back to "nothing" never runs it.
    if (isAction && newValue.isVoid())
        return;

    // Every other write reaches the pending copy, even one that equals the
    // device's current value: the user may be undoing a change that is still
    // waiting for the next synchronisation.
    adapter->set(newValue);
    userChangeWaits = !isAction;
}

} // namespace varnel::tree
