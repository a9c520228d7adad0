#include "model/TreeNodes.h"

#include <juce_events/juce_events.h>

namespace varnel::tree
{

// A leaf's value: the property of the group's tree. Unlike the framework's value on a tree
// property, it does not listen to the tree itself: with one listener per leaf, every change of
// any leaf would call every leaf's listener of the group and its parents, and the framework
// copies the listener list for each change (a heap allocation per changed value, fifty times a
// second for every moving meter). The group's single listener tells the one leaf instead.
class Group::LeafSource final : public juce::Value::ValueSource
{
public:
    LeafSource(juce::ValueTree groupTree, const juce::Identifier& leafName) : name(leafName), tree(std::move(groupTree))
    {
    }

    juce::var getValue() const override { return tree[name]; }
    void setValue(const juce::var& newValue) override { tree.setProperty(name, newValue, nullptr); }
    // The property changed: the leaf's values tell their listeners at once.
    void propertyChanged() { sendChangeMessage(true); }

    const juce::Identifier name;

private:
    juce::ValueTree tree;
};

Group::Group(const juce::Identifier& name, std::initializer_list<PropertyEntry> entries,
             std::initializer_list<Group*> subgroups)
    : tree(name)
{
    children.reserve(entries.size() + subgroups.size());
    pullers.reserve(entries.size() + subgroups.size());
    leafSources.reserve(entries.size());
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
    leafSources.reserve(entries.size());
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
    auto* source = new LeafSource(tree, entry.name);
    leafSources.push_back(source);
    auto* property = new Property(entry.name, juce::Value(source), std::move(adapter));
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
    leafSources.clear();
    clearSubItems();
}

void Group::valueTreePropertyChanged(juce::ValueTree& changedTree, const juce::Identifier& property)
{
    // Also called for the properties of the subgroups' trees: those have their own listener.
    if (changedTree == tree)
        for (auto* source : leafSources)
            if (source->name == property)
            {
                source->propertyChanged();
                break;
            }
    if (getOwnerView() != nullptr)
        repaintItem();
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
