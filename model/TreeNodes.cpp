#include "model/TreeNodes.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace varnel::tree
{

// A leaf's value: the property of the group's tree. Unlike the framework's value on a tree
// property, it does not listen to the tree itself: with one listener per leaf, every change of
// any leaf would call every leaf's listener of the group and its parents, and the framework
// copies the listener list for each change (a heap allocation per changed value, fifty times a
// second for every moving meter). The group's single listener tells the one leaf instead.
//
// The source also keeps a copy of the property for the pull, which compares it with the device's
// value for every leaf on every tick: the group's listener brings the copy up to date with every
// change of the property. Others read the tree itself: a listener of the tree told before the
// group must not read an old value.
class LeafSource final : public juce::Value::ValueSource
{
public:
    LeafSource(juce::ValueTree groupTree, const juce::Identifier& leafName)
        : name(leafName), tree(std::move(groupTree)), shown(tree[name])
    {
    }

    juce::var getValue() const override { return tree[name]; }

    void setValue(const juce::var& newValue) override
    {
        // The group's listener takes its copy from here rather than searching the tree. Should a
        // listener told before the group write the property again, the group hears of that write
        // first and takes this value; it then hears of this write with nothing given, and reads
        // the tree.
        valueBeingSet = &newValue;
        try
        {
            tree.setProperty(name, newValue, nullptr);
        }
        catch (...)
        {
            valueBeingSet = nullptr;
            throw;
        }
        valueBeingSet = nullptr;
    }

    // The property as the group's listener last heard of it.
    const juce::var& current() const noexcept { return shown; }

    // The property changed: the copy follows, the values on this source tell their listeners at
    // once, then the leaf hears it (with the value written through this source, if that was the
    // change).
    void propertyChanged()
    {
        const auto* written = std::exchange(valueBeingSet, nullptr);
        if (written != nullptr)
            shown = *written;
        else if (const auto* newValue = tree.getPropertyPointer(name))
            shown = *newValue;
        else
            shown = juce::var();
        const juce::ReferenceCountedObjectPtr<LeafSource> keepAlive(this); // a listener may drop the leaf
        sendChangeMessage(true);
        if (leaf != nullptr)
            leaf->valueChanged(written);
    }

    const juce::Identifier name;
    Property* leaf = nullptr; // cleared by the leaf as it goes

private:
    juce::ValueTree tree;
    juce::var shown;
    const juce::var* valueBeingSet = nullptr;
};

namespace
{
const void* nameKey(const juce::Identifier& name) noexcept
{
    return name.getCharPointer().getAddress();
}
} // namespace

Group::Group(const juce::Identifier& name, std::initializer_list<PropertyEntry> entries,
             std::initializer_list<Group*> subgroupsToOwn)
    : tree(name)
{
    children.reserve(entries.size() + subgroupsToOwn.size());
    leaves.reserve(entries.size());
    subgroups.reserve(subgroupsToOwn.size());
    sourcesByName.reserve(entries.size());
    for (const auto& entry : entries)
        addEntry(entry);
    for (auto* subgroup : subgroupsToOwn)
        addSubgroup(subgroup);
    tree.addListener(this);
}

Group::Group(const juce::Identifier& name, std::vector<PropertyEntry> entries,
             std::vector<std::unique_ptr<Group>> subgroupsToOwn)
    : tree(name)
{
    children.reserve(entries.size() + subgroupsToOwn.size());
    leaves.reserve(entries.size());
    subgroups.reserve(subgroupsToOwn.size());
    sourcesByName.reserve(entries.size());
    for (const auto& entry : entries)
        addEntry(entry);
    for (auto& subgroup : subgroupsToOwn)
        addSubgroup(subgroup.release());
    tree.addListener(this);
}

void Group::addEntry(const PropertyEntry& entry)
{
    auto adapter = entry.takeValue();
    tree.setProperty(entry.name, adapter->get(), nullptr);
    auto* source = new LeafSource(tree, entry.name);
    auto* property = new Property(entry.name, *source, std::move(adapter));
    // After the leaves of the same name added before: the first one added is told first.
    const SourceByName named{nameKey(entry.name), source};
    sourcesByName.insert(std::upper_bound(sourcesByName.begin(), sourcesByName.end(), named,
                                          [](const SourceByName& a, const SourceByName& b) {
                                              return std::less<const void*>()(a.name, b.name);
                                          }),
                         named);
    addSubItem(property);
    children.push_back(property);
    leaves.push_back(property);
}

void Group::addSubgroup(Group* subgroup)
{
    tree.appendChild(subgroup->tree, nullptr);
    addSubItem(subgroup);
    children.push_back(subgroup);
    subgroups.push_back(subgroup);
}

Group::~Group()
{
    tree.removeListener(this);
    // Delete the leaves and subgroups while this group is still whole.
    children.clear();
    leaves.clear();
    subgroups.clear();
    sourcesByName.clear();
    clearSubItems();
}

void Group::valueTreePropertyChanged(juce::ValueTree& changedTree, const juce::Identifier& property)
{
    // Also called for the properties of the subgroups' trees: those have their own listener.
    if (changedTree == tree)
    {
        const auto key = nameKey(property);
        auto named =
            std::lower_bound(sourcesByName.begin(), sourcesByName.end(), key,
                             [](const SourceByName& a, const void* b) { return std::less<const void*>()(a.name, b); });
        for (; named != sourcesByName.end() && named->name == key; ++named)
            named->source->propertyChanged();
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
    for (auto* leaf : leaves)
        leaf->pull();
    for (auto* subgroup : subgroups)
        subgroup->pull();
}

void Group::pullAfterFailedSync()
{
    for (auto* leaf : leaves)
        leaf->pullAfterFailedSync();
    for (auto* subgroup : subgroups)
        subgroup->pullAfterFailedSync();
}

Property::Property(const juce::Identifier& nameToUse, LeafSource& sourceToUse,
                   std::unique_ptr<dev::ValueInterface> adapterToOwn)
    : name(nameToUse), source(sourceToUse), value(&sourceToUse), adapter(std::move(adapterToOwn))
{
    // Only actions have no zero of their own.
    isAction = adapter->defaultValue().isVoid();
    source.leaf = this;
}

Property::~Property()
{
    source.leaf = nullptr;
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
    if (const auto differing = adapter->getIfDifferent(source.current()))
    {
        const auto& deviceValue = *differing;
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

void Property::valueChanged(const juce::var* written)
{
    const auto& newValue = source.current();

    // The notification of this leaf's own pull: the device already holds it.
    if (valueBeingPulled != nullptr && (written == valueBeingPulled || newValue.equalsWithSameType(*valueBeingPulled)))
        return;

    if (adapter->isReadOnly())
        return;

    // Putting an action back to "nothing" never runs it.
    if (isAction && newValue.isVoid())
        return;

    // Every other write reaches the pending copy, even one that equals the
    // device's current value: the user may be undoing a change that is still
    // waiting for the next synchronisation. Handed over as a copy: the adapter
    // may change the leaf again.
    adapter->set(juce::var(newValue));
    userChangeWaits = !isAction;
}

} // namespace varnel::tree
