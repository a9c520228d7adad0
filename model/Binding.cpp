/*
 * Walks a component tree depth first, parent before children, and hands each component that is
 * also an identity to bindIdentity. bindIdentity resolves each of a binder's paths against its
 * parent's absolute path, looks the result up from the tree root, and binds the leaves it finds.
 */
#include "model/Binding.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::ref
{

void forEachComponent(juce::Component* component, const std::function<void(juce::Component*)>& function)
{
    if (component == nullptr)
        return;

    function(component);

    for (int i = 0; i < component->getNumChildComponents(); ++i)
        if (auto* child = component->getChildComponent(i))
            forEachComponent(child, function);
}

void forEachIdentity(Identity* identity, const std::function<void(Identity*)>& function)
{
    // An identity that is not a component visits nothing, not even itself.
    forEachComponent(dynamic_cast<juce::Component*>(identity), [&function](juce::Component* component) {
        if (auto* visited = dynamic_cast<Identity*>(component))
            function(visited);
    });
}

} // namespace varnel::ref

namespace varnel::tree
{

void bindIdentity(Item* root, ref::Identity* identity)
{
    auto* binder = dynamic_cast<ref::PropertyBinder*>(identity);
    if (binder == nullptr || root == nullptr)
        return;

    // The binder's own first path is not part of its base.
    const auto base = binder->getParentPath();

    std::vector<Property*> bound;
    const auto& paths = binder->getPaths();
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        const auto full = ref::PropertyPath::join(base, paths[i]);
        // Only nodes that are Property leaves are bound; a path that names a group or nothing is
        // skipped, and its index stays unbound.
        if (auto* leaf = dynamic_cast<Property*>(root->find(PathCursor{&full, 0})))
        {
            binder->bind(leaf, i);
            bound.push_back(leaf);
        }
    }

    binder->bindingsComplete();

    // Refresh runs after bindingsComplete, so the binder has its whole set of leaves before the
    // first values arrive.
    for (auto* leaf : bound)
        binder->refresh(leaf->getValue());
}

void bindComponentTree(ref::Identity* rootIdentity, Item* root)
{
    if (rootIdentity == nullptr || root == nullptr)
        return;

    ref::forEachIdentity(rootIdentity, [root](ref::Identity* identity) { bindIdentity(root, identity); });
}

} // namespace varnel::tree
