#pragma once

// Nodes of a device's parameter tree. Groups are named by state identifiers
// and mirror their leaves in a juce::ValueTree; each leaf (Property) holds one
// device parameter behind a dev::ValueInterface and a juce::Value on its
// group's tree property, which is what widgets bind to.

#include "model/PropertyEntry.h"
#include "model/PropertyInterface.h"
#include "model/PropertyPath.h"
#include "model/Value.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace varnel::tree
{

// The position in a path that a node must match; index 0 names the root.
struct PathCursor
{
    const ref::PropertyPath* path = nullptr;
    std::size_t index = 0;
};

// Brings values up to the device's current ones.
struct ValuePuller
{
    virtual ~ValuePuller() = default;
    // After a complete synchronisation: every user change was sent or dropped by then.
    virtual void pull() = 0;
    // After a synchronisation that failed part way: a leaf whose user change still waits to be
    // sent keeps showing it.
    virtual void pullAfterFailedSync() = 0;
};

class Item : public juce::TreeViewItem
{
public:
    virtual juce::Identifier getIdentifier() const = 0;
    // The node the path names below (and including) this node; null for none.
    virtual Item* find(const PathCursor& cursor) = 0;
    virtual juce::String getName() const = 0;
};

class Property;
// The value source of a leaf (defined with the nodes).
class LeafSource;

class Group : public Item, public juce::ValueTree::Listener, public ValuePuller
{
public:
    // Takes ownership of every adapter (moved out of its entry) and of every
    // subgroup. Seeds the tree property of each leaf with the adapter's `get`.
    Group(const juce::Identifier& name, std::initializer_list<PropertyEntry> entries,
          std::initializer_list<Group*> subgroups = {});
    // The same from lists assembled at run time (the table-driven tree builders).
    Group(const juce::Identifier& name, std::vector<PropertyEntry> entries,
          std::vector<std::unique_ptr<Group>> subgroups);
    ~Group() override;

    juce::Identifier getIdentifier() const override { return tree.getType(); }
    juce::String getName() const override { return tree.getType().toString(); }
    Item* find(const PathCursor& cursor) override;
    void pull() override;
    void pullAfterFailedSync() override;

    // The leaves as properties, the subgroups as children (in tree order).
    juce::ValueTree& getTree() noexcept { return tree; }
    const juce::ValueTree& getTree() const noexcept { return tree; }

    // Sub-items in order: the properties, then the subgroups.
    const std::vector<Item*>& getChildren() const noexcept { return children; }

    // Display form.
    bool mightContainSubItems() override { return !children.empty(); }
    std::unique_ptr<juce::Component> createItemComponent() override;
    juce::String getUniqueName() const override;
    juce::var getDragSourceDescription() override;

private:
    void addEntry(const PropertyEntry& entry);
    void addSubgroup(Group* subgroup);
    void valueTreePropertyChanged(juce::ValueTree& changedTree, const juce::Identifier& property) override;

    // A leaf's source under the address of its name's text (names are pooled: one text per
    // name), kept sorted by that address so that a changed property finds its leaf at once.
    struct SourceByName
    {
        const void* name;
        LeafSource* source;
    };

    juce::ValueTree tree;
    std::vector<Item*> children; // owned through the TreeViewItem sub-items
    // The same nodes, for the 20 ms pull, in the same order (leaves, then subgroups).
    std::vector<Property*> leaves;
    std::vector<Group*> subgroups;
    // The value source of each leaf, kept alive by the leaf's value: told by this group's one
    // listener on the tree when the leaf's property changed.
    std::vector<SourceByName> sourcesByName;
};

class Property : public Item, public ValuePuller, public ref::PropertyInterface
{
public:
    // Made by its group, over the source of the group's tree property.
    Property(const juce::Identifier& name, LeafSource& source, std::unique_ptr<dev::ValueInterface> adapter);
    ~Property() override;

    juce::Identifier getIdentifier() const override { return name; }
    juce::String getName() const override { return name.toString(); }
    Item* find(const PathCursor& cursor) override;

    // Sets the value to the device's current one where they differ.
    void pull() override;
    // The same, unless a user change waits: the device's current value is then the old one, and
    // showing it would make writing that old value again a no-op while the change goes out later.
    void pullAfterFailedSync() override;

    juce::Value& getValue() override { return value; }

    dev::ValueInterface& getAdapter() const noexcept { return *adapter; }

    // Display form.
    bool mightContainSubItems() override { return false; }
    std::unique_ptr<juce::Component> createItemComponent() override;

private:
    friend class LeafSource;

    // Told by the source after each change of the tree property, once the widgets bound to it
    // heard it, with the value written through the source when that was the change. A write from
    // the user interface is handed to the adapter, unless the leaf is read-only or the change is
    // this leaf's own pull. The leaf is no juce::Value::Listener (see LeafSource): its source
    // calls this directly, so it takes the written value rather than a juce::Value.
    void valueChanged(const juce::var* written);

    juce::Identifier name;
    LeafSource& source; // kept alive by the value
    juce::Value value;
    std::unique_ptr<dev::ValueInterface> adapter;
    bool isAction = false;
    const juce::var* valueBeingPulled = nullptr;
    bool userChangeWaits = false; // handed to the adapter since the last complete synchronisation
};

} // namespace varnel::tree
