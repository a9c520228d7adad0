#pragma once

// Walks a component tree and binds its binders to the leaves of a parameter tree.

#include "model/Identity.h"
#include "model/TreeNodes.h"

#include <functional>

namespace juce
{
class Component;
}

namespace varnel::ref
{

// The component, then every non-null child in child order, recursively.
void forEachComponent(juce::Component* component, const std::function<void(juce::Component*)>& function);

// forEachComponent over the identity's component, for each visited identity.
void forEachIdentity(Identity* identity, const std::function<void(Identity*)>& function);

} // namespace varnel::ref

namespace varnel::tree
{

// Binds one identity when it is a binder: each path, resolved against the
// parent's absolute path, that names a leaf is bound at its index; then
// bindingsComplete runs once and refresh once per bound leaf, in path order.
void bindIdentity(Item* root, ref::Identity* identity);

// Binds every identity of a component tree; nothing when either is null.
void bindComponentTree(ref::Identity* rootIdentity, Item* root);

} // namespace varnel::tree
