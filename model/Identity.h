#pragma once

// Identities give components their place in a parameter tree; binders are
// identities that attach to the leaves their paths name.

#include "model/PropertyInterface.h"
#include "model/PropertyPath.h"

#include <cstddef>

namespace varnel::ref
{

// An object's place in the tree: its paths (the first is its own place) and an
// optional explicit parent. Every identity is also a juce::Component or has an
// explicit parent; without one, the parent is the nearest enclosing component
// that is an identity.
class Identity
{
public:
    // One relative path of that name.
    explicit Identity(const juce::Identifier& name);
    // The contents of pop-up windows pass the identity that opened them as
    // explicit parent: they are not children of the page's component tree.
    explicit Identity(PropertyPathList pathsToUse, Identity* explicitParent = nullptr);
    virtual ~Identity() = default;

    Identity(const Identity&) = delete;
    Identity& operator=(const Identity&) = delete;

    // Appends a path and returns its index.
    std::size_t addPath(PropertyPath path);

    const PropertyPathList& getPaths() const noexcept { return paths; }

    // The explicit parent, else the nearest enclosing component that is an identity.
    Identity* getParent() const;
    // The identity's own place from the tree root, following relative paths upward.
    PropertyPath getAbsolutePath() const;
    // The absolute path of the parent; the empty relative path without one.
    PropertyPath getParentPath() const;

private:
    PropertyPathList paths;
    Identity* parent = nullptr;
};

// An identity bound to tree leaves, one per path that names a leaf.
class PropertyBinder : public Identity
{
public:
    using Identity::Identity;
    ~PropertyBinder() override = default;

    // Called for each path that names a leaf, with the path's index.
    virtual void bind(PropertyInterface* property, std::size_t index) = 0;
    // Called once after all paths were tried.
    virtual void bindingsComplete() {}
    // Called once per bound leaf after bindingsComplete.
    virtual void refresh(juce::Value&) {}
};

} // namespace varnel::ref
